// find_directory: where the well-known folders are.
#ifndef _FIND_DIRECTORY_H
#define _FIND_DIRECTORY_H

#include <support/SupportDefs.h>

class BPath;

enum directory_which {
	// $XDG_CONFIG_HOME, else $HOME/.config; either must be an absolute path.
	B_USER_SETTINGS_DIRECTORY,
	// A folder private to the user for temporary files: $XDG_RUNTIME_DIR/quillet when
	// that variable is set, else ${TMPDIR:-/tmp}/quillet-<uid>. It is always created (mode
	// 0700) and refused when it is a link, is not the user's own or is open to others.
	B_SYSTEM_TEMP_DIRECTORY,
};

// Sets `path` to the folder. With `create`, a missing folder is made (with its parents,
// mode 0700). B_BAD_VALUE for a null path or an unknown folder, B_ENTRY_NOT_FOUND when the
// environment names no usable location, B_NOT_ALLOWED for an unsafe temporary folder.
// `volume` is accepted for compatibility and ignored: there is one volume.
status_t find_directory(directory_which which, BPath* path, bool create = false,
                        void* volume = nullptr);

#endif // _FIND_DIRECTORY_H
