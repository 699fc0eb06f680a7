// Finding and creating the host's settings folder.
#include "SettingsFolder.h"

#include <storage/FindDirectory.h>
#include <storage/Path.h>

#include <sys/stat.h>

#include <cstdlib>

static const char* const FOLDER_NAME = "Quillet";

// Where the folder was looked for when it could not be found, for the error message.
static std::string
TriedPath()
{
	const char* config = getenv("XDG_CONFIG_HOME");
	if (config != nullptr && config[0] == '/')
		return std::string(config) + "/" + FOLDER_NAME;
	const char* home = getenv("HOME");
	if (home != nullptr && home[0] == '/')
		return std::string(home) + "/.config/" + FOLDER_NAME;
	return std::string(FOLDER_NAME) +
	       " (neither $XDG_CONFIG_HOME nor $HOME names an absolute folder)";
}

status_t
SettingsFolder::Find(std::string& path)
{
	BPath settings;
	status_t status = find_directory(B_USER_SETTINGS_DIRECTORY, &settings);
	if (status != B_OK) {
		path = TriedPath();
		return status;
	}
	path = std::string(settings.Path()) + "/" + FOLDER_NAME;
	return B_OK;
}

status_t
SettingsFolder::Prepare(std::string& path)
{
	// Every run but the first finds the folder in place, with one look.
	status_t status = Find(path);
	struct stat info;
	if (status == B_OK && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
		return B_OK;

	BPath settings;
	status = find_directory(B_USER_SETTINGS_DIRECTORY, &settings, true);
	if (status != B_OK) {
		path = TriedPath();
		return status;
	}
	path = std::string(settings.Path()) + "/" + FOLDER_NAME;
	if (mkdir(path.c_str(), 0755) == 0)
		return B_OK;
	if (errno != EEXIST)
		return status_from_errno(errno);
	if (stat(path.c_str(), &info) != 0)
		return status_from_errno(errno);
	return S_ISDIR(info.st_mode) ? B_OK : B_NOT_A_DIRECTORY;
}
