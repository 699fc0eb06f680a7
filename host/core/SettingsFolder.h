// The host's settings folder "Quillet" in the user settings directory.
#ifndef _SETTINGS_FOLDER_H
#define _SETTINGS_FOLDER_H

#include <support/SupportDefs.h>

#include <string>

class SettingsFolder
{
public:
	// The folder's path, whether or not it exists yet. When it cannot be found, path says
	// where it was looked for, for the error message.
	static status_t Find(std::string& path);
	// Creates the folder (and the settings directory) when missing. The host does this at
	// start: the folder is the host's, and the modules write their files into it but never
	// create it.
	static status_t Prepare(std::string& path);
};

#endif // _SETTINGS_FOLDER_H
