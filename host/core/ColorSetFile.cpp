// Reading and rewriting a module's colour-set file.
#include "ColorSetFile.h"

#include <storage/WholeFile.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Loads a flattened settings message through the saver, gathers colour changes beside it and
// stores both as one message again. Read() fills fSettings and fColors; SetColor() touches
// neither, so FindColor() goes on answering with the colour that was read, even after Write().
// Write() merges the two, a change winning over a stored colour, and puts the result into
// fSettings before flattening it. Both ends go through the same fSaver, which holds on to the file
// in between.
const char* const ColorSetFile::KEYS[KEY_COUNT] = {"BG", "Text", "String", "Comment", "1", "2",
                                                   "3",  "4",    "5",      "6",       "7", "8"};

static const uint32 SETTINGS_WHAT = 'pref';
static const uint32 COLORS_WHAT = 'PSTE';
static const char* const COLORS_FIELD = "Colors";

int
ColorSetFile::KeyIndex(std::string_view key)
{
	for (int index = 0; index < KEY_COUNT; index++) {
		if (key == KEYS[index])
			return index;
	}
	return -1;
}

// The colour is assigned only once all eight digits have passed, so a bad one leaves the caller's
// value alone. "FF800040" gives 255, 128, 0, 64.
bool
ColorSetFile::ParseColor(std::string_view text, rgb_color& color)
{
	if (text.size() != 8)
		return false;
	uint8 components[4];
	for (int index = 0; index < 4; index++) {
		int value = 0;
		for (char digit : text.substr(index * 2, 2)) {
			value <<= 4;
			if (digit >= '0' && digit <= '9')
				value |= digit - '0';
			else if (digit >= 'a' && digit <= 'f')
				value |= digit - 'a' + 10;
			else if (digit >= 'A' && digit <= 'F')
				value |= digit - 'A' + 10;
			else
				return false;
		}
		components[index] = uint8(value);
	}
	color = rgb_color{components[0], components[1], components[2], components[3]};
	return true;
}

ColorSetFile::ColorSetFile(const std::string& folderPath, const std::string& moduleName)
    : fPath(folderPath + "/WordFile" + moduleName + "_prefs"), fSettings(SETTINGS_WHAT),
      fRead(false), fHasColorSet(false)
{
}

status_t
ColorSetFile::Read()
{
	status_t status = fSaver.SetTo(fPath.c_str(), B_SAVER_LOCK);
	if (status == B_OK && !fSaver.Exists()) {
		// Set although an error is returned: Write() must accept this case, and then stores the
		// still empty fSettings with the colours added.
		fRead = true;
		return B_ENTRY_NOT_FOUND;
	}
	if (status == B_OK)
		status = fSaver.ReadStatus();
	if (status != B_OK)
		return status;
	// Only the message at the start is read; bytes behind it are no one's.
	off_t fileSize = fSaver.Stat().st_size;
	size_t wanted = fileSize > off_t(MAX_MESSAGE_SIZE) ? MAX_MESSAGE_SIZE : size_t(fileSize);
	std::vector<char> bytes(wanted);
	size_t length = 0;
	status = fSaver.ReadStart(bytes.data(), bytes.size(), &length);
	if (status != B_OK)
		return status;
	status = length == 0 ? B_BAD_DATA : fSettings.Unflatten(bytes.data(), ssize_t(length));
	// A message cut off at the limit fails to unflatten just as a damaged one does, so the file's
	// size decides the answer: 3 MiB gives B_FILE_TOO_LARGE, 200 bytes the error itself.
	if (status != B_OK)
		return fileSize > off_t(MAX_MESSAGE_SIZE) ? B_FILE_TOO_LARGE : status;
	fRead = true;
	fHasColorSet = fSettings.FindMessage(COLORS_FIELD, &fColors) == B_OK;
	if (!fHasColorSet)
		fColors = BMessage();
	return B_OK;
}

// The index is not checked: it must lie in 0 to 11, so a -1 from KeyIndex() has to be caught
// before. On false the colour is left as it was, which lets a caller set its default first, as
// ColorerSetup::ReadRule() does. Of a longer item only the leading bytes count.
bool
ColorSetFile::FindColor(int keyIndex, rgb_color& color) const
{
	const void* data = nullptr;
	ssize_t size = 0;
	if (fColors.FindData(KEYS[keyIndex], B_RGB_COLOR_TYPE, 0, &data, &size) != B_OK ||
	    size < ssize_t(sizeof(rgb_color)))
		return false;
	memcpy(&color, data, sizeof(rgb_color));
	return true;
}

void
ColorSetFile::SetColor(int keyIndex, rgb_color color)
{
	fChanges[keyIndex] = color;
}

status_t
ColorSetFile::Write()
{
	if (!fRead)
		return B_NO_INIT;
	BMessage colors = _ColorsToStore();
	type_code type;
	status_t status;
	if (fSettings.GetInfo(COLORS_FIELD, &type) != B_OK)
		status = fSettings.AddMessage(COLORS_FIELD, &colors);
	else if (type == B_MESSAGE_TYPE)
		status = fSettings.ReplaceMessage(COLORS_FIELD, 0, &colors);
	else {
		// A "Colors" of another type is no colour set; it makes way for one.
		fSettings.RemoveName(COLORS_FIELD);
		status = fSettings.AddMessage(COLORS_FIELD, &colors);
	}
	if (status != B_OK)
		return status;

	ssize_t size = fSettings.FlattenedSize();
	if (size < 0)
		return status_t(size);
	std::vector<char> buffer(size);
	status = fSettings.Flatten(buffer.data(), size);
	if (status != B_OK)
		return status;
	// A settings file that is a link is rewritten where it pointed when it was read.
	return fSaver.Save(buffer.data(), buffer.size());
}

std::string
ColorSetFile::Cause(status_t status) const
{
	switch (status) {
	case B_NOT_A_FILE:
		return std::string("it is ") + WholeFile::KindOf(fPath.c_str()) + ", not a regular file";
	case B_BAD_DATA:
		if (fSaver.InitCheck() == B_OK && fSaver.Stat().st_size == 0)
			return "the file is empty";
		return "the file does not hold a settings message";
	case B_FILE_TOO_LARGE:
		return "no settings message within its first " + std::to_string(MAX_MESSAGE_SIZE >> 20) +
		       " MiB";
	case B_FILE_REPLACED:
		return "the path now names another file than the one read";
	case B_FILE_LINKED:
		return "the path has become a link since the file was read";
	default:
		return strerror_status(status);
	}
}

// Built from nothing rather than by editing fColors, so a name inside "Colors" that is not in KEYS
// is not carried over, and an overlong item shrinks to one colour.
BMessage
ColorSetFile::_ColorsToStore() const
{
	// The panel's form: the keys in table order, one 4-byte item each. A key that is
	// neither given nor held as a colour stays absent, so readers keep their defaults.
	BMessage colors(COLORS_WHAT);
	for (int index = 0; index < KEY_COUNT; index++) {
		rgb_color color;
		if (fChanges[index].has_value())
			color = *fChanges[index];
		else if (!FindColor(index, color))
			continue;
		colors.AddData(KEYS[index], B_RGB_COLOR_TYPE, &color, sizeof(color), true, 1);
	}
	return colors;
}
