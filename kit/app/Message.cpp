// BMessage: construction, copying, and the flattened format.
//
// The flattened format. All integers are unsigned 32-bit little-endian; there is no padding.
//
//   message  := magic 'QMF1' (the bytes 'Q' 'M' 'F' '1'), totalSize, what, fieldCount,
//               field * fieldCount
//   field    := type, flags, nameSize, name, itemCount, items
//   flags    := bit 0 set: all items have one size (fixed); no other bit may be set
//   name     := nameSize bytes, the last one the only zero byte; nameSize >= 2
//   items    := fixed:    itemSize, then itemCount * itemSize bytes (itemSize >= 1)
//               variable: itemCount * (itemSize, itemSize bytes)
//
// An item's bytes are its value as the machine holds it, which is little-endian on every
// machine the kit builds for (checked where the typed values are stored).
// totalSize counts every byte of the message, header included. itemCount is at least 1.
// Field names are unique within a message and fields are written in the order they were
// added, so a message that was read back writes the same bytes again. An item of
// B_MESSAGE_TYPE holds one whole flattened message, exactly totalSize bytes long; these are
// checked when read, down to a bounded nesting depth. Reading never trusts a size or count
// before checking it against the bytes that remain, so corrupt input is refused with
// B_BAD_DATA and costs no more memory than its own length.
#include <app/Message.h>

#include <app/private/MessageField.h>

#include <support/DataIO.h>
#include <support/Flattenable.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>

namespace {

const char FORMAT_MAGIC[4] = {'Q', 'M', 'F', '1'};
const size_t HEADER_SIZE = 16;
const uint32 FLAG_FIXED_SIZE = 0x1;
// Deep enough for any real nesting, shallow enough for the checking recursion's stack.
const int MAX_NESTING_DEPTH = 64;
// Stream reads grow the buffer this much at a time, so that a lying size costs no memory
// the stream does not really deliver.
const size_t STREAM_CHUNK = 64 * 1024;

// Writes into a buffer already sized for the whole message.
class Writer
{
public:
	explicit Writer(char* data) : fCursor(data) {}

	void PutUInt32(uint32 value)
	{
		char bytes[4] = {char(value & 0xff), char((value >> 8) & 0xff), char((value >> 16) & 0xff),
		                 char((value >> 24) & 0xff)};
		PutBytes(bytes, 4);
	}

	void PutBytes(const char* bytes, size_t count)
	{
		if (count > 0)
			memcpy(fCursor, bytes, count);
		fCursor += count;
	}

private:
	char* fCursor;
};

uint32
GetUInt32(const char* data)
{
	const uint8* bytes = reinterpret_cast<const uint8*>(data);
	return uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 |
	       uint32(bytes[3]) << 24;
}

// Walks the bytes of one message, refusing anything that does not fit.
class Reader
{
public:
	Reader(const char* data, size_t size) : fData(data), fSize(size) {}

	bool ReadUInt32(uint32* value)
	{
		if (fSize - fPosition < 4)
			return false;
		*value = GetUInt32(fData + fPosition);
		fPosition += 4;
		return true;
	}

	bool ReadBytes(size_t count, const char** bytes)
	{
		if (fSize - fPosition < count)
			return false;
		*bytes = fData + fPosition;
		fPosition += count;
		return true;
	}

	size_t Remaining() const { return fSize - fPosition; }

private:
	const char* fData;
	size_t fSize;
	size_t fPosition = 0;
};

// The size a header announces, when the header is sound and the size fits in available.
status_t
CheckHeader(const char* data, size_t available, size_t* totalSize)
{
	if (available < HEADER_SIZE)
		return B_BAD_DATA;
	if (memcmp(data, FORMAT_MAGIC, 4) != 0)
		return B_BAD_DATA;
	size_t size = GetUInt32(data + 4);
	if (size < HEADER_SIZE || size > MAX_MESSAGE_SIZE || size > available)
		return B_BAD_DATA;
	*totalSize = size;
	return B_OK;
}

} // namespace

// Checks that an item of B_MESSAGE_TYPE is exactly one sound message.
status_t
BMessage::_CheckNested(const char* data, size_t size, int depth)
{
	if (depth >= MAX_NESTING_DEPTH)
		return B_BAD_DATA;
	size_t totalSize;
	if (CheckHeader(data, size, &totalSize) != B_OK || totalSize != size)
		return B_BAD_DATA;
	uint32 what;
	return _Parse(data, size, depth + 1, &what, nullptr);
}

