// BMessage's fields and items: lookup, adding, finding, replacing, removing, and delivery.
#include <app/Message.h>

#include <app/private/MessageField.h>

#include <app/Handler.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// Keeps a message's data as a list of named fields, each with one type code and one or more items
// held as byte vectors. Adding, replacing and finding by name go through _FindField first, then
// check type, index and size before touching an item; the typed calls build on _FindItem,
// _FindFixed, _ReplaceItem and AddData. Two rules hold the list together: a name occurs once, and
// a field has at least one item. SendReply uses the stored return address to send an answer that
// carries a copy of this message.
BMessage::Field*
BMessage::_FindField(const char* name)
{
	if (name == nullptr)
		return nullptr;
	// Fields are scanned in the order they were added. The first match is the only one, because
	// AddData and Rename refuse to make a second field of the same name. Each Field is its own
	// allocation, so the returned pointer survives the adding of other fields, but not the removal
	// of its own.
	for (auto& field : fFields) {
		if (field->name == name)
			return field.get();
	}
	return nullptr;
}

const BMessage::Field*
BMessage::_FindField(const char* name) const
{
	// Casting const away is sound because the other overload changes nothing, and the result
	// becomes const again on return.
	return const_cast<BMessage*>(this)->_FindField(name);
}

status_t
BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
	return GetInfo(name, typeFound, countFound, nullptr);
}

status_t
BMessage::GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const
{
	return GetInfo(name, typeFound, nullptr, fixedSize);
}

status_t
BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound, bool* fixedSize) const
{
	if (name == nullptr)
		return B_BAD_VALUE;
	const Field* field = _FindField(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (typeFound != nullptr)
		*typeFound = field->type;
	if (countFound != nullptr)
		*countFound = int32(field->items.size());
	if (fixedSize != nullptr)
		*fixedSize = field->fixedSize;
	return B_OK;
}

// Walks the fields by position among those of the given type; B_ANY_TYPE counts them all. The name
// handed out points into the field, so it is good only until that field is renamed or removed.
status_t
BMessage::GetInfo(type_code type, int32 index, const char** nameFound, type_code* typeFound,
                  int32* countFound) const
{
	if (index < 0)
		return B_BAD_INDEX;
	int32 seen = 0;
	for (const auto& field : fFields) {
		if (type != B_ANY_TYPE && field->type != type)
			continue;
		// seen counts matching fields only. With fields int32, string, int32 and a request for
		// int32 at index 1, the first field raises seen from 0 to 1, the string is skipped, and
		// the third field matches. Index 2 would leave the loop with seen at 2 and give
		// B_BAD_INDEX.
		if (seen++ != index)
			continue;
		if (nameFound != nullptr)
			*nameFound = field->name.c_str();
		if (typeFound != nullptr)
			*typeFound = field->type;
		if (countFound != nullptr)
			*countFound = int32(field->items.size());
		return B_OK;
	}
	// The index is past the fields of that type, or there are none at all.
	return seen == 0 ? B_BAD_TYPE : B_BAD_INDEX;
}

status_t
BMessage::GetInfo(type_code type, int32 index, char** nameFound, type_code* typeFound,
                  int32* countFound) const
{
	const char* name = nullptr;
	status_t status = GetInfo(type, index, &name, typeFound, countFound);
	// The name still belongs to the message even though the pointer is not const, so the caller
	// must neither free nor write it.
	if (status == B_OK && nameFound != nullptr)
		*nameFound = const_cast<char*>(name);
	return status;
}

int32
BMessage::CountNames(type_code type) const
{
	int32 count = 0;
	for (const auto& field : fFields) {
		if (type == B_ANY_TYPE || field->type == type)
			count++;
	}
	return count;
}

bool
BMessage::IsEmpty() const
{
	return fFields.empty();
}

// A reply is known by the earlier message it holds, which SendReply attaches.
bool
BMessage::IsReply() const
{
	return fPrevious != nullptr;
}

status_t
BMessage::Rename(const char* oldName, const char* newName)
{
	if (oldName == nullptr || newName == nullptr || newName[0] == '\0')
		return B_BAD_VALUE;
	Field* field = _FindField(oldName);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	// This test must come before the next one: a field renamed to its own name would otherwise be
	// found as a clash and give B_BAD_VALUE.
	if (strcmp(oldName, newName) == 0)
		return B_OK;
	if (_FindField(newName) != nullptr)
		return B_BAD_VALUE;
	// The field keeps its place in the list, so lookups by index still find it at the same
	// position.
	field->name = newName;
	return B_OK;
}

status_t
BMessage::RemoveName(const char* name)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	for (auto it = fFields.begin(); it != fFields.end(); ++it) {
		if ((*it)->name == name) {
			// Erasing invalidates the iterator, so the method returns at once instead of going on
			// with the loop.
			fFields.erase(it);
			return B_OK;
		}
	}
	return B_NAME_NOT_FOUND;
}

