// BMessage: a what-code and named, typed fields, each an ordered list of items.
#ifndef _MESSAGE_H
#define _MESSAGE_H

#include <app/AppDefs.h>
#include <app/Messenger.h>
#include <interface/GraphicsDefs.h>
#include <interface/Point.h>
#include <interface/Rect.h>
#include <support/SupportDefs.h>

#include <memory>
#include <vector>

class BDataIO;
class BFlattenable;
class BHandler;
class BString;

namespace BPrivate {
class MessagePrivate;
}

// A message is a plain value: it is not locked, and one message is used by one thread at a
// time. Each field has one name and one type code, and holds one or more items of that type.
// A field created as fixed-size takes only items of its first item's size. Nested messages
// and flattenable objects are stored flattened and rebuilt by the Find calls.
//
// Errors of the Add/Find/Replace family: B_BAD_VALUE for a null name or argument,
// B_NAME_NOT_FOUND for a missing field, B_BAD_TYPE when the field holds another type,
// B_BAD_INDEX for an item index out of range, B_BAD_DATA when raw data added under a
// typed code does not have that type's form (a short colour, an unterminated string).
class BMessage
{
public:
	uint32 what;

	BMessage();
	explicit BMessage(uint32 what);
	BMessage(const BMessage& other);
	virtual ~BMessage();

	BMessage& operator=(const BMessage& other);

