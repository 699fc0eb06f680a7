// What an editing session loads once (every language module) and the document windows it
// keeps, each with its own tools.
#ifndef _EDITOR_SESSION_H
#define _EDITOR_SESSION_H

#include "DocumentWindowHost.h"
#include "LanguageFolder.h"
#include "ToolRegistry.h"

#include <app/Messenger.h>
#include <interface/Rect.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DocumentWindow;

// Loading runs on the thread that starts the application; OpenWindow and the host calls
// run on any window's thread, under fLock, which guards the window list and the tool
// registries. The session must outlive every window it opens and every window of a tool:
// the images are unloaded when it is destroyed, so it is destroyed only after the
// application's loop has ended.
class EditorSession : public DocumentWindowHost
{
public:
	// With userFolder, the user's word files join the languages folder (LanguageFolder).
	EditorSession(const std::string& languagesFolder, const std::string& toolsFolder,
	              const std::string& userFolder = std::string());
	~EditorSession() override;

	// Loads every image of the languages folder, calling InitModule on each; what could not
	// be loaded is added to problems (a missing folder too: the editor then colours nothing),
	// and so is what went wrong with the user's word files.
	void LoadModules(std::vector<std::string>& problems);
	const std::vector<LanguageModule*>& Modules() const { return fModules; }

	// A document window for path, hidden, with tools of its own made for it.
	DocumentWindow* OpenWindow(BRect frame, const char* path);
	// The document windows still open, in the order they were opened.
	std::vector<BMessenger> Windows() const;

	// DocumentWindowHost
	void OpenDocument(const std::string& path, BRect besideFrame) override;
	bool BringShownToFront(const std::string& path) override;
	void DocumentShown(DocumentWindow* window, const std::string& path) override;
	void DocumentClosed(DocumentWindow* window) override;
	void CloseAll() override;
	std::string RecentFile() const override;

private:
	std::string fLanguagesFolder;
	std::string fToolsFolder;
	std::string fUserFolder;
	LanguageFolder fFolder;
	std::vector<LanguageModule*> fModules;
	mutable std::mutex fLock;
	// One registry a window; kept to the end, since a tool's windows may outlive its own.
	std::vector<std::unique_ptr<ToolRegistry>> fRegistries;
	std::vector<DocumentWindow*> fWindows;
	// The file each window shows, by its canonical path.
	std::map<DocumentWindow*, std::string> fShown;
};

#endif // _EDITOR_SESSION_H
