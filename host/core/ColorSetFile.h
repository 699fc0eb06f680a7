// A module's colour-set file: the colours a module's colorers start with, under "Colors".
#ifndef _COLOR_SET_FILE_H
#define _COLOR_SET_FILE_H

#include <app/Message.h>
#include <storage/FileSaver.h>

#include <optional>
#include <string>
#include <string_view>

// The file holds one flattened message (what-code 'pref') whose field "Colors" is a nested
// message of up to twelve colours, each one item of B_RGB_COLOR_TYPE, 4 bytes: red, green,
// blue, alpha. The settings panel writes it in the order of KEYS, as a 'PSTE' message.
//
// Used by the main thread only: Read(), then FindColor() and SetColor(), then Write().
class ColorSetFile
{
public:
	static constexpr int KEY_COUNT = 12;
	static const char* const KEYS[KEY_COUNT];

	// The index of key in KEYS, or -1.
	static int KeyIndex(std::string_view key);
	// Exactly eight hex digits, RRGGBBAA.
	static bool ParseColor(std::string_view text, rgb_color& color);

	// The file of the module whose word file is "WordFile<moduleName>", in the settings
	// folder at folderPath.
	ColorSetFile(const std::string& folderPath, const std::string& moduleName);

	const std::string& Path() const { return fPath; }

	// The most a settings message may take at the start of its file.
	static constexpr size_t MAX_MESSAGE_SIZE = size_t(1) << 20;

	// B_OK; B_ENTRY_NOT_FOUND when there is no file yet, which then counts as an empty
	// 'pref' message; any other error leaves the object unusable for Write(). The file is
	// locked against every other store of it from here until the object goes, so that
	// nothing written in between is lost.
	status_t Read();
	// Why Read() or Write() failed, for an error message.
	std::string Cause(status_t status) const;

	// The colour under KEYS[keyIndex] as the colorers read it: found only with
	// B_RGB_COLOR_TYPE and at least four bytes.
	bool FindColor(int keyIndex, rgb_color& color) const;
	// Whether the file holds a colour set at all: a "Colors" message, however many keys.
	bool HasColorSet() const { return fHasColorSet; }
	void SetColor(int keyIndex, rgb_color color);

	// Replaces "Colors" by the colours set and those found, keeps every other field, and
	// saves the file that Read() read, in one step.
	status_t Write();

private:
	BMessage _ColorsToStore() const;

private:
	std::string fPath;
	BFileSaver fSaver;
	BMessage fSettings;
	BMessage fColors;
	bool fRead;
	bool fHasColorSet;
	std::optional<rgb_color> fChanges[KEY_COUNT];
};

#endif // _COLOR_SET_FILE_H
