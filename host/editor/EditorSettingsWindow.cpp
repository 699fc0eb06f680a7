// Showing the settings panel of a language module or a tool.
#include "EditorSettingsWindow.h"

#include "AddOnCallLock.h"
#include "LanguageModule.h"
#include "ToolRegistry.h"

#include <ToolAddon.h>
#include <app/Message.h>
#include <interface/Box.h>
#include <interface/Button.h>
#include <interface/StringView.h>

#include <string>

namespace {

enum : uint32 {
	MSG_CHOOSE = 'Stch',
};

const float LIST_WIDTH = 170;
const float ENTRY_HEIGHT = 24;
const float ENTRY_GAP = 6;

} // namespace

const char* const EditorSettingsWindow::TITLE = "Settings";

EditorSettingsWindow::EditorSettingsWindow(BRect frame, const std::vector<LanguageModule*>& modules,
                                           ToolRegistry& tools)
    : BWindow(frame, TITLE, B_TITLED_WINDOW, 0), fTools(tools), fArea(nullptr), fChosen(-1)
{
	BRect bounds = Bounds();
	fList = new BBox(BRect(0, 0, LIST_WIDTH, bounds.bottom), "list", B_FOLLOW_TOP_BOTTOM,
	                 B_WILL_DRAW, B_PLAIN_BORDER);
	AddChild(fList);
	fAreaFrame = BRect(LIST_WIDTH + 1, 0, bounds.right, bounds.bottom);

	// A null module marks an entry as a tool's, and only then does toolIndex count. The entries
	// are collected once, here: a tool added to the registry later gets no button in this window.
	for (LanguageModule* module : modules)
		fEntries.push_back({module, 0, nullptr});
	for (size_t index = 0; index < tools.CountTools(); index++)
		fEntries.push_back({nullptr, index, nullptr});

	// Each button takes 24 and a gap of 6, so their tops are at 10, 40, 70 and so on.
	float top = 10;
	for (size_t index = 0; index < fEntries.size(); index++) {
		Entry& entry = fEntries[index];
		std::string label = entry.module != nullptr
		                            ? "Language " + entry.module->Name()
		                            : std::string(tools.ToolAt(entry.toolIndex).title.String());
		BMessage* message = new BMessage(MSG_CHOOSE);
		// The position in fEntries is what _Choose() gets back, so the entries must keep their
		// order once the buttons exist.
		message->AddInt32("index", int32(index));
		entry.button = new BButton(BRect(10, top, LIST_WIDTH - 10, top + ENTRY_HEIGHT), "entry",
		                           label.c_str(), message);
		fList->AddChild(entry.button);
		top += ENTRY_HEIGHT + ENTRY_GAP;
	}
	if (fEntries.empty()) {
		fList->AddChild(
		        new BStringView(BRect(10, 10, LIST_WIDTH - 10, 26), "none", "No modules or tools"));
	}
}

void
EditorSettingsWindow::MessageReceived(BMessage* message)
{
	int32 index;
	if (message->what == MSG_CHOOSE && message->FindInt32("index", &index) == B_OK) {
		_Choose(index);
		return;
	}
	BWindow::MessageReceived(message);
}

void
EditorSettingsWindow::Quit()
{
	// Done while the window and its views still exist. Left to BWindow, the area would be deleted
	// without StopConfig() and without the add-on call lock.
	_EndPanel();
	BWindow::Quit();
}

void
EditorSettingsWindow::_Choose(int32 index)
{
	// A click on the entry already shown keeps its panel, with whatever was changed in it, instead
	// of starting it again.
	if (index < 0 || index >= CountEntries() || index == fChosen)
		return;
	// _EndPanel() takes the add-on call lock itself and has let it go before it is taken below.
	_EndPanel();

	AddOnCallGuard guard(AddOnCallLock::Get());
	fArea = new BView(fAreaFrame, "settings area", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	fArea->SetViewColor(216, 216, 216);
	// The area joins the window before the add-on fills it, so the views added to it are attached
	// at once and can reach their window.
	AddChild(fArea);
	// Set together with fArea: _EndPanel() takes a non-null area to mean that this index is valid.
	fChosen = index;
	const Entry& entry = fEntries[index];
	if (entry.module != nullptr) {
		begin_configuration_func begin = nullptr;
		if (entry.module->FindBeginConfiguration(begin) == B_OK)
			begin(fArea);
		else {
			fArea->AddChild(new BStringView(BRect(10, 10, fAreaFrame.Width() - 10, 26), "none",
			                                "This module has no settings."));
		}
	} else
		fTools.ToolAt(entry.toolIndex).object->StartConfig(fArea);
}

void
EditorSettingsWindow::_EndPanel()
{
	if (fArea == nullptr)
		return;
	AddOnCallGuard guard(AddOnCallLock::Get());
	const Entry& entry = fEntries[fChosen];
	// The tool hears of the end while its views still exist, so it can read their values.
	if (entry.module == nullptr)
		fTools.ToolAt(entry.toolIndex).object->StopConfig();
	// A module's panel saves its colours as it is deleted with the area.
	RemoveChild(fArea);
	// RemoveChild() only detaches the area; deleting it deletes the panel's views too, still under
	// the lock.
	delete fArea;
	fArea = nullptr;
	fChosen = -1;
}
