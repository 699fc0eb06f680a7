// Keeping a contiguous copy of a document with room on both sides.
#include "TextCopy.h"

#include <algorithm>
#include <cstring>

namespace {

// The room laid out on each side: an eighth of the text, and never less than a few pages,
// so that laying out again stays rare however the user types.
size_t
RoomFor(size_t length)
{
	return std::max<size_t>(16 * 1024, length / 8);
}

} // namespace

TextCopy::TextCopy() : fStart(0), fLength(0)
{
	SetText("", 0);
}

void
TextCopy::SetText(const char* text, int32 length)
{
	fLength = 0;
	fBuffer.clear();
	fStart = 0;
	_Relayout(0, text, length);
}

void
TextCopy::Insert(int32 offset, const char* bytes, int32 length)
{
	if (offset < 0 || offset > fLength || length <= 0)
		return;
	size_t roomBefore = fStart;
	size_t roomAfter = fBuffer.size() - (fStart + size_t(fLength) + 1);
	bool headIsShorter = offset < fLength - offset;
	char* text = fBuffer.data() + fStart;
	if (headIsShorter && roomBefore >= size_t(length)) {
		memmove(text - length, text, size_t(offset));
		fStart -= size_t(length);
	} else if (roomAfter >= size_t(length)) {
		// The NUL moves with the tail.
		memmove(text + offset + length, text + offset, size_t(fLength - offset) + 1);
	} else if (roomBefore >= size_t(length)) {
		memmove(text - length, text, size_t(offset));
		fStart -= size_t(length);
	} else {
		_Relayout(offset, bytes, length);
		return;
	}
	memcpy(fBuffer.data() + fStart + offset, bytes, size_t(length));
	fLength += length;
}

void
TextCopy::Delete(int32 start, int32 finish)
{
	finish = std::min(finish, fLength);
	if (start < 0 || finish <= start)
		return;
	int32 removed = finish - start;
	char* text = fBuffer.data() + fStart;
	if (start < fLength - finish) {
		memmove(text + removed, text, size_t(start));
		fStart += size_t(removed);
	} else
		memmove(text + start, text + finish, size_t(fLength - finish) + 1);
	fLength -= removed;
}

void
TextCopy::_Relayout(int32 offset, const char* bytes, int32 length)
{
	size_t newLength = size_t(fLength) + size_t(length);
	size_t room = RoomFor(newLength);
	std::vector<char> buffer(room + newLength + 1 + room);
	const char* text = fBuffer.empty() ? "" : Text();
	char* target = buffer.data() + room;
	memcpy(target, text, size_t(offset));
	if (length > 0)
		memcpy(target + offset, bytes, size_t(length));
	memcpy(target + offset + length, text + offset, size_t(fLength - offset));
	target[newLength] = '\0';
	fBuffer.swap(buffer);
	fStart = room;
	fLength = int32(newLength);
}
