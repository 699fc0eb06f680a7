// Answers what a colouring step asks about the line around a position: the line comment and
// the string it may lie in, and where they end.
#ifndef _LINE_SCANNER_H
#define _LINE_SCANNER_H

#include <support/SupportDefs.h>

#include <string>

// Each question scans from the position with the C library's fast searches, never further
// than the current line, whose start is searched for once and handed to both questions
// about the bytes before the position. A whole re-parse asks TextSweep instead, which walks
// the text once.
class LineScanner
{
public:
	void SetMarker(const char* marker, size_t length) { fMarker.assign(marker, length); }

	// The index just past the last line feed before position, or 0.
	static int32 LineStart(const char* text, int32 position);
	// The index at which the line-comment marker last starts at or before position on
	// position's line (the line's first byte, lineStart, included), or -1.
	int32 CommentStart(const char* text, int32 lineStart, int32 position) const
	{
		// An empty marker matches at the position itself, before any other index is
		// compared.
		if (fMarker.empty())
			return position;
		return LastMarker(text, lineStart, position);
	}
	// The double quote that opens a string around position: the last one between index 2 and
	// position - 1 on position's line (which starts at lineStart), or -1.
	static int32 OpeningQuote(const char* text, int32 lineStart, int32 position);
	// The first line feed at or after position, or the text's length.
	static int32 LineEnd(const char* text, int32 position);
	// The first double quote at or after position, or -1 when a line feed or the end of the
	// text comes first.
	static int32 ClosingQuote(const char* text, int32 position);

private:
	bool MarkerAt(const char* text, int32 position) const;
	// The last index from low up to high at which the marker starts, or -1.
	int32 LastMarker(const char* text, int32 low, int32 high) const;

	std::string fMarker;
};

#endif // _LINE_SCANNER_H
