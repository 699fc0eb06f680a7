// BMessage's typed Add, Find, Replace and Has calls, built on its raw items.
#include <app/Message.h>

#include <support/Flattenable.h>
#include <support/String.h>

#include <bit>
#include <cstring>
#include <vector>

// Values are stored as the machine holds them; the flattened format fixes little-endian.
static_assert(std::endian::native == std::endian::little,
              "flattened messages store values little-endian");

// The fixed-size types: one item is the value's own bytes.
#define FIXED_TYPE(Name, Type, code)                                                               \
	status_t BMessage::Add##Name(const char* name, Type value)                                     \
	{                                                                                              \
		return AddData(name, code, &value, sizeof(value), true);                                   \
	}                                                                                              \
	status_t BMessage::Find##Name(const char* name, Type* value) const                             \
	{                                                                                              \
		return _FindFixed(name, code, 0, value, sizeof(*value));                                   \
	}                                                                                              \
	status_t BMessage::Find##Name(const char* name, int32 index, Type* value) const                \
	{                                                                                              \
		return _FindFixed(name, code, index, value, sizeof(*value));                               \
	}                                                                                              \
	status_t BMessage::Replace##Name(const char* name, Type value)                                 \
	{                                                                                              \
		return _ReplaceItem(name, code, 0, &value, sizeof(value));                                 \
	}                                                                                              \
	status_t BMessage::Replace##Name(const char* name, int32 index, Type value)                    \
	{                                                                                              \
		return _ReplaceItem(name, code, index, &value, sizeof(value));                             \
	}                                                                                              \
	bool BMessage::Has##Name(const char* name, int32 index) const                                  \
	{                                                                                              \
		return HasData(name, code, index);                                                         \
	}

// Each line here makes six methods: Add, Find and Replace with and without an index, and Has.
// AddInt32, for example, stores 4 bytes under B_INT32_TYPE in a fixed-size field. Nothing is
// converted between types: FindInt32 on a field added by AddUInt32 gives B_BAD_TYPE. The value's
// bytes are copied as they lie in memory, so a type added to this list must be plain data without
// pointers or owned storage.
FIXED_TYPE(Int8, int8, B_INT8_TYPE)
FIXED_TYPE(UInt8, uint8, B_UINT8_TYPE)
FIXED_TYPE(Int16, int16, B_INT16_TYPE)
FIXED_TYPE(UInt16, uint16, B_UINT16_TYPE)
FIXED_TYPE(Int32, int32, B_INT32_TYPE)
FIXED_TYPE(UInt32, uint32, B_UINT32_TYPE)
FIXED_TYPE(Int64, int64, B_INT64_TYPE)
FIXED_TYPE(UInt64, uint64, B_UINT64_TYPE)
FIXED_TYPE(Float, float, B_FLOAT_TYPE)
FIXED_TYPE(Double, double, B_DOUBLE_TYPE)
FIXED_TYPE(Point, BPoint, B_POINT_TYPE)
FIXED_TYPE(Rect, BRect, B_RECT_TYPE)
FIXED_TYPE(Color, rgb_color, B_RGB_COLOR_TYPE)

#undef FIXED_TYPE

// The calls without an index use the first item; Has tests for an item of the type.
#define FIRST_ITEM_CALLS(Name, FindType, ReplaceType)                                              \
	status_t BMessage::Find##Name(const char* name, FindType value) const                          \
	{                                                                                              \
		return Find##Name(name, 0, value);                                                         \
	}                                                                                              \
	status_t BMessage::Replace##Name(const char* name, ReplaceType value)                          \
	{                                                                                              \
		return Replace##Name(name, 0, value);                                                      \
	}
#define HAS_CALL(Name, code)                                                                       \
	bool BMessage::Has##Name(const char* name, int32 index) const                                  \
	{                                                                                              \
		return HasData(name, code, index);                                                         \
	}

FIRST_ITEM_CALLS(Bool, bool*, bool)
FIRST_ITEM_CALLS(Pointer, void**, const void*)
FIRST_ITEM_CALLS(String, const char**, const char*)
FIRST_ITEM_CALLS(String, BString*, const BString&)
FIRST_ITEM_CALLS(Message, BMessage*, const BMessage*)
FIRST_ITEM_CALLS(Messenger, BMessenger*, BMessenger)
FIRST_ITEM_CALLS(Flat, BFlattenable*, const BFlattenable*)
HAS_CALL(Bool, B_BOOL_TYPE)
HAS_CALL(Pointer, B_POINTER_TYPE)
HAS_CALL(String, B_STRING_TYPE)
HAS_CALL(Message, B_MESSAGE_TYPE)
HAS_CALL(Messenger, B_MESSENGER_TYPE)

#undef FIRST_ITEM_CALLS
#undef HAS_CALL

static_assert(sizeof(BPoint) == 8 && sizeof(BRect) == 16, "points and rects are stored whole");

