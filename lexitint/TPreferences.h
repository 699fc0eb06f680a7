// A settings message that loads itself from a file in the user's settings folder when it is
// made and writes itself back when it is destroyed.
#ifndef _T_PREFERENCES_H
#define _T_PREFERENCES_H

#include <app/Message.h>
#include <storage/FileSaver.h>
#include <storage/Path.h>

#include <string>

// Lives for one operation on the host's thread: construct (the file is read), find and set
// with the message's own finders and the setters below, destroy (the message is written
// from the file's first byte, the old bytes behind it kept; a file is created when missing
// and one that held no readable message rewritten; a file read whole and left unchanged is
// not written at all; a write that fails leaves the old file as it was). From construction
// to destruction the file is locked against every other store of it, in any process, so
// that no store writes back what another wrote since it read. Only a regular file is read
// or written. Not shared between threads.
class TPreferences : public BMessage
{
public:
	// filename is relative to the user settings folder, folders included; none is created.
	explicit TPreferences(const char* filename);
	virtual ~TPreferences();

	status_t InitCheck() const { return fStatus; }

	// Each replaces the first item of the field, or adds the field when it holds no item of
	// the setter's type.
	status_t SetBool(const char* name, bool value);
	status_t SetInt8(const char* name, int8 value);
	status_t SetInt16(const char* name, int16 value);
	status_t SetInt32(const char* name, int32 value);
	status_t SetInt64(const char* name, int64 value);
	status_t SetFloat(const char* name, float value);
	status_t SetDouble(const char* name, double value);
	status_t SetString(const char* name, const char* value);
	status_t SetPoint(const char* name, BPoint value);
	status_t SetRect(const char* name, BRect value);
	status_t SetMessage(const char* name, const BMessage* value);
	status_t SetFlat(const char* name, const BFlattenable* value);

private:
	// The most a stored message may take at the start of its file.
	static constexpr size_t MAX_MESSAGE_SIZE = size_t(1) << 20;

	status_t _Load();
	std::string _Flattened() const;

	BPath fPath;
	status_t fStatus;
	BFileSaver fFile;
	// The message as it was loaded, flattened; empty unless the load succeeded.
	std::string fLoaded;
};

#endif // _T_PREFERENCES_H
