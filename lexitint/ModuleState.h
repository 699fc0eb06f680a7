// The module-wide state of one loaded Lexitint image and its built-in colours.
#ifndef _MODULE_STATE_H
#define _MODULE_STATE_H

#include <interface/GraphicsDefs.h>
#include <support/String.h>

// Set when the image is loaded, completed by InitModule before any other entry point runs
// and only read afterwards; each loaded image has its own (the symbols are not exported).
extern BString WordFileName; // "WordFile" followed by the module's name
extern BString addonPath;    // the image's folder, ending in "/"

extern const char* const APP_SIGNATURE;

extern const rgb_color COMMENT_COLOR;
extern const rgb_color STRING_COLOR;
extern const rgb_color BACKGROUND_COLOR;
extern const rgb_color COLOR_0;
extern const rgb_color COLOR_1;
extern const rgb_color COLOR_2;
extern const rgb_color COLOR_3;
extern const rgb_color COLOR_4;
extern const rgb_color COLOR_5;
extern const rgb_color COLOR_6;
extern const rgb_color COLOR_7;
extern const rgb_color COLOR_8;
extern const rgb_color COLOR_9;

// The full path of the module's word file.
BString word_file_path();
// The name of the colour-set file, relative to the user settings folder.
BString preferences_name();

#endif // _MODULE_STATE_H