// A bool is one byte, 0 or 1, so that its stored form does not depend on the compiler's.
status_t
BMessage::AddBool(const char* name, bool value)
{
	uint8 byte = value ? 1 : 0;
	return AddData(name, B_BOOL_TYPE, &byte, 1, true);
}

// The null test has to be made here, because _FindFixed is given the address of the local byte and
// would not notice a null value.
status_t
BMessage::FindBool(const char* name, int32 index, bool* value) const
{
	if (value == nullptr)
		return B_BAD_VALUE;
	uint8 byte;
	status_t status = _FindFixed(name, B_BOOL_TYPE, index, &byte, 1);
	// A nonzero byte reads as true, so a 2 stored through AddData under B_BOOL_TYPE counts as true
	// as well. On failure the byte was never set and must not be read.
	if (status == B_OK)
		*value = byte != 0;
	return status;
}

status_t
BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
	uint8 byte = value ? 1 : 0;
	return _ReplaceItem(name, B_BOOL_TYPE, index, &byte, 1);
}

// A pointer is only meaningful inside this process; it is stored as a 64-bit value.
status_t
BMessage::AddPointer(const char* name, const void* pointer)
{
	// Going through uintptr_t to uint64 makes the item 8 bytes wide whatever the size of a
	// pointer. Only the address is kept: the message does not own the object, and the caller must
	// keep it alive for as long as somebody may look it up. A null pointer is stored as 0 and is a
	// valid item.
	uint64 value = reinterpret_cast<uintptr_t>(pointer);
	return AddData(name, B_POINTER_TYPE, &value, sizeof(value), true);
}

status_t
BMessage::FindPointer(const char* name, int32 index, void** pointer) const
{
	if (pointer == nullptr)
		return B_BAD_VALUE;
	uint64 value;
	status_t status = _FindFixed(name, B_POINTER_TYPE, index, &value, sizeof(value));
	// The output is set only on success, so a caller can tell a stored null from a missing item by
	// the status.
	if (status == B_OK)
		*pointer = reinterpret_cast<void*>(uintptr_t(value));
	return status;
}

status_t
BMessage::ReplacePointer(const char* name, int32 index, const void* pointer)
{
	uint64 value = reinterpret_cast<uintptr_t>(pointer);
	return _ReplaceItem(name, B_POINTER_TYPE, index, &value, sizeof(value));
}

// A string item holds its bytes and the terminating zero.
status_t
BMessage::AddString(const char* name, const char* string)
{
	// strlen must not see a null pointer, so this check comes before the size is worked out.
	if (string == nullptr)
		return B_BAD_VALUE;
	// The extra byte is the terminator: "abc" takes 4 bytes and an empty string takes 1. The field
	// is not of fixed size, so strings of different lengths can share it.
	return AddData(name, B_STRING_TYPE, string, ssize_t(strlen(string) + 1), false);
}

status_t
BMessage::AddString(const char* name, const BString& string)
{
	// Length leaves out the terminator that String ends with, hence the added 1, which matches the
	// form stored by the other overload.
	return AddData(name, B_STRING_TYPE, string.String(), string.Length() + 1, false);
}

// Lends a pointer to the text inside the message instead of copying it. It ends with the item, so
// a caller that replaces or removes the string, or deletes the message, must copy the text first.
status_t
BMessage::FindString(const char* name, int32 index, const char** string) const
{
	if (string == nullptr)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = _FindItem(name, B_STRING_TYPE, index, &data, &size);
	if (status != B_OK)
		return status;
	// Raw data under the string type need not end in a zero; reading it would overrun.
	if (size == 0 || static_cast<const char*>(data)[size - 1] != '\0')
		return B_BAD_DATA;
	*string = static_cast<const char*>(data);
	return B_OK;
}

status_t
BMessage::FindString(const char* name, int32 index, BString* string) const
{
	if (string == nullptr)
		return B_BAD_VALUE;
	const char* text;
	// Going through the pointer overload means the terminator has been checked before SetTo reads
	// the text. On failure the caller's string stays unchanged.
	status_t status = FindString(name, index, &text);
	if (status == B_OK)
		string->SetTo(text);
	return status;
}

status_t
BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
	if (string == nullptr)
		return B_BAD_VALUE;
	// The new text may be longer or shorter than the old one, as string fields added by AddString
	// are not of fixed size.
	return _ReplaceItem(name, B_STRING_TYPE, index, string, ssize_t(strlen(string) + 1));
}

status_t
BMessage::ReplaceString(const char* name, int32 index, const BString& string)
{
	return _ReplaceItem(name, B_STRING_TYPE, index, string.String(), string.Length() + 1);
}

// A nested message is stored flattened; Find rebuilds it.
status_t
BMessage::AddMessage(const char* name, const BMessage* message)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	// The message is flattened into a separate buffer before this one changes, so the item is a
	// snapshot: later changes to the nested message do not reach it, and a message can even be
	// added to itself.
	std::vector<char> flat;
	status_t status = message->_FlattenInto(&flat);
	if (status != B_OK)
		return status;
	// AddData copies the bytes, so the local buffer may go away on return. It also checks them as
	// a nested message and against the size limit, and either test can still refuse the item.
	return AddData(name, B_MESSAGE_TYPE, flat.data(), ssize_t(flat.size()), false);
}