status_t
BMessage::RemoveData(const char* name, int32 index)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	Field* field = _FindField(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (index < 0 || size_t(index) >= field->items.size())
		return B_BAD_INDEX;
	// Later items move down by one: after removing index 0 of three, the old item 1 is item 0. A
	// caller that removes several by index should go from the highest down.
	field->items.erase(field->items.begin() + index);
	// A field never stands empty: with its last item it goes too.
	if (field->items.empty())
		RemoveName(name);
	return B_OK;
}

status_t
BMessage::MakeEmpty()
{
	// Only the fields go; the what-code, the reply address and the previous message stay as they
	// are.
	fFields.clear();
	return B_OK;
}

// Adds one item per call, creating the field on the first. isFixedSize counts only at that moment,
// and count is just a hint for how many items may follow. All checks come before the field is
// created, so a refused call leaves the message unchanged.
status_t
BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                  bool isFixedSize, int32 count)
{
	if (name == nullptr || name[0] == '\0' || numBytes < 0 || (data == nullptr && numBytes > 0))
		return B_BAD_VALUE;
	// B_ANY_TYPE is the wildcard of the lookups, so it cannot be the type of a stored field.
	if (type == B_ANY_TYPE)
		return B_BAD_TYPE;
	if (size_t(numBytes) > MAX_MESSAGE_SIZE)
		return B_NO_MEMORY;

	Field* field = _FindField(name);
	if (field != nullptr) {
		if (field->type != type)
			return B_BAD_TYPE;
		// The first item sets the size for the whole field: if it has 4 bytes, an item of 8 is
		// refused. Calling front() relies on fields never being empty.
		if (field->fixedSize && size_t(numBytes) != field->items.front().size())
			return B_BAD_VALUE;
	} else if (isFixedSize && numBytes == 0)
		return B_BAD_VALUE;

	// Only whole, sound messages are stored as messages, so that flattening stays readable.
	const char* bytes = static_cast<const char*>(data);
	if (type == B_MESSAGE_TYPE && _CheckNested(bytes, size_t(numBytes), 0) != B_OK)
		return B_BAD_VALUE;

	if (field == nullptr) {
		auto newField = std::make_unique<Field>();
		newField->name = name;
		newField->type = type;
		newField->fixedSize = isFixedSize;
		// The hint is capped, so a count of 1000000 reserves room for 4096 items and the vector
		// grows from there as needed.
		if (count > 1)
			newField->items.reserve(size_t(std::min<int32>(count, 4096)));
		// The raw pointer is taken before the move; moving the unique_ptr changes the owner, not
		// the address.
		field = newField.get();
		fFields.push_back(std::move(newField));
	}
	field->items.emplace_back(bytes, bytes + numBytes);
	return B_OK;
}

// The shared lookup behind the Find and Has calls. A wrong type is reported before a wrong index.
// The pointer handed out leads into the message's own storage, so it ends when the item is
// replaced or removed. Either output may be null, which turns the call into a plain test.
status_t
BMessage::_FindItem(const char* name, type_code type, int32 index, const void** data,
                    ssize_t* numBytes) const
{
	if (name == nullptr)
		return B_BAD_VALUE;
	const Field* field = _FindField(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (type != B_ANY_TYPE && field->type != type)
		return B_BAD_TYPE;
	if (index < 0 || size_t(index) >= field->items.size())
		return B_BAD_INDEX;
	const std::vector<char>& item = field->items[size_t(index)];
	if (data != nullptr)
		*data = item.data();
	if (numBytes != nullptr)
		*numBytes = ssize_t(item.size());
	return B_OK;
}

status_t
BMessage::FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const
{
	return FindData(name, type, 0, data, numBytes);
}

status_t
BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
                   ssize_t* numBytes) const
{
	if (data == nullptr || numBytes == nullptr)
		return B_BAD_VALUE;
	return _FindItem(name, type, index, data, numBytes);
}

status_t
BMessage::_FindFixed(const char* name, type_code type, int32 index, void* value, ssize_t size) const
{
	if (value == nullptr)
		return B_BAD_VALUE;
	const void* data;
	ssize_t numBytes;
	status_t status = _FindItem(name, type, index, &data, &numBytes);
	if (status != B_OK)
		return status;
	// Raw data added under a typed code may have another size; it is not that type's value.
	if (numBytes != size)
		return B_BAD_DATA;
	// The value is written only here, after the size matched, so a failed call leaves the caller's
	// variable as it was.
	memcpy(value, data, size_t(size));
	return B_OK;
}

