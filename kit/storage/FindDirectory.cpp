// find_directory: the settings and temporary folders, from the environment.
#include <storage/FindDirectory.h>

#include <storage/Path.h>
#include <storage/private/PrivateDirectory.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unistd.h>

using namespace BPrivate;

static status_t
settings_directory(std::string* path)
{
	if (const char* config = absolute_environment_path("XDG_CONFIG_HOME")) {
		*path = config;
		return B_OK;
	}
	if (const char* home = absolute_environment_path("HOME")) {
		*path = std::string(home) + "/.config";
		return B_OK;
	}
	return B_ENTRY_NOT_FOUND;
}

static std::string
shared_temporary_directory()
{
	const char* temporary = absolute_environment_path("TMPDIR");
	return temporary != nullptr ? temporary : "/tmp";
}

// The temporary folder is shared ground when it lies in /tmp, so it is always created by
// us and checked, never trusted because it exists.
static std::string
temporary_directory()
{
	if (const char* runtime = absolute_environment_path("XDG_RUNTIME_DIR"))
		return std::string(runtime) + "/quillet";
	return shared_temporary_directory() + "/quillet-" + std::to_string(geteuid());
}

namespace {

// The folder that serves a process whose usual folder cannot be used: made by mkdtemp, so
// that no one can have put anything there first, once per process and shared folder, and
// removed at exit when it is empty again.
std::mutex sFallbackLock;
std::string sFallbackParent;
std::string sFallbackFolder;

void
remove_fallback_directory()
{
	std::lock_guard<std::mutex> lock(sFallbackLock);
	if (!sFallbackFolder.empty())
		rmdir(sFallbackFolder.c_str());
}

} // namespace

static status_t
fallback_temporary_directory(std::string* path)
{
	std::string parent = shared_temporary_directory();
	std::lock_guard<std::mutex> lock(sFallbackLock);
	// Ours since we made it, but checked again: it may have been removed meanwhile.
	if (sFallbackParent == parent && check_private_directory(sFallbackFolder) == B_OK) {
		*path = sFallbackFolder;
		return B_OK;
	}

	std::string pattern = parent + "/quillet-" + std::to_string(geteuid()) + "-XXXXXX";
	if (mkdtemp(pattern.data()) == nullptr)
		return status_from_errno(errno);
	static bool sRemovalSet = false;
	if (!sRemovalSet)
		sRemovalSet = atexit(remove_fallback_directory) == 0;
	// A folder of an earlier parent goes now, when it is empty.
	if (!sFallbackFolder.empty())
		rmdir(sFallbackFolder.c_str());
	sFallbackParent = parent;
	sFallbackFolder = pattern;
	*path = pattern;
	return B_OK;
}

status_t
find_directory(directory_which which, BPath* path, bool create, void*)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	std::string folder;
	status_t status;
	switch (which) {
	case B_USER_SETTINGS_DIRECTORY:
		status = settings_directory(&folder);
		if (status == B_OK && create)
			status = make_directories(folder, 0700);
		break;
	case B_SYSTEM_TEMP_DIRECTORY:
		folder = temporary_directory();
		status = make_private_directory(folder);
		// A folder that is a link, another user's or open to others is passed by, never
		// written through; one that cannot be made at all is passed by as well.
		if (status != B_OK)
			status = fallback_temporary_directory(&folder);
		break;
	default:
		status = B_BAD_VALUE;
		break;
	}
	if (status != B_OK)
		return status;
	return path->SetTo(folder.c_str());
}
