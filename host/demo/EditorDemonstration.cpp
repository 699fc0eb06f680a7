// The editor's scripted session: colouring, typing, both tools, undo, settings, save, quit.
#include "EditorDemonstration.h"

#include "DocumentWindow.h"
#include "EditorSettingsWindow.h"
#include "ExitStatus.h"
#include "HostContext.h"
#include "LanguageModule.h"

#include <interface/Button.h>
#include <interface/Font.h>
#include <interface/Menu.h>
#include <interface/MenuItem.h>
#include <testing/TestDriver.h>

#include <cstdio>
#include <cstring>

// Plays a fixed user session against the editor on a thread of its own and records an ok or FAILED
// line for each step. Start stores the window and launches _Run, which reports its checks through
// _Step and carries on after a failed one; only a window that does not open cuts the session
// short. Both paths end in _Quit. The lines and the verdict are shared without a lock, so Finish
// joins the thread before reading them.
EditorDemonstration::EditorDemonstration() : fWindow(nullptr), fSucceeded(true)
{
}

EditorDemonstration::~EditorDemonstration()
{
	// Destroying a std::thread that is still joinable terminates the program.
	Join();
}

void
EditorDemonstration::Start(DocumentWindow* window)
{
	// Set before the thread exists, since _Run uses it from its first step.
	fWindow = window;
	fThread = std::thread([this] { _Run(); });
}

void
EditorDemonstration::Join()
{
	// False before Start and after an earlier join, so Finish and the destructor can both call
	// this.
	if (fThread.joinable())
		fThread.join();
}

int
EditorDemonstration::Finish(HostContext& context)
{
	Join();
	for (const std::string& line : fLines) {
		context.Output().Write(line.c_str());
		context.Output().WriteChar('\n');
	}
	return context.Finish(fSucceeded ? EXIT_SUCCEEDED : EXIT_FAILED);
}

bool
EditorDemonstration::_Step(bool done, const std::string& line)
{
	// Returns done unchanged so that a caller can branch on it; one failure keeps fSucceeded false
	// for good.
	fLines.push_back((done ? "ok      " : "FAILED  ") + line);
	fSucceeded = fSucceeded && done;
	return done;
}

std::string
EditorDemonstration::_Text()
{
	fWindow->Lock();
	BTextView* view = fWindow->TextView();
	// Copied under the lock, because the view's buffer may change once the window's thread runs
	// again.
	std::string text(view->Text(), size_t(view->TextLength()));
	fWindow->Unlock();
	return text;
}

std::string
EditorDemonstration::_ColorOf(const char* word)
{
	fWindow->Lock();
	BTextView* view = fWindow->TextView();
	std::string text(view->Text(), size_t(view->TextLength()));
	size_t found = text.find(word);
	// Looks at the first occurrence only; a word that is not found is reported as #000000.
	rgb_color color = {0, 0, 0, 0};
	if (found != std::string::npos) {
		BFont font;
		view->GetFontAndColor(int32(found), &font, &color);
	}
	fWindow->Unlock();
	char line[96];
	snprintf(line, sizeof(line), "\"%s\" in #%02x%02x%02x", word, color.red, color.green,
	         color.blue);
	return line;
}

