// The preview page on disk, a page of its own for each window.
#include "PreviewFile.h"

#include "PreviewPage.h"

#include <storage/FileSaver.h>
#include <storage/FindDirectory.h>
#include <storage/Path.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const PAGE_NAME = "Preview.html";
// Folders are "Huewave-<process id>-XXXXXX".
const char* const FOLDER_PREFIX = "Huewave-";

// Removes the preview folders in base of processes that have ended.
void
RemoveEnded(const std::string& base)
{
	DIR* directory = opendir(base.c_str());
	if (directory == nullptr)
		return;
	std::vector<std::string> ended;
	size_t prefixLength = strlen(FOLDER_PREFIX);
	while (dirent* entry = readdir(directory)) {
		if (strncmp(entry->d_name, FOLDER_PREFIX, prefixLength) != 0)
			continue;
		const char* digits = entry->d_name + prefixLength;
		char* end = nullptr;
		long pid = strtol(digits, &end, 10);
		if (end != digits && *end == '-' && pid > 0 && pid <= INT_MAX && pid != getpid() &&
		    kill(pid_t(pid), 0) != 0 && errno == ESRCH)
			ended.push_back(entry->d_name);
	}
	closedir(directory);
	for (const std::string& name : ended) {
		std::string path = base + "/" + name;
		int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
		if (folder < 0)
			continue;
		unlinkat(folder, PAGE_NAME, 0);
		close(folder);
		// Only an emptied folder goes: anything else in it was not put there by Huewave.
		rmdir(path.c_str());
	}
}

} // namespace

status_t
PreviewFile::Write(const char* fragment, size_t length)
{
	std::string page = PreviewPage(fragment, length);
	status_t status = B_OK;
	// A folder removed since the last write (by a cleaner of temporary files) is made anew.
	for (int attempt = 0; attempt < 2; attempt++) {
		if (fFolder.empty() && (status = _MakeFolder()) != B_OK)
			return status;
		std::string path = fFolder + "/" + PAGE_NAME;
		BFileSaver saver;
		status = saver.SetTo(path.c_str());
		if (status == B_OK)
			status = saver.Save(page.data(), page.size());
		if (status == B_OK) {
			fPath = path;
			return B_OK;
		}
		if (status != B_ENTRY_NOT_FOUND)
			return status;
		fFolder.clear();
		fPath.clear();
	}
	return status;
}

status_t
PreviewFile::_MakeFolder()
{
	BPath temporary;
	status_t status = find_directory(B_SYSTEM_TEMP_DIRECTORY, &temporary, true);
	if (status != B_OK)
		return status;
	RemoveEnded(temporary.Path());
	std::string pattern = std::string(temporary.Path()) + "/" + FOLDER_PREFIX +
	                      std::to_string(getpid()) + "-XXXXXX";
	if (mkdtemp(pattern.data()) == nullptr)
		return status_from_errno(errno);
	fFolder = pattern;
	return B_OK;
}
