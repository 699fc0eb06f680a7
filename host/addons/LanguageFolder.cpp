// Listing and loading the language add-ons of a folder.
#include "LanguageFolder.h"

#include "LanguageDetection.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

// Lists a folder's images in byte order and loads each one when a lookup first reaches it. SetTo()
// comes first: it fills the image paths and the entries, two lists that share one index. The
// finders walk that index through ModuleAt(), so one that returns early leaves later images
// unloaded, and images that fail go to the caller's skipped list.
status_t
LanguageFolder::SetTo(const char* path, const std::string& userFolder)
{
	fImagePaths.clear();
	fEntries.clear();
	fWarnings.clear();
	// The entries are cleared first, so modules loaded from an earlier merged folder are gone
	// before the object behind that folder.
	fUserLanguages.reset();
	if (!UserLanguages::WordFilesIn(userFolder).empty()) {
		// Probing the shipped folder first skips the merge when it cannot be opened; the opendir()
		// below then fails with the path the caller gave.
		DIR* shipped = opendir(path);
		if (shipped != nullptr) {
			closedir(shipped);
			auto merged = std::make_unique<UserLanguages>();
			if (merged->Merge(path, userFolder) == B_OK) {
				fWarnings = merged->Warnings();
				fUserLanguages = std::move(merged);
			} else {
				// A failed merge is only a warning: fUserLanguages stays null and the shipped
				// folder is listed as it is.
				fWarnings.push_back("the word files of " + userFolder +
				                    " are left out: " + merged->ErrorText());
			}
		}
	}
	if (fUserLanguages != nullptr)
		path = fUserLanguages->Path().c_str();

	DIR* folder = opendir(path);
	if (folder == nullptr) {
		status_t status = status_from_errno(errno);
		fErrorText = std::string(path) + ": " + strerror_status(status);
		return status;
	}
	std::string prefix(path);
	if (prefix.empty() || prefix.back() != '/')
		prefix += '/';
	while (struct dirent* entry = readdir(folder)) {
		if (entry->d_name[0] == '.')
			continue;
		std::string imagePath = prefix + entry->d_name;
		struct stat info;
		// stat() follows links, so a link to a folder is passed over too. An entry it cannot
		// examine, such as a dangling link, stays listed and shows its error when loaded.
		if (stat(imagePath.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
			continue;
		fImagePaths.push_back(imagePath);
	}
	closedir(folder);
	// Byte order, as the names are written, whatever the locale.
	std::sort(fImagePaths.begin(), fImagePaths.end());
	fEntries.resize(fImagePaths.size());
	return B_OK;
}

LanguageModule*
LanguageFolder::ModuleAt(size_t index)
{
	Entry& entry = fEntries[index];
	if (!entry.tried) {
		// Set before loading, so a failed image is not tried again; its module is kept for
		// ErrorTextAt().
		entry.tried = true;
		entry.module = std::make_unique<LanguageModule>();
		entry.status = entry.module->Load(fImagePaths[index].c_str());
		if (entry.status == B_OK && fUserLanguages != nullptr) {
			const std::string& imagePath = fImagePaths[index];
			std::string imageName = imagePath.substr(imagePath.rfind('/') + 1);
			const UserLanguages::WordFile* wordFile =
			        fUserLanguages->FindWordFile("WordFile" + entry.module->Name());
			entry.module->SetOrigin(fUserLanguages->ShownImagePath(imageName),
			                        wordFile != nullptr ? wordFile->path
			                                            : entry.module->WordFilePath(),
			                        wordFile == nullptr || !wordFile->user ? WORD_FILE_SHIPPED
			                        : wordFile->replacesShipped ? WORD_FILE_USERS_REPLACING
			                                                    : WORD_FILE_USERS);
		}
	}
	return entry.status == B_OK ? entry.module.get() : nullptr;
}

const std::string&
LanguageFolder::ErrorTextAt(size_t index) const
{
	return fEntries[index].module->ErrorText();
}

LanguageModule*
LanguageFolder::FindByName(const std::string& name, std::vector<std::string>& skipped)
{
	// A caseless match only waits, as a later module may match exactly: with "c" before "C",
	// asking for "C" still finds the second.
	LanguageModule* caseless = nullptr;
	for (size_t index = 0; index < CountImages(); index++) {
		LanguageModule* module = ModuleAt(index);
		if (module == nullptr)
			skipped.push_back(ErrorTextAt(index));
		else if (module->Name() == name)
			return module;
		else if (caseless == nullptr && strcasecmp(module->Name().c_str(), name.c_str()) == 0)
			caseless = module;
	}
	return caseless;
}

LanguageModule*
LanguageFolder::FindForFile(const char* fileName, std::vector<std::string>& skipped)
{
	for (size_t index = 0; index < CountImages(); index++) {
		LanguageModule* module = ModuleAt(index);
		if (module == nullptr)
			skipped.push_back(ErrorTextAt(index));
		else if (module->HandlesType(fileName))
			return module;
	}
	return nullptr;
}

LanguageModule*
LanguageFolder::FindForDocument(std::string_view path, std::string_view text,
                                std::vector<std::string>& skipped)
{
	std::vector<std::string> names = LanguageDetection::Candidates(path, text);
	// Names form the outer loop, so every module is asked about "Makefile.am" before any is
	// offered "Makefile.am.mk".
	for (size_t candidate = 0; candidate < names.size(); candidate++) {
		for (size_t index = 0; index < CountImages(); index++) {
			LanguageModule* module = ModuleAt(index);
			// What went wrong with an image is said once, not once per name.
			if (module == nullptr) {
				if (candidate == 0)
					skipped.push_back(ErrorTextAt(index));
			} else if (module->HandlesType(names[candidate].c_str()))
				return module;
		}
	}
	// Without names the loop above never ran, so the images are loaded here just to report those
	// that fail.
	if (names.empty()) {
		for (size_t index = 0; index < CountImages(); index++) {
			if (ModuleAt(index) == nullptr)
				skipped.push_back(ErrorTextAt(index));
		}
	}
	return nullptr;
}
