// A fresh folder of a test's own, with small helpers for the files the tool tests lay out.
#include "TestFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Gives a test its own temporary folder, reads and writes whole files, and runs a program with its
// outputs sent to files. The constructor makes the folder and the destructor removes the tree, so
// paths taken from a TestFolder are good only while it lives. The free functions keep no state and
// report failure through their return values.
extern char** environ;

namespace {

// The result of remove is ignored and 0 returned, because any other value would end the walk and
// leave the remaining entries behind.
int
RemoveOne(const char* path, const struct stat*, int, struct FTW*)
{
	remove(path);
	return 0;
}

} // namespace

TestFolder::TestFolder()
{
	const char* base = getenv("TMPDIR");
	std::string pattern =
	        std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/tooltest-XXXXXX";
	// mkdtemp writes the final name over the X's, so it needs a writable, zero-ended copy of the
	// pattern.
	std::vector<char> buffer(pattern.begin(), pattern.end());
	buffer.push_back('\0');
	if (mkdtemp(buffer.data()) != nullptr)
		fPath = buffer.data();
}

TestFolder::~TestFolder()
{
	// FTW_DEPTH visits a folder after its contents, since a folder must be empty to be removed.
	// FTW_PHYS keeps the walk from following symbolic links out of the tree.
	if (!fPath.empty())
		nftw(fPath.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

std::string
TestFolder::MakeFolder(const std::string& relativePath) const
{
	std::string path = fPath;
	size_t start = 0;
	// For "a/b" the rounds make "a", then "a/b". The last part sets start to one past the size,
	// which ends the loop.
	while (start <= relativePath.size()) {
		size_t slash = relativePath.find('/', start);
		if (slash == std::string::npos)
			slash = relativePath.size();
		path += "/" + relativePath.substr(start, slash - start);
		// The result is not looked at, since a folder that already exists is normal here.
		mkdir(path.c_str(), 0755);
		start = slash + 1;
	}
	return path;
}

bool
ReadWholeFile(const std::string& path, std::string& contents)
{
	int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (file < 0)
		return false;
	contents.clear();
	char buffer[65536];
	ssize_t count;
	while ((count = read(file, buffer, sizeof(buffer))) > 0)
		contents.append(buffer, size_t(count));
	close(file);
	// The loop stops on 0 at the end of the file or on -1 for an error. After an error, contents
	// holds the part read so far.
	return count == 0;
}

bool
WriteWholeFile(const std::string& path, const std::string& contents, int mode)
{
	int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
	if (file < 0)
		return false;
	// A write that takes fewer bytes than asked counts as a failure.
	bool written = write(file, contents.data(), contents.size()) == ssize_t(contents.size());
	// The mode given to open is narrowed by the umask; scripts must stay executable.
	bool moded = fchmod(file, mode) == 0;
	// close comes first in the condition, so the file is closed even when an earlier step failed.
	return close(file) == 0 && written && moded;
}

int
RunProgram(const std::string& program, const std::vector<std::string>& arguments,
           const std::string& outputPath, const std::string& errorPath)
{
	std::vector<std::string> strings{program};
	strings.insert(strings.end(), arguments.begin(), arguments.end());
	std::vector<char*> vector;
	for (std::string& string : strings)
		vector.push_back(string.data());
	vector.push_back(nullptr);

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	if (!outputPath.empty()) {
		posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
		                                 O_WRONLY | O_CREAT | O_TRUNC, 0644);
	}
	if (!errorPath.empty()) {
		posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
		                                 O_WRONLY | O_CREAT | O_TRUNC, 0644);
	}
	pid_t child;
	int error = posix_spawn(&child, program.c_str(), &actions, nullptr, vector.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	if (error != 0)
		return -1;
	int status = 0;
	// Only an interrupted wait is repeated; another error gives -1, the same answer as a failed
	// start.
	while (waitpid(child, &status, 0) < 0) {
		if (errno != EINTR)
			return -1;
	}
	return status;
}