status_t
BMessage::ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
	return ReplaceData(name, type, 0, data, numBytes);
}

status_t
BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
                      ssize_t numBytes)
{
	return _ReplaceItem(name, type, index, data, numBytes);
}

// Overwrites an existing item and never creates a field or an item. An item of a fixed-size field
// must keep its size, even when it is the only one; in other fields the new item may be longer or
// shorter.
status_t
BMessage::_ReplaceItem(const char* name, type_code type, int32 index, const void* data,
                       ssize_t numBytes)
{
	if (name == nullptr || numBytes < 0 || (data == nullptr && numBytes > 0))
		return B_BAD_VALUE;
	if (type == B_ANY_TYPE)
		return B_BAD_TYPE;
	Field* field = _FindField(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (field->type != type)
		return B_BAD_TYPE;
	if (index < 0 || size_t(index) >= field->items.size())
		return B_BAD_INDEX;
	if (field->fixedSize && size_t(numBytes) != field->items.front().size())
		return B_BAD_VALUE;
	const char* bytes = static_cast<const char*>(data);
	if (type == B_MESSAGE_TYPE && _CheckNested(bytes, size_t(numBytes), 0) != B_OK)
		return B_BAD_VALUE;
	field->items[size_t(index)].assign(bytes, bytes + numBytes);
	return B_OK;
}

bool
BMessage::HasData(const char* name, type_code type, int32 index) const
{
	return _FindItem(name, type, index, nullptr, nullptr) == B_OK;
}

void
BMessage::PrintToStream() const
{
	// Turns a four-byte code into text, highest byte first, with a dot for what cannot be printed:
	// 0x41420001 becomes "AB..".
	auto code = [](uint32 value) {
		std::string text;
		for (int shift = 24; shift >= 0; shift -= 8) {
			char c = char((value >> shift) & 0xff);
			text += (c >= 0x20 && c < 0x7f) ? c : '.';
		}
		return text;
	};
	printf("BMessage('%s') {\n", code(what).c_str());
	for (const auto& field : fFields) {
		printf("\t%s, type '%s', %zu item%s\n", field->name.c_str(), code(field->type).c_str(),
		       field->items.size(), field->items.size() == 1 ? "" : "s");
		for (size_t index = 0; index < field->items.size(); index++) {
			const std::vector<char>& item = field->items[index];
			printf("\t\t[%zu] ", index);
			// %s reads up to a zero byte, so only an item that ends in one is printed as text;
			// others fall through to the hex dump.
			if (field->type == B_STRING_TYPE && !item.empty() && item.back() == '\0')
				printf("\"%s\"\n", item.data());
			else if (field->type == B_INT32_TYPE && item.size() == 4) {
				int32 value;
				memcpy(&value, item.data(), sizeof(value));
				printf("%d\n", value);
			} else {
				// The dump stops after 32 bytes: an item of 40 shows 64 hex digits, then "... (40
				// bytes)". The uint8 cast keeps a byte such as 0xff from being sign-extended to
				// ffffffff where char is signed.
				for (size_t byte = 0; byte < item.size() && byte < 32; byte++)
					printf("%02x", uint8(item[byte]));
				printf(item.size() > 32 ? "... (%zu bytes)\n" : " (%zu bytes)\n", item.size());
			}
		}
	}
	printf("}\n");
}

bool
BMessage::WasDropped() const
{
	return fDropped;
}

BPoint
BMessage::DropPoint(BPoint* offset) const
{
	if (offset != nullptr)
		*offset = fDropOffset;
	return fDropPoint;
}

bool
BMessage::IsSourceWaiting() const
{
	return false;
}

BMessenger
BMessage::ReturnAddress() const
{
	return fReplyTo;
}

const BMessage*
BMessage::Previous() const
{
	return fPrevious.get();
}

status_t
BMessage::SendReply(BMessage* reply, BHandler* replyTo)
{
	if (reply == nullptr)
		return B_BAD_VALUE;
	if (!fReplyTo.IsValid())
		return B_BAD_PORT_ID;
	// Works on a copy, so the caller's reply does not gain a previous message.
	BMessage answer(*reply);
	// The original travels with the reply without its own history, so chains stay short.
	answer.fPrevious = std::make_unique<BMessage>(*this);
	// If B answered A and C now answers B, then C carries B but not A. Only the copy loses its
	// history; this message keeps its own.
	answer.fPrevious->fPrevious.reset();
	BMessenger replyMessenger;
	if (replyTo != nullptr)
		replyMessenger = BMessenger(replyTo);
	return fReplyTo.SendMessage(&answer, replyMessenger);
}

status_t
BMessage::SendReply(uint32 command, BHandler* replyTo)
{
	BMessage reply(command);
	return SendReply(&reply, replyTo);
}
