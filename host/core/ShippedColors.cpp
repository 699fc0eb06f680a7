// Reading a shipped colour set and putting it in place.
#include "ShippedColors.h"

#include <cerrno>
#include <fcntl.h>
#include <storage/WholeFile.h>
#include <unistd.h>

// Parses a colour set into an array indexed by key and copies that array into a user's colour-set
// file. Read or Parse must succeed first, because PutInPlace and Restore write whatever the array
// holds, which is zeros after construction.
ShippedColors::ShippedColors() : fColors{}
{
}

status_t
ShippedColors::Read(const std::string& path)
{
	// A colour set is a dozen lines: a file far larger is no colour set.
	std::string content;
	status_t status = WholeFile::Read(path.c_str(), &content, size_t(64) << 10);
	if (status != B_OK)
		return status;
	status = Parse(content);
	if (status != B_OK)
		fErrorText = path + ": " + fErrorText;
	return status;
}

status_t
ShippedColors::Parse(std::string_view content)
{
	// Marks the keys met so far, to refuse a duplicate and to find a missing key at the end.
	bool seen[ColorSetFile::KEY_COUNT] = {};
	int lineNumber = 0;
	while (!content.empty()) {
		size_t lineFeed = content.find('\n');
		std::string_view line = content.substr(0, lineFeed);
		// A last line without a line feed must empty content here: npos + 1 wraps to 0, so substr
		// would return the same text and the loop would never end.
		content = lineFeed == std::string_view::npos ? std::string_view()
		                                             : content.substr(lineFeed + 1);
		lineNumber++;
		if (line.empty() || line[0] == '#')
			continue;
		size_t space = line.find(' ');
		int keyIndex = space == std::string_view::npos
		                       ? -1
		                       : ColorSetFile::KeyIndex(line.substr(0, space));
		rgb_color color;
		// The index test comes first: it keeps -1 out of seen and stops a line without a space
		// before space + 1 is used.
		if (keyIndex < 0 || seen[keyIndex] ||
		    !ColorSetFile::ParseColor(line.substr(space + 1), color)) {
			fErrorText = "line " + std::to_string(lineNumber) + " is not a new 'KEY RRGGBBAA'";
			return B_BAD_DATA;
		}
		seen[keyIndex] = true;
		// Stored at once, so a parse that fails later leaves the earlier lines' colours in the
		// array.
		fColors[keyIndex] = color;
	}
	for (int index = 0; index < ColorSetFile::KEY_COUNT; index++) {
		if (!seen[index]) {
			fErrorText = std::string("no colour for ") + ColorSetFile::KEYS[index];
			return B_BAD_DATA;
		}
	}
	return B_OK;
}

status_t
ShippedColors::PutInPlace(const std::string& settingsFolder, const std::string& moduleName,
                          bool& written) const
{
	written = false;
	ColorSetFile file(settingsFolder, moduleName);
	status_t status = file.Read();
	if (status == B_ENTRY_NOT_FOUND || (status == B_OK && !file.HasColorSet())) {
		status = _Write(file);
		written = status == B_OK;
		return status;
	}
	// A file that cannot be read is left alone: it may be the user's own.
	return B_OK;
}

status_t
ShippedColors::Restore(const std::string& settingsFolder, const std::string& moduleName) const
{
	ColorSetFile file(settingsFolder, moduleName);
	status_t status = file.Read();
	// A missing file is no obstacle, but after another read error nothing is written.
	if (status != B_OK && status != B_ENTRY_NOT_FOUND)
		return status;
	return _Write(file);
}

status_t
ShippedColors::_Write(ColorSetFile& file) const
{
	for (int index = 0; index < ColorSetFile::KEY_COUNT; index++)
		file.SetColor(index, fColors[index]);
	return file.Write();
}