// Parses exactly size bytes into fields (only checks them when fields is null); depth
// counts the messages around this one.
status_t
BMessage::_Parse(const char* data, size_t size, int depth, uint32* what,
                 std::vector<std::unique_ptr<Field>>* fields)
{
	Reader reader(data, size);
	const char* magic;
	uint32 totalSize, fieldCount;
	if (!reader.ReadBytes(4, &magic) || !reader.ReadUInt32(&totalSize) ||
	    !reader.ReadUInt32(what) || !reader.ReadUInt32(&fieldCount) || totalSize != size)
		return B_BAD_DATA;
	// Every field takes at least 20 bytes, which bounds what a count may claim.
	if (fieldCount > reader.Remaining() / 20)
		return B_BAD_DATA;

	std::unordered_set<std::string_view> names;
	for (uint32 fieldIndex = 0; fieldIndex < fieldCount; fieldIndex++) {
		uint32 type, flags, nameSize, itemCount;
		const char* name;
		if (!reader.ReadUInt32(&type) || !reader.ReadUInt32(&flags) ||
		    !reader.ReadUInt32(&nameSize) || nameSize < 2 || !reader.ReadBytes(nameSize, &name) ||
		    !reader.ReadUInt32(&itemCount))
			return B_BAD_DATA;
		if ((flags & ~FLAG_FIXED_SIZE) != 0 || type == B_ANY_TYPE || itemCount == 0)
			return B_BAD_DATA;
		if (memchr(name, '\0', nameSize) != name + nameSize - 1)
			return B_BAD_DATA;
		if (!names.insert(std::string_view(name, nameSize - 1)).second)
			return B_BAD_DATA;

		bool fixedSize = (flags & FLAG_FIXED_SIZE) != 0;
		uint32 fixedItemSize = 0;
		if (fixedSize) {
			if (!reader.ReadUInt32(&fixedItemSize) || fixedItemSize == 0 ||
			    uint64(fixedItemSize) * itemCount > reader.Remaining())
				return B_BAD_DATA;
		} else if (itemCount > reader.Remaining() / 4)
			return B_BAD_DATA;

		std::unique_ptr<Field> field;
		if (fields != nullptr) {
			field = std::make_unique<Field>();
			field->name.assign(name, nameSize - 1);
			field->type = type;
			field->fixedSize = fixedSize;
			field->items.reserve(itemCount);
		}
		for (uint32 itemIndex = 0; itemIndex < itemCount; itemIndex++) {
			uint32 itemSize = fixedItemSize;
			const char* bytes;
			if ((!fixedSize && !reader.ReadUInt32(&itemSize)) ||
			    !reader.ReadBytes(itemSize, &bytes))
				return B_BAD_DATA;
			if (type == B_MESSAGE_TYPE && _CheckNested(bytes, itemSize, depth) != B_OK)
				return B_BAD_DATA;
			if (field)
				field->items.emplace_back(bytes, bytes + itemSize);
		}
		if (field)
			fields->push_back(std::move(field));
	}
	return reader.Remaining() == 0 ? B_OK : B_BAD_DATA;
}

BMessage::BMessage() : what(0)
{
}

BMessage::BMessage(uint32 what) : what(what)
{
}

BMessage::BMessage(const BMessage& other) : what(0)
{
	*this = other;
}

BMessage::~BMessage() = default;

BMessage&
BMessage::operator=(const BMessage& other)
{
	if (this == &other)
		return *this;
	what = other.what;
	fFields.clear();
	fFields.reserve(other.fFields.size());
	for (const auto& field : other.fFields)
		fFields.push_back(std::make_unique<Field>(*field));
	_CopyDeliveryFrom(other);
	return *this;
}

void
BMessage::_CopyDeliveryFrom(const BMessage& other)
{
	fReplyTo = other.fReplyTo;
	fTarget = nullptr;
	fTargetToken = -1;
	fPreferredTarget = false;
	fDropped = other.fDropped;
	fDropPoint = other.fDropPoint;
	fDropOffset = other.fDropOffset;
	fPrevious.reset(other.fPrevious ? new BMessage(*other.fPrevious) : nullptr);
}

void
BMessage::_ClearDelivery()
{
	fReplyTo = BMessenger();
	fTarget = nullptr;
	fTargetToken = -1;
	fPreferredTarget = false;
	fDropped = false;
	fDropPoint = BPoint();
	fDropOffset = BPoint();
	fPrevious.reset();
}

ssize_t
BMessage::FlattenedSize() const
{
	size_t size = HEADER_SIZE;
	for (const auto& field : fFields) {
		size += 16 + field->name.size() + 1;
		if (field->fixedSize)
			size += 4 + field->items.size() * field->items.front().size();
		else {
			for (const auto& item : field->items)
				size += 4 + item.size();
		}
	}
	return size > MAX_MESSAGE_SIZE ? ssize_t(B_NO_MEMORY) : ssize_t(size);
}

