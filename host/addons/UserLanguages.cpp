// Merging the user's word files with a shipped languages folder.
#include "UserLanguages.h"

#include <storage/FindDirectory.h>
#include <storage/Path.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds a temporary folder of symbolic links that lays a user's word files over a shipped
// languages folder. Merge() drops the result of an earlier merge, links the word files and then
// the images, and last adds an image link for each user's word file that still has none. While
// linking it fills two maps, from which ShownImagePath() and FindWordFile() later answer with the
// paths behind the links. From the making of the folder on, a failing step goes through _Fail(),
// which records the text and removes the half-built folder.
const char* const LEXITINT_PREFIX = "Lexitint-Lang-";
const char* const WORD_FILE_PREFIX = "WordFile";

// The entries of a folder that are not folders themselves (links followed), in byte order.
std::vector<std::string>
FilesIn(const std::string& folder)
{
	std::vector<std::string> names;
	DIR* directory = opendir(folder.c_str());
	if (directory == nullptr)
		return names;
	while (struct dirent* entry = readdir(directory)) {
		// Leaves out "." and ".." as well as hidden files.
		if (entry->d_name[0] == '.')
			continue;
		struct stat info;
		std::string path = folder + "/" + entry->d_name;
		// A dangling link fails stat() and is left out.
		if (stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
			names.push_back(entry->d_name);
	}
	closedir(directory);
	// readdir() promises no order; sorting makes the pick of the Lexitint image in Merge()
	// repeatable.
	std::sort(names.begin(), names.end());
	return names;
}

std::string
WithoutFinalSlash(std::string path)
{
	// The size test keeps the root: "/data//" becomes "/data", but "/" stays "/".
	while (path.size() > 1 && path.back() == '/')
		path.pop_back();
	return path;
}

} // namespace

UserLanguages::~UserLanguages()
{
	_Remove();
}

std::string
UserLanguages::DefaultFolder()
{
	// Relative values are to be ignored, as if unset.
	const char* data = getenv("XDG_DATA_HOME");
	if (data != nullptr && data[0] == '/')
		return WithoutFinalSlash(data) + "/quillet/Languages";
	const char* home = getenv("HOME");
	if (home != nullptr && home[0] == '/')
		return WithoutFinalSlash(home) + "/.local/share/quillet/Languages";
	return std::string();
}

std::vector<std::string>
UserLanguages::WordFilesIn(const std::string& userFolder)
{
	std::vector<std::string> wordFiles;
	if (userFolder.empty())
		return wordFiles;
	for (const std::string& name : FilesIn(userFolder)) {
		// "WordFile" alone names no language.
		if (name.size() > strlen(WORD_FILE_PREFIX) && name.rfind(WORD_FILE_PREFIX, 0) == 0)
			wordFiles.push_back(name);
	}
	return wordFiles;
}

