// What an editing session loads once: every language module and the tools' registry.
#ifndef _EDITOR_SESSION_H
#define _EDITOR_SESSION_H

#include "LanguageFolder.h"
#include "ToolRegistry.h"

#include <interface/Rect.h>

#include <string>
#include <vector>

class DocumentWindow;

// Used by the thread that runs the application. The session must outlive the window it
// opens and every window of a tool: the images are unloaded when it is destroyed, so it is
// destroyed only after the application's loop has ended.
class EditorSession
{
public:
	// With userFolder, the user's word files join the languages folder (LanguageFolder).
	EditorSession(const std::string& languagesFolder, const std::string& toolsFolder,
	              const std::string& userFolder = std::string());

	// Loads every image of the languages folder, calling InitModule on each; what could not
	// be loaded is added to problems (a missing folder too: the editor then colours nothing),
	// and so is what went wrong with the user's word files.
	void LoadModules(std::vector<std::string>& problems);
	const std::vector<LanguageModule*>& Modules() const { return fModules; }

	// The document window for path, hidden, with the tools made for it.
	DocumentWindow* OpenWindow(BRect frame, const char* path);

private:
	std::string fLanguagesFolder;
	std::string fToolsFolder;
	std::string fUserFolder;
	LanguageFolder fFolder;
	std::vector<LanguageModule*> fModules;
	ToolRegistry fTools;
};

#endif // _EDITOR_SESSION_H
