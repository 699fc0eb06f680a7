// The bytes of a text view, kept in a gap buffer so that typing costs no copy of the text.
#ifndef _TEXT_BUFFER_H
#define _TEXT_BUFFER_H

#include <support/SupportDefs.h>

#include <memory>

namespace BPrivate {

// The gap follows the last edit; Text() closes it at the end so the bytes read as one
// NUL-terminated string. Not thread safe: it belongs to its text view.
class TextBuffer
{
public:
	TextBuffer();

	int32 Length() const { return fLength; }
	char ByteAt(int32 offset) const;
	// Copies bytes [offset, offset + length) clipped to the text; returns the count copied.
	int32 Copy(int32 offset, int32 length, char* buffer) const;
	// The offset of the first byte equal to byte at or after offset, or the length.
	int32 Find(char byte, int32 offset) const;
	// The whole text, NUL-terminated; valid until the next change.
	const char* Text();
	// Whether bytes lie in the buffer's own memory, which a change may move.
	bool Holds(const char* bytes) const
	{
		return bytes >= fBytes.get() && bytes < fBytes.get() + fCapacity;
	}

	// Returns false when the memory for the bytes cannot be had.
	bool Insert(int32 offset, const char* bytes, int32 length);
	void Remove(int32 start, int32 finish);

private:
	bool MoveGap(int32 offset, int32 needed);
	int32 GapEnd() const { return fGapStart + GapLength(); }
	int32 GapLength() const { return fCapacity - fLength; }

	std::unique_ptr<char[]> fBytes;
	int32 fCapacity = 0;
	int32 fLength = 0;
	int32 fGapStart = 0;
};

} // namespace BPrivate

#endif // _TEXT_BUFFER_H
