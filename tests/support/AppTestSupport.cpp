// Helpers for the application kit's tests: a private folder and bounded waiting.
#include "AppTestSupport.h"

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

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
	if (!fPath.empty()) {
		std::error_code ignored;
		std::filesystem::remove_all(fPath, ignored);
	}
}

bool
WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
	auto deadline = std::chrono::steady_clock::now() + limit;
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
	std::ifstream stream(path, std::ios::binary);
	std::ostringstream contents;
	contents << stream.rdbuf();
	return contents.str();
}

void
WriteFileText(const std::string& path, const std::string& text, int mode)
{
	{
		std::ofstream stream(path, std::ios::binary | std::ios::trunc);
		stream << text;
	}
	chmod(path.c_str(), mode_t(mode));
}

bool
PathExists(const std::string& path)
{
	struct stat info;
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
