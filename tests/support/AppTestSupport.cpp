// Helpers for the application kit's tests: a private folder and bounded waiting.
#include "AppTestSupport.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Gives tests a scratch folder, whole-file reads and writes that report failure, and a polling
// wait. ScratchFolder creates its folder on construction and leaves the path empty if that fails,
// so callers check Path() before building below it. Its destructor walks the tree and passes each
// entry to RemoveOne.
int
RemoveOne(const char* path, const struct stat*, int, struct FTW*)
{
	// What cannot be removed is left; the walk goes on with the rest.
	remove(path);
	return 0;
}

} // namespace

ScratchFolder::ScratchFolder()
{
	const char* base = getenv("TMPDIR");
	std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") +
	                      "/kit-app-test-XXXXXX";
	if (mkdtemp(pattern.data()) != nullptr)
		fPath = pattern;
}

ScratchFolder::~ScratchFolder()
{
	// FTW_DEPTH visits a folder's contents before the folder, which remove needs to find empty.
	// FTW_PHYS keeps the walk from following links out of the tree.
	if (!fPath.empty())
		nftw(fPath.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

std::string
ScratchFolder::MakeFolder(const std::string& relativePath) const
{
	std::string path = fPath;
	size_t start = 0;
	// "host/Tools" makes host, then host/Tools. An existing folder only makes mkdir fail, which is
	// ignored.
	while (start <= relativePath.size()) {
		size_t slash = relativePath.find('/', start);
		if (slash == std::string::npos)
			slash = relativePath.size();
		path += "/" + relativePath.substr(start, slash - start);
		mkdir(path.c_str(), 0755);
		start = slash + 1;
	}
	return path;
}

bool
WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
	auto deadline = std::chrono::steady_clock::now() + limit;
	// Tested before the clock, so a condition that already holds succeeds even with a limit of
	// zero.
	while (!condition()) {
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	return true;
}

std::string
ReadFileText(const std::string& path)
{
	std::string contents;
	if (!ReadFileText(path, contents))
		contents.clear();
	return contents;
}

bool
ReadFileText(const std::string& path, std::string& contents)
{
	contents.clear();
	int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (file < 0)
		return false;
	char buffer[65536];
	ssize_t count;
	// An interrupted read is retried. The loop ends with 0 at the end of the file or -1 on an
	// error, and only 0 counts as success.
	while ((count = read(file, buffer, sizeof(buffer))) > 0 || (count < 0 && errno == EINTR)) {
		if (count > 0)
			contents.append(buffer, size_t(count));
	}
	close(file);
	return count == 0;
}

bool
WriteFileText(const std::string& path, const std::string& text, int mode)
{
	int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
	if (file < 0)
		return false;
	bool written = true;
	for (size_t done = 0; written && done < text.size();) {
		// A write may take only part of the text, so the next one continues from done.
		ssize_t count = write(file, text.data() + done, text.size() - done);
		if (count < 0 && errno == EINTR)
			continue;
		written = count > 0;
		if (written)
			done += size_t(count);
	}
	// The mode given to open is narrowed by the umask; scripts must stay executable.
	bool moded = fchmod(file, mode_t(mode)) == 0;
	return close(file) == 0 && written && moded;
}

bool
PathExists(const std::string& path)
{
	struct stat info;
	// lstat does not follow links, so a dangling link still counts as existing.
	return lstat(path.c_str(), &info) == 0;
}

std::set<std::string>
FolderEntries(const std::string& folder)
{
	std::set<std::string> names;
	if (DIR* directory = opendir(folder.c_str())) {
		while (dirent* entry = readdir(directory)) {
			std::string name = entry->d_name;
			if (name != "." && name != "..")
				names.insert(name);
		}
		closedir(directory);
	}
	return names;
}
