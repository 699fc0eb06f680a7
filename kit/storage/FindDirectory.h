// find_directory: where the well-known folders are.
#ifndef _FIND_DIRECTORY_H
#define _FIND_DIRECTORY_H

#include <support/SupportDefs.h>

class BPath;

enum directory_which {
	// $XDG_CONFIG_HOME, else $HOME/.config; either must be an absolute path.
	B_USER_SETTINGS_DIRECTORY,
	// A folder private to the user for temporary files: $XDG_RUNTIME_DIR/quillet when
	// that variable is set, else ${TMPDIR:-/tmp}/quillet-<uid>, created with mode 0700.
	// When that folder is a link, is not the user's own, is open to others or cannot be
	// made, it is passed by: a folder made fresh by mkdtemp in ${TMPDIR:-/tmp} serves the
	// process instead, and is removed at exit when empty.
	B_SYSTEM_TEMP_DIRECTORY,
};

// Sets `path` to the folder. With `create`, a missing folder is made (with its parents,
// mode 0700). B_BAD_VALUE for a null path or an unknown folder, B_ENTRY_NOT_FOUND when the
// environment names no usable location; for the temporary folder, the error of making the
// fallback folder when the usual one could not serve either.
// `volume` is accepted for compatibility and ignored: there is one volume.
status_t find_directory(directory_which which, BPath* path, bool create = false,
                        void* volume = nullptr);

#endif // _FIND_DIRECTORY_H