	// The type and item count of a field; fixedSize tells whether all items share one size.
	status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = nullptr) const;
	status_t GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const;
	status_t GetInfo(const char* name, type_code* typeFound, int32* countFound,
	                 bool* fixedSize) const;
	// The index-th field of the given type (B_ANY_TYPE: of any type), in the order the fields
	// were added. The name stays valid until the field is removed.
	status_t GetInfo(type_code type, int32 index, const char** nameFound, type_code* typeFound,
	                 int32* countFound = nullptr) const;
	status_t GetInfo(type_code type, int32 index, char** nameFound, type_code* typeFound,
	                 int32* countFound = nullptr) const;

	int32 CountNames(type_code type) const;
	bool IsEmpty() const;
	bool IsReply() const;
	void PrintToStream() const;

	status_t Rename(const char* oldName, const char* newName);
	status_t RemoveName(const char* name);
	status_t RemoveData(const char* name, int32 index = 0);
	status_t MakeEmpty();

	// Flattening. The format is documented where it is written and read. Unflatten reads one
	// message from the start of the data and ignores what follows it; on an error the message
	// is left as it was.
	ssize_t FlattenedSize() const;
	status_t Flatten(char* buffer, ssize_t size) const;
	status_t Flatten(BDataIO* stream, ssize_t* size = nullptr) const;
	status_t Unflatten(const char* flatBuffer);
	status_t Unflatten(const char* flatBuffer, ssize_t size);
	status_t Unflatten(BDataIO* stream);

	// Drag and drop, and replies. A message delivered by a drop knows where it was dropped;
	// a message posted with a reply target can answer it.
	bool WasDropped() const;
	BPoint DropPoint(BPoint* offset = nullptr) const;
	// There is no synchronous send in this kit, so no sender ever waits for a reply.
	bool IsSourceWaiting() const;
	BMessenger ReturnAddress() const;
	const BMessage* Previous() const;
	// Posts a copy of reply to the reply target (B_BAD_PORT_ID when there is none, or it is
	// gone); the copy's Previous() is a copy of this message.
	status_t SendReply(BMessage* reply, BHandler* replyTo = nullptr);
	status_t SendReply(uint32 command, BHandler* replyTo = nullptr);

	// Typed fields.
	status_t AddBool(const char* name, bool value);
	status_t AddInt8(const char* name, int8 value);
	status_t AddUInt8(const char* name, uint8 value);
	status_t AddInt16(const char* name, int16 value);
	status_t AddUInt16(const char* name, uint16 value);
	status_t AddInt32(const char* name, int32 value);
	status_t AddUInt32(const char* name, uint32 value);
	status_t AddInt64(const char* name, int64 value);
	status_t AddUInt64(const char* name, uint64 value);
	status_t AddFloat(const char* name, float value);
	status_t AddDouble(const char* name, double value);
	status_t AddString(const char* name, const char* string);
	status_t AddString(const char* name, const BString& string);
	status_t AddPoint(const char* name, BPoint point);
	status_t AddRect(const char* name, BRect rect);
	status_t AddColor(const char* name, rgb_color color);
	status_t AddPointer(const char* name, const void* pointer);
	status_t AddMessenger(const char* name, BMessenger messenger);
	status_t AddMessage(const char* name, const BMessage* message);
	status_t AddFlat(const char* name, const BFlattenable* object, int32 count = 1);
	// count is a hint of how many items the field will hold.
	status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
	                 bool isFixedSize = true, int32 count = 1);

	status_t FindBool(const char* name, bool* value) const;
	status_t FindBool(const char* name, int32 index, bool* value) const;
	status_t FindInt8(const char* name, int8* value) const;
	status_t FindInt8(const char* name, int32 index, int8* value) const;
	status_t FindUInt8(const char* name, uint8* value) const;
	status_t FindUInt8(const char* name, int32 index, uint8* value) const;
	status_t FindInt16(const char* name, int16* value) const;
	status_t FindInt16(const char* name, int32 index, int16* value) const;
	status_t FindUInt16(const char* name, uint16* value) const;
	status_t FindUInt16(const char* name, int32 index, uint16* value) const;
	status_t FindInt32(const char* name, int32* value) const;
	status_t FindInt32(const char* name, int32 index, int32* value) const;
	status_t FindUInt32(const char* name, uint32* value) const;
	status_t FindUInt32(const char* name, int32 index, uint32* value) const;
	status_t FindInt64(const char* name, int64* value) const;
	status_t FindInt64(const char* name, int32 index, int64* value) const;
	status_t FindUInt64(const char* name, uint64* value) const;
	status_t FindUInt64(const char* name, int32 index, uint64* value) const;
	status_t FindFloat(const char* name, float* value) const;
	status_t FindFloat(const char* name, int32 index, float* value) const;
	status_t FindDouble(const char* name, double* value) const;
	status_t FindDouble(const char* name, int32 index, double* value) const;
	// The string stays valid until the field is changed or the message destroyed.
	status_t FindString(const char* name, const char** string) const;
	status_t FindString(const char* name, int32 index, const char** string) const;
	status_t FindString(const char* name, BString* string) const;
	status_t FindString(const char* name, int32 index, BString* string) const;
	status_t FindPoint(const char* name, BPoint* point) const;
	status_t FindPoint(const char* name, int32 index, BPoint* point) const;
	status_t FindRect(const char* name, BRect* rect) const;
	status_t FindRect(const char* name, int32 index, BRect* rect) const;
	status_t FindColor(const char* name, rgb_color* color) const;
	status_t FindColor(const char* name, int32 index, rgb_color* color) const;
	status_t FindPointer(const char* name, void** pointer) const;
	status_t FindPointer(const char* name, int32 index, void** pointer) const;
	status_t FindMessenger(const char* name, BMessenger* messenger) const;
	status_t FindMessenger(const char* name, int32 index, BMessenger* messenger) const;
	status_t FindMessage(const char* name, BMessage* message) const;
	status_t FindMessage(const char* name, int32 index, BMessage* message) const;
	status_t FindFlat(const char* name, BFlattenable* object) const;
	status_t FindFlat(const char* name, int32 index, BFlattenable* object) const;
	// The item's bytes stay valid until the field is changed or the message destroyed.
	// B_ANY_TYPE finds the field whatever its type.
	status_t FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const;
	status_t FindData(const char* name, type_code type, int32 index, const void** data,
	                  ssize_t* numBytes) const;

	status_t ReplaceBool(const char* name, bool value);
	status_t ReplaceBool(const char* name, int32 index, bool value);
	status_t ReplaceInt8(const char* name, int8 value);
	status_t ReplaceInt8(const char* name, int32 index, int8 value);
	status_t ReplaceUInt8(const char* name, uint8 value);
	status_t ReplaceUInt8(const char* name, int32 index, uint8 value);
	status_t ReplaceInt16(const char* name, int16 value);
	status_t ReplaceInt16(const char* name, int32 index, int16 value);
	status_t ReplaceUInt16(const char* name, uint16 value);
	status_t ReplaceUInt16(const char* name, int32 index, uint16 value);
	status_t ReplaceInt32(const char* name, int32 value);
	status_t ReplaceInt32(const char* name, int32 index, int32 value);
	status_t ReplaceUInt32(const char* name, uint32 value);
	status_t ReplaceUInt32(const char* name, int32 index, uint32 value);
	status_t ReplaceInt64(const char* name, int64 value);
	status_t ReplaceInt64(const char* name, int32 index, int64 value);
	status_t ReplaceUInt64(const char* name, uint64 value);
	status_t ReplaceUInt64(const char* name, int32 index, uint64 value);
	status_t ReplaceFloat(const char* name, float value);
	status_t ReplaceFloat(const char* name, int32 index, float value);
	status_t ReplaceDouble(const char* name, double value);
	status_t ReplaceDouble(const char* name, int32 index, double value);
	status_t ReplaceString(const char* name, const char* string);
	status_t ReplaceString(const char* name, int32 index, const char* string);
	status_t ReplaceString(const char* name, const BString& string);
	status_t ReplaceString(const char* name, int32 index, const BString& string);
	status_t ReplacePoint(const char* name, BPoint point);
	status_t ReplacePoint(const char* name, int32 index, BPoint point);
	status_t ReplaceRect(const char* name, BRect rect);
	status_t ReplaceRect(const char* name, int32 index, BRect rect);
	status_t ReplaceColor(const char* name, rgb_color color);
	status_t ReplaceColor(const char* name, int32 index, rgb_color color);
	status_t ReplacePointer(const char* name, const void* pointer);
	status_t ReplacePointer(const char* name, int32 index, const void* pointer);
	status_t ReplaceMessenger(const char* name, BMessenger messenger);
	status_t ReplaceMessenger(const char* name, int32 index, BMessenger messenger);
	status_t ReplaceMessage(const char* name, const BMessage* message);
	status_t ReplaceMessage(const char* name, int32 index, const BMessage* message);
	status_t ReplaceFlat(const char* name, const BFlattenable* object);
	status_t ReplaceFlat(const char* name, int32 index, const BFlattenable* object);
	status_t ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes);
	status_t ReplaceData(const char* name, type_code type, int32 index, const void* data,
	                     ssize_t numBytes);

	bool HasBool(const char* name, int32 index = 0) const;
	bool HasInt8(const char* name, int32 index = 0) const;
	bool HasUInt8(const char* name, int32 index = 0) const;
	bool HasInt16(const char* name, int32 index = 0) const;
	bool HasUInt16(const char* name, int32 index = 0) const;
	bool HasInt32(const char* name, int32 index = 0) const;
	bool HasUInt32(const char* name, int32 index = 0) const;
	bool HasInt64(const char* name, int32 index = 0) const;
	bool HasUInt64(const char* name, int32 index = 0) const;
	bool HasFloat(const char* name, int32 index = 0) const;
	bool HasDouble(const char* name, int32 index = 0) const;
	bool HasString(const char* name, int32 index = 0) const;
	bool HasPoint(const char* name, int32 index = 0) const;
	bool HasRect(const char* name, int32 index = 0) const;
	bool HasColor(const char* name, int32 index = 0) const;
	bool HasPointer(const char* name, int32 index = 0) const;
	bool HasMessenger(const char* name, int32 index = 0) const;
	bool HasMessage(const char* name, int32 index = 0) const;
	// Tested by the object's type code.
	bool HasFlat(const char* name, const BFlattenable* object) const;
	bool HasFlat(const char* name, int32 index, const BFlattenable* object) const;
	bool HasData(const char* name, type_code type, int32 index = 0) const;