status_t
BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = _FindItem(name, B_MESSAGE_TYPE, index, &data, &size);
	if (status != B_OK)
		return status;
	// The caller's message is rebuilt from the stored bytes, so changing it does not change the
	// item. To store a change, pass it back through ReplaceMessage.
	return message->Unflatten(static_cast<const char*>(data), size);
}

status_t
BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	// Flattening comes first, so if it fails the old item is still in place.
	std::vector<char> flat;
	status_t status = message->_FlattenInto(&flat);
	if (status != B_OK)
		return status;
	return _ReplaceItem(name, B_MESSAGE_TYPE, index, flat.data(), ssize_t(flat.size()));
}

// A flattenable object is stored under its own type code, as it flattens itself.
static status_t
FlattenObject(const BFlattenable* object, std::vector<char>* flat)
{
	if (object == nullptr)
		return B_BAD_VALUE;
	// The size doubles as an error report: a negative value is a status code and goes back to the
	// caller. Resizing the buffer with it would ask for a huge amount of memory.
	ssize_t size = object->FlattenedSize();
	if (size < 0)
		return status_t(size);
	flat->resize(size_t(size));
	return object->Flatten(flat->data(), size);
}

status_t
BMessage::AddFlat(const char* name, const BFlattenable* object, int32 count)
{
	std::vector<char> flat;
	// FlattenObject also refuses a null object, so this must succeed before object is used for its
	// type code below.
	status_t status = FlattenObject(object, &flat);
	if (status != B_OK)
		return status;
	// One call stores one object as one item; count is passed on only as the hint for later items.
	// The object's IsFixedSize matters just for the call that creates the field.
	return AddData(name, object->TypeCode(), flat.data(), ssize_t(flat.size()),
	               object->IsFixedSize(), count);
}

status_t
BMessage::FindFlat(const char* name, int32 index, BFlattenable* object) const
{
	if (object == nullptr || name == nullptr)
		return B_BAD_VALUE;
	type_code type;
	// The object may accept more than one type code, so the field is asked for its type first and
	// the object then decides whether it can read it.
	status_t status = GetInfo(name, &type);
	if (status != B_OK)
		return status;
	if (!object->AllowsTypeCode(type))
		return B_BAD_TYPE;
	const void* data;
	ssize_t size;
	// The type comes from the field itself, so it cannot mismatch here; what can still fail is the
	// index.
	status = _FindItem(name, type, index, &data, &size);
	if (status != B_OK)
		return status;
	return object->Unflatten(type, data, size);
}

status_t
BMessage::ReplaceFlat(const char* name, int32 index, const BFlattenable* object)
{
	std::vector<char> flat;
	status_t status = FlattenObject(object, &flat);
	if (status != B_OK)
		return status;
	// The object's own type code must equal the field's, which is stricter than FindFlat, where
	// AllowsTypeCode decides.
	return _ReplaceItem(name, object->TypeCode(), index, flat.data(), ssize_t(flat.size()));
}

bool
BMessage::HasFlat(const char* name, const BFlattenable* object) const
{
	return HasFlat(name, 0, object);
}

bool
BMessage::HasFlat(const char* name, int32 index, const BFlattenable* object) const
{
	if (object == nullptr)
		return false;
	// Tests for the object's own type code and does not ask AllowsTypeCode, as FindFlat does.
	return HasData(name, object->TypeCode(), index);
}

// A messenger is only meaningful inside this process: its looper and handler tokens.
status_t
BMessage::AddMessenger(const char* name, BMessenger messenger)
{
	// The item is three int32 values, 12 bytes: looper token, handler token, and the preferred
	// flag as 0 or 1. FindMessenger and ReplaceMessenger rely on this same order, so the three
	// methods must change together.
	int32 tokens[3] = {messenger.fLooperToken, messenger.fHandlerToken, messenger.fPreferred};
	return AddData(name, B_MESSENGER_TYPE, tokens, sizeof(tokens), true);
}

status_t
BMessage::FindMessenger(const char* name, int32 index, BMessenger* messenger) const
{
	if (messenger == nullptr)
		return B_BAD_VALUE;
	int32 tokens[3];
	status_t status = _FindFixed(name, B_MESSENGER_TYPE, index, tokens, sizeof(tokens));
	if (status != B_OK)
		return status;
	// The messenger is written only after all three values were read, so a failed lookup never
	// leaves it half changed.
	messenger->fLooperToken = tokens[0];
	messenger->fHandlerToken = tokens[1];
	messenger->fPreferred = tokens[2] != 0;
	return B_OK;
}

status_t
BMessage::ReplaceMessenger(const char* name, int32 index, BMessenger messenger)
{
	int32 tokens[3] = {messenger.fLooperToken, messenger.fHandlerToken, messenger.fPreferred};
	return _ReplaceItem(name, B_MESSENGER_TYPE, index, tokens, sizeof(tokens));
}
