// Reading and rewriting a module's colour-set file.
#include "ColorSetFile.h"

#include "DocumentSaver.h"

#include <storage/File.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
	BFile file(fPath.c_str(), B_READ_ONLY);
	status_t status = file.InitCheck();
	if (status == B_ENTRY_NOT_FOUND)
		fRead = true;
	if (status != B_OK)
		return status;
	status = fSettings.Unflatten(&file);
	if (status != B_OK)
		return status;
	fRead = true;
	fHasColorSet = fSettings.FindMessage(COLORS_FIELD, &fColors) == B_OK;
	if (!fHasColorSet)
		fColors = BMessage();
	return B_OK;
}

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
	// A settings file that is a link is rewritten where it points, and keeps its mode.
	return DocumentSaver::Save(fPath.c_str(), buffer.data(), buffer.size());
}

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

ColorSetFile::FolderLock::FolderLock(const std::string& folderPath)
    : fDescriptor(open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
	// Without the folder there is no file to protect; the write that follows fails alone.
	if (fDescriptor >= 0) {
		while (flock(fDescriptor, LOCK_EX) != 0 && errno == EINTR) {
		}
	}
}

ColorSetFile::FolderLock::~FolderLock()
{
	if (fDescriptor >= 0)
		close(fDescriptor);
}
