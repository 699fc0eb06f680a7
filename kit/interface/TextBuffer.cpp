// The bytes of a text view in a gap buffer.
#include <interface/private/TextBuffer.h>

#include <cstring>
#include <new>

namespace BPrivate {

TextBuffer::TextBuffer() : fBytes(new char[64]), fCapacity(64)
{
}

char
TextBuffer::ByteAt(int32 offset) const
{
	if (offset < 0 || offset >= fLength)
		return '\0';
	return offset < fGapStart ? fBytes[offset] : fBytes[offset + GapLength()];
}

int32
TextBuffer::Find(char byte, int32 offset) const
{
	if (offset < 0)
		offset = 0;
	// The bytes before the gap, then those after it.
	if (offset < fGapStart) {
		const void* found = memchr(fBytes.get() + offset, byte, size_t(fGapStart - offset));
		if (found != nullptr)
			return int32(static_cast<const char*>(found) - fBytes.get());
		offset = fGapStart;
	}
	if (offset >= fLength)
		return fLength;
	const char* after = fBytes.get() + GapLength();
	const void* found = memchr(after + offset, byte, size_t(fLength - offset));
	return found != nullptr ? int32(static_cast<const char*>(found) - after) : fLength;
}

int32
TextBuffer::Copy(int32 offset, int32 length, char* buffer) const
{
	if (offset < 0)
		offset = 0;
	if (length > fLength - offset)
		length = fLength - offset;
	if (length <= 0)
		return 0;
	int32 before = fGapStart - offset;
	if (before > length)
		before = length;
	if (before > 0)
		memcpy(buffer, fBytes.get() + offset, before);
	else
		before = 0;
	int32 after = length - before;
	if (after > 0)
		memcpy(buffer + before, fBytes.get() + offset + before + GapLength(), after);
	return length;
}

const char*
TextBuffer::Text()
{
	// One byte of gap is kept for the terminating NUL.
	if (!MoveGap(fLength, 1))
		return "";
	fBytes[fLength] = '\0';
	return fBytes.get();
}

bool
TextBuffer::MoveGap(int32 offset, int32 needed)
{
	if (GapLength() < needed) {
		int64 grown = (int64)fCapacity * 2;
		if (grown < (int64)fLength + needed + 64)
			grown = (int64)fLength + needed + 64;
		if (grown > INT32_MAX)
			return false;
		// A failed allocation is an answer, not a throw.
		std::unique_ptr<char[]> bytes(new (std::nothrow) char[grown]);
		if (bytes == nullptr)
			return false;
		int32 tail = fLength - fGapStart;
		memcpy(bytes.get(), fBytes.get(), fGapStart);
		memcpy(bytes.get() + grown - tail, fBytes.get() + GapEnd(), tail);
		fBytes.swap(bytes);
		fCapacity = (int32)grown;
	}
	if (offset < fGapStart) {
		int32 count = fGapStart - offset;
		memmove(fBytes.get() + GapEnd() - count, fBytes.get() + offset, count);
	} else if (offset > fGapStart) {
		int32 count = offset - fGapStart;
		memmove(fBytes.get() + fGapStart, fBytes.get() + GapEnd(), count);
	}
	fGapStart = offset;
	return true;
}

bool
TextBuffer::Insert(int32 offset, const char* bytes, int32 length)
{
	if (length <= 0)
		return true;
	// Bytes taken from this very buffer would move under the copy.
	std::unique_ptr<char[]> own;
	if (Holds(bytes)) {
		own.reset(new (std::nothrow) char[length]);
		if (own == nullptr)
			return false;
		memcpy(own.get(), bytes, length);
		bytes = own.get();
	}
	if (!MoveGap(offset, length + 1))
		return false;
	memcpy(fBytes.get() + fGapStart, bytes, length);
	fGapStart += length;
	fLength += length;
	return true;
}

void
TextBuffer::Remove(int32 start, int32 finish)
{
	if (finish <= start)
		return;
	// The gap swallows the removed bytes from the side it lies on, moving only what lies
	// between: removing the whole text, or what ends at the gap, moves nothing.
	if (fGapStart > start) {
		if (fGapStart > finish)
			MoveGap(finish, 0);
		fGapStart = start;
	} else
		MoveGap(start, 0);
	fLength -= finish - start;
}

} // namespace BPrivate