status_t
UserLanguages::Merge(const std::string& shippedFolder, const std::string& userFolder)
{
	// Must come before fPath is set anew, or the earlier folder would be left behind.
	_Remove();
	fErrorText.clear();
	fWarnings.clear();
	fShownImages.clear();
	fWordFiles.clear();
	// The links must hold whatever the working folder.
	char resolved[PATH_MAX];
	const std::string shipped = realpath(shippedFolder.c_str(), resolved) != nullptr
	                                    ? std::string(resolved)
	                                    : WithoutFinalSlash(shippedFolder);
	const std::string user = WithoutFinalSlash(userFolder);

	BPath temporary;
	status_t status = find_directory(B_SYSTEM_TEMP_DIRECTORY, &temporary, true);
	if (status != B_OK) {
		fErrorText = std::string("no private temporary folder: ") + strerror_status(status);
		return status;
	}
	std::string pattern = std::string(temporary.Path()) + "/languages-XXXXXX";
	// mkdtemp() writes the final name over the six X in place, so it needs the string's own
	// buffer.
	if (mkdtemp(pattern.data()) == nullptr)
		return _Fail("cannot make a folder in " + std::string(temporary.Path()), errno);
	// Set only once the folder exists, since _Remove() deletes whatever fPath names.
	fPath = pattern;
	if (mkdir((fPath + "/Wordfiles").c_str(), 0700) != 0)
		return _Fail("cannot make " + fPath + "/Wordfiles", errno);

	for (const std::string& name : FilesIn(shipped + "/Wordfiles")) {
		std::string target = shipped + "/Wordfiles/" + name;
		if (symlink(target.c_str(), (fPath + "/Wordfiles/" + name).c_str()) != 0)
			return _Fail("cannot link " + target, errno);
		fWordFiles[name].path = target;
	}
	for (const std::string& name : WordFilesIn(user)) {
		std::string link = fPath + "/Wordfiles/" + name;
		// Finds the shipped entry of that name or makes a new one, so the user's path overwrites
		// the shipped path.
		WordFile& wordFile = fWordFiles[name];
		// unlink() succeeds only where the loop above linked a shipped file of that name. It also
		// clears the way, as symlink() fails on an existing name.
		wordFile.replacesShipped = unlink(link.c_str()) == 0;
		wordFile.path = user + "/" + name;
		wordFile.user = true;
		if (symlink(wordFile.path.c_str(), link.c_str()) != 0)
			return _Fail("cannot link " + wordFile.path, errno);
	}

	// The image that serves the user's new languages is the one the shipped ones link to.
	std::string lexitint;
	// FilesIn() passes over folders, so the shipped Wordfiles folder does not collide with the one
	// made above.
	for (const std::string& name : FilesIn(shipped)) {
		std::string target = shipped + "/" + name;
		if (symlink(target.c_str(), (fPath + "/" + name).c_str()) != 0)
			return _Fail("cannot link " + target, errno);
		fShownImages[name] = target;
		if (lexitint.empty() && name.rfind(LEXITINT_PREFIX, 0) == 0 &&
		    realpath(target.c_str(), resolved) != nullptr)
			lexitint = resolved;
	}
	for (const std::string& wordFile : WordFilesIn(user)) {
		// "WordFileFoo" gives "Lexitint-Lang-Foo".
		std::string imageName = LEXITINT_PREFIX + wordFile.substr(strlen(WORD_FILE_PREFIX));
		if (fShownImages.count(imageName) != 0)
			continue;
		// Costs only this one language: the merge goes on and still returns B_OK.
		if (lexitint.empty()) {
			fWarnings.push_back("no Lexitint image in " + shipped + " to serve " + user + "/" +
			                    wordFile);
			continue;
		}
		if (symlink(lexitint.c_str(), (fPath + "/" + imageName).c_str()) != 0)
			return _Fail("cannot link " + lexitint, errno);
		fShownImages[imageName] = lexitint;
	}
	return B_OK;
}

std::string
UserLanguages::ShownImagePath(const std::string& imageName) const
{
	auto found = fShownImages.find(imageName);
	return found != fShownImages.end() ? found->second : std::string();
}

const UserLanguages::WordFile*
UserLanguages::FindWordFile(const std::string& wordFileName) const
{
	auto found = fWordFiles.find(wordFileName);
	return found != fWordFiles.end() ? &found->second : nullptr;
}

status_t
UserLanguages::_Fail(const std::string& what, int error)
{
	status_t status = status_from_errno(error);
	fErrorText = what + ": " + strerror_status(status);
	_Remove();
	return status;
}

void
UserLanguages::_Remove()
{
	if (fPath.empty())
		return;
	// Links only: the shipped and the user's files stay.
	std::error_code ignored;
	// remove_all() deletes a symbolic link without following it. The error_code form reports file
	// system errors without throwing, which matters because the destructor comes through here.
	std::filesystem::remove_all(fPath, ignored);
	fPath.clear();
}
