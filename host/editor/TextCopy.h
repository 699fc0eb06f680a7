// A document's bytes in one NUL-terminated piece that edits keep up to date.
#ifndef _TEXT_COPY_H
#define _TEXT_COPY_H

#include <support/SupportDefs.h>

#include <vector>

// Plain code, used by one thread at a time. Room is kept before the text and after it, so
// that an edit moves only the bytes on its shorter side: an edit near either end of a long
// document moves few bytes, one in its middle half of them. When the room on the side to
// move runs out, the bytes are laid out again with fresh room on both sides.
class TextCopy
{
public:
	TextCopy();

	void SetText(const char* text, int32 length);
	void Insert(int32 offset, const char* bytes, int32 length);
	void Delete(int32 start, int32 finish);

	// Valid until the next change.
	const char* Text() const { return fBuffer.data() + fStart; }
	int32 Length() const { return fLength; }

private:
	void _Relayout(int32 offset, const char* bytes, int32 length);

	std::vector<char> fBuffer;
	// Where the text starts in the buffer; its NUL follows its last byte.
	size_t fStart;
	int32 fLength;
};

#endif // _TEXT_COPY_H
