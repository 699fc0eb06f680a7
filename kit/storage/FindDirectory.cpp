// find_directory: the settings and temporary folders, from the environment.
#include <storage/FindDirectory.h>

#include <storage/Path.h>
#include <storage/PrivateDirectory.h>

#include <string>
#include <unistd.h>

using namespace storage_private;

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

// The temporary folder is shared ground when it lies in /tmp, so it is always created by
// us and checked, never trusted because it exists.
static std::string
temporary_directory()
{
	if (const char* runtime = absolute_environment_path("XDG_RUNTIME_DIR"))
		return std::string(runtime) + "/quillet";
	const char* temporary = absolute_environment_path("TMPDIR");
	return std::string(temporary != nullptr ? temporary : "/tmp") + "/quillet-" +
	       std::to_string(geteuid());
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
		break;
	default:
		status = B_BAD_VALUE;
		break;
	}
	if (status != B_OK)
		return status;
	return path->SetTo(folder.c_str());
}
