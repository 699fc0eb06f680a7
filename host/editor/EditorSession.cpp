// Loading the modules and opening the document window.
#include "EditorSession.h"

#include "DocumentWindow.h"
#include "HostContext.h"

EditorSession::EditorSession(const std::string& languagesFolder, const std::string& toolsFolder,
                             const std::string& userFolder)
    : fLanguagesFolder(languagesFolder), fToolsFolder(toolsFolder), fUserFolder(userFolder)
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
	setup.tools = &fTools;
	setup.toolsFolder = fToolsFolder;
	return new DocumentWindow(frame, path, setup);
}
