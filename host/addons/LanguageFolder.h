// The language add-ons of one folder, in name order, each loaded when first asked for.
#ifndef _LANGUAGE_FOLDER_H
#define _LANGUAGE_FOLDER_H

#include "LanguageModule.h"
#include "UserLanguages.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Used by the main thread only. Every entry of the folder that is not a folder itself and
// whose name does not start with a dot counts as a module image ("Wordfiles/" lies there too).
//
// With the user's word-file folder (UserLanguages::DefaultFolder(), for the folder beside the
// program) and word files in it, the modules load from a merged folder of links instead, in
// which the user's word files add languages and replace shipped ones of the same name; each
// module still shows the shipped image's path and the word file that serves it.
class LanguageFolder
{
public:
	status_t SetTo(const char* path, const std::string& userFolder = std::string());
	// The reason SetTo() failed.
	const std::string& ErrorText() const { return fErrorText; }
	// What went wrong with the user's word files, which SetTo() then leaves out.
	const std::vector<std::string>& Warnings() const { return fWarnings; }

	size_t CountImages() const { return fImagePaths.size(); }
	const std::string& ImagePathAt(size_t index) const { return fImagePaths[index]; }

	// The module at index, loaded on first use; null with ErrorTextAt() telling why.
	LanguageModule* ModuleAt(size_t index);
	// Valid once ModuleAt(index) has answered null.
	const std::string& ErrorTextAt(size_t index) const;

	// The first module in name order that calls itself name (letter case aside when none
	// matches it exactly), or that accepts the document
	// fileName; null when there is none. Images that do not load are passed over, and what
	// went wrong with each is added to skipped.
	LanguageModule* FindByName(const std::string& name, std::vector<std::string>& skipped);
	LanguageModule* FindForFile(const char* fileName, std::vector<std::string>& skipped);
	// The first module that accepts one of the document's names (LanguageDetection), the
	// best name first; text is the start of the document.
	LanguageModule* FindForDocument(std::string_view path, std::string_view text,
	                                std::vector<std::string>& skipped);

private:
	struct Entry
	{
		std::unique_ptr<LanguageModule> module;
		bool tried = false;
		status_t status = B_NO_INIT;
	};

	std::string fErrorText;
	std::vector<std::string> fWarnings;
	// Before the entries, so that it goes after their modules.
	std::unique_ptr<UserLanguages> fUserLanguages;
	std::vector<std::string> fImagePaths;
	std::vector<Entry> fEntries;
};

#endif // _LANGUAGE_FOLDER_H
