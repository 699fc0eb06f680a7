// The host's buffered writer to its own output.
#include "HostOutput.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

// Collects output in one buffer and either hands it to a descriptor in blocks or, when the
// descriptor is negative, lets the buffer grow and keeps everything. Pieces that do not fit arrive
// at _WriteLarge or _Drain, which make room by writing out or by growing. _WriteOut records the
// first error in fStatus; from then on buffered bytes are discarded, and Flush reports that error
// each time.
static const size_t BUFFER_SIZE = 1 << 16;

HostOutput::HostOutput(int descriptor)
    : fDescriptor(descriptor), fBuffer(new char[BUFFER_SIZE]), fCapacity(BUFFER_SIZE), fLength(0),
      fStatus(B_OK)
{
}

HostOutput::HostOutput()
    : fDescriptor(-1), fBuffer(new char[BUFFER_SIZE]), fCapacity(BUFFER_SIZE), fLength(0),
      fStatus(B_OK)
{
}

HostOutput::~HostOutput()
{
	Flush();
}

void
HostOutput::_WriteLarge(const char* data, size_t length)
{
	if (fDescriptor < 0) {
		// At least doubling keeps many small appends from copying the buffer each time; the other
		// bound makes room for a piece larger than that.
		_Grow(std::max(fCapacity * 2, fLength + length));
		memcpy(fBuffer.get() + fLength, data, length);
		fLength += length;
		return;
	}
	// Earlier bytes must leave first to keep the order; this also empties the buffer, so a piece
	// shorter than the capacity fits below.
	_Drain();
	// A block as large as the buffer goes straight out rather than through it.
	if (length >= fCapacity) {
		_WriteOut(data, length);
		return;
	}
	memcpy(fBuffer.get(), data, length);
	fLength = length;
}

void
HostOutput::WriteDecimal(int64 value)
{
	// The longest int64 takes 20 characters, sign included, so the conversion cannot run out of
	// room.
	char digits[24];
	std::to_chars_result result = std::to_chars(digits, digits + sizeof(digits), value);
	Write(digits, result.ptr - digits);
}

namespace {

// The length of the UTF-8 sequence that a lead byte starts, 0 for a byte that starts none.
size_t
SequenceLength(uint8 lead)
{
	// 0xc0 and 0xc1 could only start overlong forms, and bytes from 0xf5 up would pass U+10FFFF.
	if (lead >= 0xc2 && lead <= 0xdf)
		return 2;
	if (lead >= 0xe0 && lead <= 0xef)
		return 3;
	if (lead >= 0xf0 && lead <= 0xf4)
		return 4;
	return 0;
}

} // namespace

bool
HostOutput::IsC1Control(std::string_view text, size_t index)
{
	uint8 byte = text[index];
	if (byte == 0xc2)
		return index + 1 < text.size() && uint8(text[index + 1]) >= 0x80 &&
		       uint8(text[index + 1]) <= 0x9f;
	if (byte < 0x80 || byte > 0x9f)
		return false;
	// Looks back over at most three continuation bytes for the lead. In e2 80 9b, the 9b finds e2
	// two back with length 3, so it is ordinary text; in c2 9b it is a control.
	for (size_t back = 1; back <= 3 && back <= index; back++) {
		uint8 lead = text[index - back];
		if (lead >= 0x80 && lead <= 0xbf)
			continue;
		size_t length = SequenceLength(lead);
		if (length <= back || index - back + length > text.size())
			return true;
		for (size_t next = index - back + 1; next < index - back + length; next++) {
			if ((uint8(text[next]) & 0xc0) != 0x80)
				return true;
		}
		return lead == 0xc2;
	}
	return true;
}

void
HostOutput::WriteEscaped(std::string_view text)
{
	for (size_t index = 0; index < text.size(); index++) {
		char character = text[index];
		uint8 byte = character;
		if (byte >= 0x80 && IsC1Control(text, index)) {
			WriteChar('\\');
			WriteChar('x');
			WriteHexByte(byte);
			continue;
		}
		if (byte >= 0x20 && byte != 0x7f && byte != '\\') {
			WriteChar(character);
			continue;
		}
		WriteChar('\\');
		switch (byte) {
		case '\\':
			WriteChar('\\');
			break;
		case '\t':
			WriteChar('t');
			break;
		case '\n':
			WriteChar('n');
			break;
		case '\r':
			WriteChar('r');
			break;
		default:
			WriteChar('x');
			WriteHexByte(byte);
		}
	}
}

void
HostOutput::WriteHexByte(uint8 value)
{
	static const char HEX_DIGITS[] = "0123456789abcdef";
	WriteChar(HEX_DIGITS[value >> 4]);
	WriteChar(HEX_DIGITS[value & 0xf]);
}

status_t
HostOutput::Flush()
{
	if (fDescriptor >= 0)
		_Drain();
	return fStatus;
}

void
HostOutput::Reserve(size_t capacity)
{
	if (fDescriptor < 0 && capacity > fCapacity)
		_Grow(capacity);
}

void
HostOutput::_Grow(size_t capacity)
{
	std::unique_ptr<char[]> larger(new char[capacity]);
	// Fresh memory is mapped in with one call rather than a fault on each of its pages, which
	// threads writing pieces at once would take in turn.
	uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
	// Rounded inwards to whole pages, so that the call touches no memory outside this allocation.
	// Its result does not matter: pages not mapped now are mapped when first written.
	uintptr_t first = (uintptr_t(larger.get()) + page - 1) & ~(page - 1);
	uintptr_t end = (uintptr_t(larger.get()) + capacity) & ~(page - 1);
	if (first < end)
		madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
	memcpy(larger.get(), fBuffer.get(), fLength);
	fBuffer = std::move(larger);
	fCapacity = capacity;
}

void
HostOutput::_Drain()
{
	if (fDescriptor < 0) {
		_Grow(fCapacity * 2);
		return;
	}
	size_t length = fLength;
	fLength = 0;
	_WriteOut(fBuffer.get(), length);
}

void
HostOutput::_WriteOut(const char* data, size_t length)
{
	while (length > 0 && fStatus == B_OK) {
		ssize_t written = write(fDescriptor, data, length);
		if (written < 0) {
			if (errno == EINTR)
				continue;
			fStatus = status_from_errno(errno);
			break;
		}
		// A write may accept only part of the block; the loop goes on with the rest.
		data += written;
		length -= written;
	}
}
