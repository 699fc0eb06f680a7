// Loading the modules, and opening and closing the document windows.
#include "EditorSession.h"

#include "DocumentWindow.h"
#include "HostContext.h"
#include "SettingsFolder.h"

#include <app/AppDefs.h>
#include <app/Application.h>

#include <algorithm>

namespace {

// How far each new window sits from the one it was opened from.
const float CASCADE_STEP = 24;

} // namespace

DocumentWindowHost::~DocumentWindowHost()
{
}

EditorSession::EditorSession(const std::string& languagesFolder, const std::string& toolsFolder,
                             const std::string& userFolder)
    : fLanguagesFolder(languagesFolder), fToolsFolder(toolsFolder), fUserFolder(userFolder)
{
}

EditorSession::~EditorSession()
{
}

void
EditorSession::LoadModules(std::vector<std::string>& problems)
{
	fModules.clear();
	if (fFolder.SetTo(fLanguagesFolder.c_str(), fUserFolder) != B_OK) {
		problems.push_back("cannot read the languages folder " + fFolder.ErrorText());
		return;
	}
	problems.insert(problems.end(), fFolder.Warnings().begin(), fFolder.Warnings().end());
	for (size_t index = 0; index < fFolder.CountImages(); index++) {
		if (LanguageModule* module = fFolder.ModuleAt(index))
			fModules.push_back(module);
		else
			problems.push_back(fFolder.ErrorTextAt(index));
	}
}

DocumentWindow*
EditorSession::OpenWindow(BRect frame, const char* path)
{
	EditorSetup setup;
	setup.modules = fModules;
	setup.toolsFolder = fToolsFolder;
	setup.host = this;
	{
		std::lock_guard<std::mutex> guard(fLock);
		fRegistries.push_back(std::make_unique<ToolRegistry>());
		setup.tools = fRegistries.back().get();
	}
	DocumentWindow* window = new DocumentWindow(frame, path, setup);
	std::lock_guard<std::mutex> guard(fLock);
	fWindows.push_back(window);
	return window;
}

std::vector<BMessenger>
EditorSession::Windows() const
{
	std::lock_guard<std::mutex> guard(fLock);
	std::vector<BMessenger> windows;
	for (DocumentWindow* window : fWindows)
		windows.push_back(BMessenger(nullptr, window));
	return windows;
}

void
EditorSession::OpenDocument(const std::string& path, BRect besideFrame)
{
	besideFrame.OffsetBy(CASCADE_STEP, CASCADE_STEP);
	DocumentWindow* window = OpenWindow(besideFrame, path.c_str());
	window->Show();
}

void
EditorSession::DocumentClosed(DocumentWindow* window)
{
	bool last;
	{
		std::lock_guard<std::mutex> guard(fLock);
		fWindows.erase(std::remove(fWindows.begin(), fWindows.end(), window), fWindows.end());
		last = fWindows.empty();
	}
	if (last && be_app != nullptr)
		be_app->PostMessage(B_QUIT_REQUESTED);
}

void
EditorSession::CloseAll()
{
	// Posted, not called: each window asks its own questions on its own thread.
	for (const BMessenger& window : Windows())
		window.SendMessage(B_QUIT_REQUESTED);
}

std::string
EditorSession::RecentFile() const
{
	std::string folder;
	if (SettingsFolder::Find(folder) != B_OK)
		return std::string();
	return folder + "/Editor_recent";
}