private:
	friend class BLooper;
	friend class BPrivate::MessagePrivate;

	struct Field;

	Field* _FindField(const char* name);
	const Field* _FindField(const char* name) const;
	status_t _FindItem(const char* name, type_code type, int32 index, const void** data,
	                   ssize_t* numBytes) const;
	status_t _FindFixed(const char* name, type_code type, int32 index, void* value,
	                    ssize_t size) const;
	status_t _ReplaceItem(const char* name, type_code type, int32 index, const void* data,
	                      ssize_t numBytes);
	status_t _FlattenInto(std::vector<char>* out) const;
	status_t _UnflattenExact(const char* data, size_t size);
	static status_t _CheckNested(const char* data, size_t size, int depth);
	static status_t _Parse(const char* data, size_t size, int depth, uint32* what,
	                       std::vector<std::unique_ptr<Field>>* fields);
	void _CopyDeliveryFrom(const BMessage& other);
	void _ClearDelivery();

	std::vector<std::unique_ptr<Field>> fFields;

	// How the message was delivered; not flattened, not part of the content.
	BMessenger fReplyTo;
	BHandler* fTarget = nullptr;
	int32 fTargetToken = -1;
	bool fPreferredTarget = false;
	bool fDropped = false;
	BPoint fDropPoint;
	BPoint fDropOffset;
	std::unique_ptr<BMessage> fPrevious;
};

#endif // _MESSAGE_H
