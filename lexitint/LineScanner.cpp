// Answers what a colouring step asks about the line around a position.
#include "LineScanner.h"

#include <cstring>

// The last byte equal to c among the length bytes at bytes, or null. Most searches of a
// whole re-parse cover the few bytes one step adds, where a plain loop beats a library call.
static inline const char*
last_byte(const char* bytes, char c, size_t length)
{
	if (length > 32)
		return static_cast<const char*>(memrchr(bytes, c, length));
	while (length > 0) {
		length--;
		if (bytes[length] == c)
			return bytes + length;
	}
	return nullptr;
}

void
LineScanner::Carry(const char* text)
{
	fText = text;
	fScanned = 0;
	fLineStart = 0;
	fLastQuote = -1;
	fLastMarker = -1;
	fStepPosition = -1;
	fLineEndFrom = 0;
	fLineEnd = -1;
	fStopFrom = 0;
	fStop = -1;
}

int32
LineScanner::LineStart(const char* text, int32 position)
{
	const void* lineFeed = memrchr(text, '\n', size_t(position));
	return lineFeed == nullptr ? 0 : int32(static_cast<const char*>(lineFeed) - text) + 1;
}

bool
LineScanner::MarkerAt(const char* text, int32 position) const
{
	// A marker cut short by the end of the text does not match; the text's terminator
	// never counts as one of its bytes.
	for (size_t i = 0; i < fMarker.size(); i++) {
		char c = text[position + int32(i)];
		if (c == '\0' || c != fMarker[i])
			return false;
	}
	return true;
}

void
LineScanner::SetMarker(const char* marker, size_t length, bool used)
{
	fMarker.assign(marker, length);
	for (uint8& kind : fKinds)
		kind &= DELIMITER;
	fKinds[0] = TERMINATOR;
	fKinds[static_cast<unsigned char>('\n')] |= LINE_FEED;
	fKinds[static_cast<unsigned char>('"')] |= QUOTE;
	if (used && length > 0)
		fKinds[static_cast<unsigned char>(marker[0])] |= MARKER_START;
}

void
LineScanner::SetDelimiters(const bool isDelimiter[256])
{
	fKinds[0] = TERMINATOR;
	for (int byte = 1; byte < 256; byte++) {
		if (isDelimiter[byte])
			fKinds[byte] |= DELIMITER;
		else
			fKinds[byte] &= uint8(~DELIMITER);
	}
}

int32
LineScanner::LastMarker(const char* text, int32 low, int32 high) const
{
	// The nearest start wins, so the search runs backwards from high down to low.
	size_t span = size_t(high - low) + 1;
	while (span > 0) {
		const char* found = last_byte(text + low, fMarker[0], span);
		if (found == nullptr)
			return -1;
		int32 index = int32(found - text);
		if (MarkerAt(text, index))
			return index;
		span = size_t(index - low);
	}
	return -1;
}

int32
LineScanner::SearchOpeningQuote(const char* text, int32 position)
{
	// Indexes 0 and 1 are never examined, so a quote there opens nothing.
	int32 lineStart = LineStart(text, position);
	int32 low = lineStart > 2 ? lineStart : 2;
	if (position <= low)
		return -1;
	const void* found = memrchr(text + low, '"', size_t(position - low));
	return found == nullptr ? -1 : int32(static_cast<const char*>(found) - text);
}

int32
LineScanner::LineEnd(const char* text, int32 position)
{
	// Within one text a line end found once holds for every position before it.
	bool carries = text == fText && text != nullptr;
	if (carries && position >= fLineEndFrom && position <= fLineEnd)
		return fLineEnd;
	int32 end = int32(strchrnul(text + position, '\n') - text);
	if (carries) {
		fLineEndFrom = position;
		fLineEnd = end;
	}
	return end;
}

int32
LineScanner::ClosingQuote(const char* text, int32 position)
{
	bool carries = text == fText && text != nullptr;
	int32 stop;
	if (carries && position >= fStopFrom && position <= fStop) {
		stop = fStop;
	} else {
		stop = position + int32(strcspn(text + position, "\"\n"));
		if (carries) {
			fStopFrom = position;
			fStop = stop;
		}
	}
	return text[stop] == '"' ? stop : -1;
}
