// A settings message that loads itself from a file and writes itself back when destroyed.
#include "TPreferences.h"

#include <storage/FindDirectory.h>

TPreferences::TPreferences(const char* filename) : BMessage('pref')
{
	fStatus = find_directory(B_USER_SETTINGS_DIRECTORY, &fPath, false, nullptr);
	if (fStatus != B_OK)
		return;

	// The name is joined as given: a folder part stays, and the folder is never made here.
	fPath.Append(filename, false);
	fStatus = _Load();
	if (fStatus == B_OK)
		fLoaded = _Flattened();
}

TPreferences::~TPreferences()
{
	// Without a folder, or with something other than a regular file in the file's place,
	// nothing is written.
	if (fFile.InitCheck() != B_OK)
		return;
	std::string flat = _Flattened();
	if (flat.empty() || (fStatus == B_OK && flat == fLoaded))
		return;
	// Written whatever the load gave, so that a missing file is created and one without a
	// readable message gets one; the old bytes behind the new message stay, as when the
	// file is rewritten from its first byte without being truncated.
	fFile.Save(flat.data(), flat.size(), B_SAVE_KEEP_TAIL);
}

status_t
TPreferences::_Load()
{
	status_t status = fFile.SetTo(fPath.Path(), B_SAVER_LOCK);
	if (status != B_OK)
		return status;
	if (!fFile.Exists())
		return B_ENTRY_NOT_FOUND;
	if (fFile.ReadStatus() != B_OK)
		return fFile.ReadStatus();
	// Only the message at the start is read; bytes behind it belong to no one.
	off_t fileSize = fFile.Stat().st_size;
	size_t wanted = fileSize > off_t(MAX_MESSAGE_SIZE) ? MAX_MESSAGE_SIZE : size_t(fileSize);
	std::string bytes(wanted, '\0');
	size_t length = 0;
	status = fFile.ReadStart(bytes.data(), bytes.size(), &length);
	if (status != B_OK)
		return status;
	if (length == 0)
		return B_BAD_DATA;
	status = Unflatten(bytes.data(), ssize_t(length));
	if (status != B_OK && fileSize > off_t(MAX_MESSAGE_SIZE))
		return B_FILE_TOO_LARGE;
	return status;
}

std::string
TPreferences::_Flattened() const
{
	ssize_t size = FlattenedSize();
	if (size <= 0)
		return std::string();
	std::string flat(size_t(size), '\0');
	if (Flatten(flat.data(), size) != B_OK)
		return std::string();
	return flat;
}

status_t
TPreferences::SetBool(const char* name, bool value)
{
	return HasBool(name, 0) ? ReplaceBool(name, 0, value) : AddBool(name, value);
}

status_t
TPreferences::SetInt8(const char* name, int8 value)
{
	return HasInt8(name, 0) ? ReplaceInt8(name, 0, value) : AddInt8(name, value);
}

status_t
TPreferences::SetInt16(const char* name, int16 value)
{
	return HasInt16(name, 0) ? ReplaceInt16(name, 0, value) : AddInt16(name, value);
}

status_t
TPreferences::SetInt32(const char* name, int32 value)
{
	return HasInt32(name, 0) ? ReplaceInt32(name, 0, value) : AddInt32(name, value);
}

status_t
TPreferences::SetInt64(const char* name, int64 value)
{
	return HasInt64(name, 0) ? ReplaceInt64(name, 0, value) : AddInt64(name, value);
}

status_t
TPreferences::SetFloat(const char* name, float value)
{
	return HasFloat(name, 0) ? ReplaceFloat(name, 0, value) : AddFloat(name, value);
}

status_t
TPreferences::SetDouble(const char* name, double value)
{
	return HasDouble(name, 0) ? ReplaceDouble(name, 0, value) : AddDouble(name, value);
}

status_t
TPreferences::SetString(const char* name, const char* value)
{
	return HasString(name, 0) ? ReplaceString(name, 0, value) : AddString(name, value);
}

status_t
TPreferences::SetPoint(const char* name, BPoint value)
{
	return HasPoint(name, 0) ? ReplacePoint(name, 0, value) : AddPoint(name, value);
}

status_t
TPreferences::SetRect(const char* name, BRect value)
{
	return HasRect(name, 0) ? ReplaceRect(name, 0, value) : AddRect(name, value);
}

status_t
TPreferences::SetMessage(const char* name, const BMessage* value)
{
	return HasMessage(name, 0) ? ReplaceMessage(name, 0, value) : AddMessage(name, value);
}

status_t
TPreferences::SetFlat(const char* name, const BFlattenable* value)
{
	// Presence is asked of the object itself, which knows its type code.
	return HasFlat(name, value) ? ReplaceFlat(name, 0, value) : AddFlat(name, value, 1);
}
