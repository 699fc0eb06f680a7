// A settings message that loads itself from a file and writes itself back when destroyed.
#include "TPreferences.h"

#include <storage/File.h>
#include <storage/FindDirectory.h>

TPreferences::TPreferences(const char* filename) : BMessage('pref')
{
	fStatus = find_directory(B_USER_SETTINGS_DIRECTORY, &fPath, false, nullptr);
	if (fStatus != B_OK)
		return;

	// The name is joined as given: a folder part stays, and the folder is never made here.
	fPath.Append(filename, false);

	BFile file;
	fStatus = file.SetTo(fPath.Path(), B_READ_ONLY);
	if (fStatus != B_OK)
		return;
	fStatus = Unflatten(&file);
}

TPreferences::~TPreferences()
{
	// Written whatever the load gave, so that a missing file is created; not truncated, so
	// a longer earlier save leaves its tail behind the message, which no reader looks at.
	BFile file;
	if (fPath.Path() != nullptr && file.SetTo(fPath.Path(), B_WRITE_ONLY | B_CREATE_FILE) == B_OK)
		Flatten(&file);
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
