// The module-wide state of one loaded Lexitint image and its built-in colours.
#include "ModuleState.h"

// Supplies the names from which the word file and colour set are located, and the colours the
// colorer starts with before stored ones replace them.
BString WordFileName("WordFile");
BString addonPath;

const char* const APP_SIGNATURE = "application/x-vnd.Vantrel-Lexitint";

const rgb_color COMMENT_COLOR = {255, 0, 0, 0};
const rgb_color STRING_COLOR = {144, 144, 144, 0};
const rgb_color BACKGROUND_COLOR = {255, 255, 255, 0};
// Group 0 colours words that match no keyword; with all groups black, keywords look like plain
// text until the colour set differs.
const rgb_color COLOR_0 = {0, 0, 0, 0};
const rgb_color COLOR_1 = {0, 0, 0, 0};
const rgb_color COLOR_2 = {0, 0, 0, 0};
const rgb_color COLOR_3 = {0, 0, 0, 0};
const rgb_color COLOR_4 = {0, 0, 0, 0};
const rgb_color COLOR_5 = {0, 0, 0, 0};
const rgb_color COLOR_6 = {0, 0, 0, 0};
const rgb_color COLOR_7 = {0, 0, 0, 0};
const rgb_color COLOR_8 = {0, 0, 0, 0};
const rgb_color COLOR_9 = {0, 0, 0, 0};

BString
word_file_path()
{
	// No separator is added after addonPath, so it must already end in a slash: "/a/" and
	// "WordFileX" give "/a/Wordfiles/WordFileX".
	return addonPath + "Wordfiles/" + WordFileName;
}

BString
preferences_name()
{
	return BString("Quillet/") + WordFileName + "_prefs";
}
