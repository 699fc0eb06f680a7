// Finding and creating the host's settings folder.
#include "SettingsFolder.h"

#include <storage/FindDirectory.h>
#include <storage/Path.h>

#include <sys/stat.h>

static const char* const FOLDER_NAME = "Quillet";

status_t
SettingsFolder::Find(std::string& path)
{
	BPath settings;
	status_t status = find_directory(B_USER_SETTINGS_DIRECTORY, &settings);
	if (status != B_OK)
		return status;
	path = std::string(settings.Path()) + "/" + FOLDER_NAME;
	return B_OK;
}

status_t
SettingsFolder::Prepare(std::string& path)
{
	BPath settings;
	status_t status = find_directory(B_USER_SETTINGS_DIRECTORY, &settings, true);
	if (status != B_OK)
		return status;
	path = std::string(settings.Path()) + "/" + FOLDER_NAME;
	if (mkdir(path.c_str(), 0755) == 0)
		return B_OK;
	if (errno != EEXIST)
		return status_from_errno(errno);
	struct stat info;
	if (stat(path.c_str(), &info) != 0)
		return status_from_errno(errno);
	return S_ISDIR(info.st_mode) ? B_OK : B_NOT_A_DIRECTORY;
}
