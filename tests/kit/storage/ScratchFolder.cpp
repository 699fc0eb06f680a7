// A test's own temporary folder and environment, cleaned up afterwards.
#include "ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Gives a test a uniquely named folder, whole-file text helpers and a guard for one environment
// variable. Folder and guard both work by lifetime, the destructor undoing what the constructor
// did, so nested guards on one variable must end in reverse order.
ScratchFolder::ScratchFolder()
{
	const char* base = getenv("TMPDIR");
	// A relative TMPDIR is passed over for "/tmp", as its meaning would change with the working
	// directory.
	std::string pattern =
	        std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/kit-storage-XXXXXX";
	// mkdtemp writes the final name over the X's in place. On failure fPath stays empty, which
	// tells the destructor to delete nothing.
	if (mkdtemp(pattern.data()) != nullptr)
		fPath = pattern;
}

ScratchFolder::~ScratchFolder()
{
	if (fPath.empty())
		return;
	std::error_code ignored;
	// Folders a test made read-only or private must still go.
	std::filesystem::permissions(fPath, std::filesystem::perms::owner_all,
	                             std::filesystem::perm_options::add, ignored);
	std::filesystem::remove_all(fPath, ignored);
}

std::string
ReadFileText(const std::string& path)
{
	std::ifstream stream(path, std::ios::binary);
	std::ostringstream text;
	text << stream.rdbuf();
	return text.str();
}

void
WriteFileText(const std::string& path, const std::string& text)
{
	std::ofstream stream(path, std::ios::binary | std::ios::trunc);
	stream << text;
}

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : fName(name)
{
	// The old value is copied before setenv, which may invalidate the pointer from getenv.
	const char* old = getenv(name);
	fWasSet = old != nullptr;
	if (fWasSet)
		fOldValue = old;
	if (value != nullptr)
		setenv(name, value, 1);
	else
		unsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment()
{
	if (fWasSet)
		setenv(fName.c_str(), fOldValue.c_str(), 1);
	else
		unsetenv(fName.c_str());
}
