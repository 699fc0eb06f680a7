// The colour set shipped with a language: what a new user's colorers start with.
#ifndef _SHIPPED_COLORS_H
#define _SHIPPED_COLORS_H

#include "ColorSetFile.h"

#include <string>
#include <string_view>

// A shipped set is a text file "Wordfiles/ColorSet<NAME>" beside the module images, one
// "KEY RRGGBBAA" a line for each of the twelve keys; empty lines and lines starting with
// '#' are notes. The host writes it into the user's colour-set file the first time the
// language is used, when that file holds no colour set of the user's own, and on
// "colors --reset".
class ShippedColors
{
public:
	ShippedColors();

	// B_OK, B_ENTRY_NOT_FOUND when the language ships none, B_BAD_DATA with ErrorText()
	// telling the line when the file is not a whole set.
	status_t Read(const std::string& path);
	status_t Parse(std::string_view content);
	const std::string& ErrorText() const { return fErrorText; }

	rgb_color Color(int keyIndex) const { return fColors[keyIndex]; }

	// Writes the set into the colour-set file of moduleName in settingsFolder, unless that
	// file already holds a colour set or cannot be read (then it is the user's, whatever
	// it holds). written tells whether the set was written.
	status_t PutInPlace(const std::string& settingsFolder, const std::string& moduleName,
	                    bool& written) const;
	// Writes the set over whatever colours the file holds; its other fields stay.
	status_t Restore(const std::string& settingsFolder, const std::string& moduleName) const;

private:
	status_t _Write(ColorSetFile& file) const;

	rgb_color fColors[ColorSetFile::KEY_COUNT];
	std::string fErrorText;
};

#endif // _SHIPPED_COLORS_H