void
EditorDemonstration::_Run()
{
	if (!_Step(TestDriver::WaitIdle(fWindow) == B_OK, "the editor's window opened")) {
		_Quit(nullptr);
		return;
	}
	// Title, module name and tool labels are copied out under one lock; afterwards the module
	// pointer is only compared with null.
	fWindow->Lock();
	std::string title = fWindow->Title();
	LanguageModule* module = fWindow->Module();
	std::string moduleName = module != nullptr ? module->Name() : std::string("none");
	std::vector<std::string> tools;
	for (int32 index = 0; BMenuItem* item = fWindow->ToolsMenu()->ItemAt(index); index++)
		tools.push_back(item->Label());
	fWindow->Unlock();
	std::string original = _Text();
	_Step(module != nullptr,
	      title + " is coloured by the module " + moduleName + ": " + _ColorOf("\"https"));
	std::string toolList;
	for (const std::string& tool : tools)
		toolList += (toolList.empty() ? "" : ", ") + tool;
	_Step(!tools.empty(), "the Tools menu holds " + toolList);

	TestDriver::ActivateWindow(fWindow);
	TestDriver::WaitIdle(fWindow);
	// Selecting all and then pressing the right arrow puts the caret at the end of the text, so
	// the typing appends instead of replacing the selection.
	TestDriver::PressKey('a', B_COMMAND_KEY);
	TestDriver::WaitIdle(fWindow);
	TestDriver::PressKey(B_RIGHT_ARROW);
	TestDriver::WaitIdle(fWindow);
	const char* typed = "\n<em>typed</em>";
	TestDriver::TypeText(typed);
	TestDriver::WaitIdle(fWindow);
	std::string beforeTidy = _Text();
	// Comparing the whole text also catches a change anywhere before the typed line.
	_Step(beforeTidy == original + typed, "typed a line at the end: " + _ColorOf("em>typed"));

	bool tidied = TestDriver::ChooseMenuItem(fWindow, {"Tools", "Tidy up code"}) == B_OK &&
	              TestDriver::WaitIdle(fWindow) == B_OK;
	std::string afterTidy = _Text();
	// A tool that ran but left the text as it was fails this step.
	_Step(tidied && afterTidy != beforeTidy,
	      "Tools > Tidy up code: tidy rewrote the page (" + std::to_string(beforeTidy.size()) +
	              " to " + std::to_string(afterTidy.size()) +
	              " bytes), re-coloured: " + _ColorOf("\"https"));

	bool undone = TestDriver::ChooseMenuItem(fWindow, {"Edit", "Undo"}) == B_OK &&
	              TestDriver::WaitIdle(fWindow) == B_OK;
	// Compared with the text before the tidy-up, not the original: one Undo must take back the
	// whole rewrite and keep the typed line.
	_Step(undone && _Text() == beforeTidy, "Edit > Undo took the tidy-up back");

	BWindow* huewave = nullptr;
	bool opened = TestDriver::ChooseMenuItem(fWindow, {"Tools", "Huewave"}) == B_OK &&
	              TestDriver::WaitForWindow("Huewave", &huewave) == B_OK;
	_Step(opened, "Tools > Huewave opened its own window");

	BWindow* settings = nullptr;
	bool shown = TestDriver::ChooseMenuItem(fWindow, {"File", "Settings..."}) == B_OK &&
	             TestDriver::WaitForWindow(EditorSettingsWindow::TITLE, &settings) == B_OK &&
	             TestDriver::WaitIdle(settings) == B_OK;
	std::string entries;
	BButton* moduleEntry = nullptr;
	if (shown) {
		auto* window = static_cast<EditorSettingsWindow*>(settings);
		window->Lock();
		for (int32 index = 0; index < window->CountEntries(); index++) {
			const char* label = window->EntryButton(index)->Label();
			entries += (entries.empty() ? "" : ", ") + std::string(label);
			// The first entry whose label contains the module's name wins; "none" stands for no
			// module and must not be searched for.
			if (moduleEntry == nullptr && moduleName != "none" &&
			    strstr(label, moduleName.c_str()) != nullptr)
				moduleEntry = window->EntryButton(index);
		}
		window->Unlock();
		// Clicked only after the unlock, since the window's own thread needs the lock to handle
		// the click.
		if (moduleEntry != nullptr) {
			TestDriver::ClickView(moduleEntry);
			TestDriver::WaitIdle(settings);
		}
		window->Lock();
		bool panel =
		        window->SettingsArea() != nullptr && window->SettingsArea()->CountChildren() > 0;
		window->Unlock();
		_Step(panel, "File > Settings... lists " + entries + "; the module's panel is shown");
		TestDriver::PressCloseBox(settings);
	} else
		_Step(false, "File > Settings... opened no window");

	bool saved = TestDriver::ChooseMenuItem(fWindow, {"File", "Save"}) == B_OK &&
	             TestDriver::WaitIdle(fWindow) == B_OK;
	fWindow->Lock();
	// The step passes only if the save also cleared the window's modified state; the file is not
	// read back.
	saved = saved && !fWindow->IsModified();
	std::string path = fWindow->Path();
	fWindow->Unlock();
	_Step(saved, "File > Save wrote " + path);

	_Quit(huewave);
}

void
EditorDemonstration::_Quit(BWindow* huewave)
{
	if (TestDriver::ChooseMenuItem(fWindow, {"File", "Quit"}) != B_OK) {
		// The session must end whatever went wrong before.
		fWindow->Lock();
		// Quit needs the lock held and gives it up with the window, so no Unlock follows.
		fWindow->Quit();
	}
	// The window may be deleted from here on, so nothing later may reach it through this field.
	fWindow = nullptr;
	// The pointer is only compared with the listed windows, never followed, as its window may
	// already be gone. With null no window matches and the wait ends at once.
	bool stopped = TestDriver::WaitFor([huewave] {
		               for (BWindow* window : TestDriver::Windows()) {
			               if (window == huewave)
				               return false;
		               }
		               return true;
	               }) == B_OK;
	_Step(stopped, "File > Quit: the tools were stopped, Huewave's window with them");
}
