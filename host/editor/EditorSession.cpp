// Loading the modules, and opening and closing the document windows.
#include "EditorSession.h"

#include "DocumentWindow.h"
#include "HostContext.h"
#include "SettingsFolder.h"

#include <app/AppDefs.h>
#include <app/Application.h>

#include <algorithm>
#include <filesystem>

namespace {

// How far each new window sits from the one it was opened from.
const float CASCADE_STEP = 24;

// The path with links and "." and ".." steps resolved, so that two spellings of one file
// compare equal.
std::string
CanonicalPath(const std::string& path)
{
	// One error code serves both calls: absolute() puts a relative path under the current folder,
	// and weakly_canonical() also accepts a path whose last steps do not exist, so a document not
	// yet saved gets a name to compare too.
	std::error_code error;
	std::filesystem::path canonical =
	        std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
	// A path that cannot be resolved is used as given, and then matches only the same spelling of
	// itself.
	return error ? path : canonical.string();
}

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
	// Emptied first, so that a folder that cannot be read leaves no modules in the list.
	fModules.clear();
	if (fFolder.SetTo(fLanguagesFolder.c_str(), fUserFolder) != B_OK) {
		problems.push_back("cannot read the languages folder " + fFolder.ErrorText());
		return;
	}
	problems.insert(problems.end(), fFolder.Warnings().begin(), fFolder.Warnings().end());
	// An image that fails adds its error text instead of a module, so fModules may be shorter than
	// the folder's list and the two must not share an index.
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
		// The window keeps a plain pointer to its registry; the unique_ptr keeps that address
		// fixed while the vector grows. The lock is let go before the window is constructed, since
		// fLock is not recursive and a host call made from the constructor would wait for itself.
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
	// Messengers are made under the lock, while the windows are still listed, and the caller can
	// then send without holding it. For this a window must report DocumentClosed() before it is
	// deleted.
	for (DocumentWindow* window : fWindows)
		windows.push_back(BMessenger(nullptr, window));
	return windows;
}

bool
EditorSession::BringShownToFront(const std::string& path)
{
	if (path.empty())
		return false;
	// Worked out before the lock is taken, because it reads the disk.
	std::string canonical = CanonicalPath(path);
	BMessenger shown;
	{
		std::lock_guard<std::mutex> guard(fLock);
		// There is no early exit: if several windows show the file, the last one in the map's
		// order is brought forward.
		for (const auto& [window, file] : fShown) {
			if (file == canonical)
				shown = BMessenger(nullptr, window);
		}
	}
	// Posted: the window may be the caller's, or locked by its own thread.
	return shown.IsValid() && shown.SendMessage(DocumentWindow::MSG_ACTIVATE) == B_OK;
}

void
EditorSession::OpenDocument(const std::string& path, BRect besideFrame)
{
	if (BringShownToFront(path))
		return;
	// A window at (100, 80) puts the next one at (124, 104).
	besideFrame.OffsetBy(CASCADE_STEP, CASCADE_STEP);
	DocumentWindow* window = OpenWindow(besideFrame, path.c_str());
	window->Show();
}

void
EditorSession::DocumentShown(DocumentWindow* window, const std::string& path)
{
	// An empty path means that the window shows no file; its entry is removed, so no search by
	// path finds it.
	std::string canonical = path.empty() ? std::string() : CanonicalPath(path);
	std::lock_guard<std::mutex> guard(fLock);
	if (canonical.empty())
		fShown.erase(window);
	else
		fShown[window] = canonical;
}

void
EditorSession::DocumentClosed(DocumentWindow* window)
{
	bool last;
	{
		std::lock_guard<std::mutex> guard(fLock);
		fWindows.erase(std::remove(fWindows.begin(), fWindows.end(), window), fWindows.end());
		fShown.erase(window);
		// Read under the same lock as the removal, so that when the last two windows close at
		// once, just the second finds the list empty.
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
	// Without a settings folder the name is empty, for which RecentDocuments reads an empty list
	// and refuses to add.
	if (SettingsFolder::Find(folder) != B_OK)
		return std::string();
	return folder + "/Editor_recent";
}