status_t
BMessage::_FlattenInto(std::vector<char>* out) const
{
	ssize_t size = FlattenedSize();
	if (size < 0)
		return status_t(size);
	out->resize(size_t(size));
	Writer writer(out->data());
	writer.PutBytes(FORMAT_MAGIC, 4);
	writer.PutUInt32(uint32(size));
	writer.PutUInt32(what);
	writer.PutUInt32(uint32(fFields.size()));
	for (const auto& field : fFields) {
		writer.PutUInt32(field->type);
		writer.PutUInt32(field->fixedSize ? FLAG_FIXED_SIZE : 0);
		writer.PutUInt32(uint32(field->name.size() + 1));
		writer.PutBytes(field->name.c_str(), field->name.size() + 1);
		writer.PutUInt32(uint32(field->items.size()));
		if (field->fixedSize)
			writer.PutUInt32(uint32(field->items.front().size()));
		for (const auto& item : field->items) {
			if (!field->fixedSize)
				writer.PutUInt32(uint32(item.size()));
			writer.PutBytes(item.data(), item.size());
		}
	}
	return B_OK;
}

status_t
BMessage::Flatten(char* buffer, ssize_t size) const
{
	if (buffer == nullptr)
		return B_BAD_VALUE;
	std::vector<char> flat;
	status_t status = _FlattenInto(&flat);
	if (status != B_OK)
		return status;
	if (size < 0 || size_t(size) < flat.size())
		return B_BAD_VALUE;
	memcpy(buffer, flat.data(), flat.size());
	return B_OK;
}

status_t
BMessage::Flatten(BDataIO* stream, ssize_t* size) const
{
	if (stream == nullptr)
		return B_BAD_VALUE;
	std::vector<char> flat;
	status_t status = _FlattenInto(&flat);
	if (status != B_OK)
		return status;
	size_t written = 0;
	while (written < flat.size()) {
		ssize_t result = stream->Write(flat.data() + written, flat.size() - written);
		if (result < 0)
			return status_t(result);
		if (result == 0)
			return B_IO_ERROR;
		written += size_t(result);
	}
	if (size != nullptr)
		*size = ssize_t(flat.size());
	return B_OK;
}

status_t
BMessage::_UnflattenExact(const char* data, size_t size)
{
	uint32 newWhat;
	std::vector<std::unique_ptr<Field>> fields;
	status_t status = _Parse(data, size, 0, &newWhat, &fields);
	if (status != B_OK)
		return status;
	what = newWhat;
	fFields = std::move(fields);
	_ClearDelivery();
	return B_OK;
}

status_t
BMessage::Unflatten(const char* flatBuffer)
{
	if (flatBuffer == nullptr)
		return B_BAD_VALUE;
	// Without a size the caller vouches that the buffer holds the whole message: only its
	// header is read before its own size is known.
	size_t totalSize;
	status_t status = CheckHeader(flatBuffer, MAX_MESSAGE_SIZE, &totalSize);
	if (status != B_OK)
		return status;
	return _UnflattenExact(flatBuffer, totalSize);
}

status_t
BMessage::Unflatten(const char* flatBuffer, ssize_t size)
{
	if (flatBuffer == nullptr || size < 0)
		return B_BAD_VALUE;
	size_t totalSize;
	status_t status = CheckHeader(flatBuffer, size_t(size), &totalSize);
	if (status != B_OK)
		return status;
	return _UnflattenExact(flatBuffer, totalSize);
}

// Reads exactly size bytes (fewer only at the end of the stream); the count or an error.
static ssize_t
ReadFully(BDataIO* stream, char* buffer, size_t size)
{
	size_t done = 0;
	while (done < size) {
		ssize_t result = stream->Read(buffer + done, size - done);
		if (result < 0)
			return result;
		if (result == 0)
			break;
		done += size_t(result);
	}
	return ssize_t(done);
}

status_t
BMessage::Unflatten(BDataIO* stream)
{
	if (stream == nullptr)
		return B_BAD_VALUE;
	std::vector<char> data(HEADER_SIZE);
	ssize_t result = ReadFully(stream, data.data(), HEADER_SIZE);
	if (result < 0)
		return status_t(result);
	size_t totalSize;
	if (size_t(result) < HEADER_SIZE ||
	    CheckHeader(data.data(), MAX_MESSAGE_SIZE, &totalSize) != B_OK)
		return B_BAD_DATA;

	// Only the announced size is read, never beyond it, so bytes behind the message stay in
	// the stream; the buffer grows only as the bytes actually arrive.
	while (data.size() < totalSize) {
		size_t have = data.size();
		size_t want = std::min(STREAM_CHUNK, totalSize - have);
		data.resize(have + want);
		result = ReadFully(stream, data.data() + have, want);
		if (result < 0)
			return status_t(result);
		if (size_t(result) < want)
			return B_BAD_DATA;
	}
	return _UnflattenExact(data.data(), totalSize);
}
