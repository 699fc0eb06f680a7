// Answers what a colouring step asks about the line around a position: the line comment and
// the string it may lie in, and where they end.
#ifndef _LINE_SCANNER_H
#define _LINE_SCANNER_H

#include <support/SupportDefs.h>

#include <string>

// Two ways of answering, with the same results. On its own, each question scans from the
// position with the C library's fast searches, never further than the current line. During a
// whole re-parse (between Carry and Drop, for one text and rising positions) it carries what
// it learned from one position to the next, so every byte of the text is looked at a bounded
// number of times however long its lines are. Owned and used by one colorer on the host's
// thread.
class LineScanner
{
public:
	// The line-comment marker; when it is not used, carrying does not look for it.
	void SetMarker(const char* marker, size_t length, bool used);

	// Carrying lasts until Drop and serves only this text, at positions that never go back.
	void Carry(const char* text);
	void Drop() { fText = nullptr; }

	// The index at which the line-comment marker last starts at or before position on
	// position's line (the line's first byte included), or -1.
	int32 CommentStart(const char* text, int32 position);
	// The double quote that opens a string around position: the last one between index 2 and
	// position - 1 with no line feed behind it, or -1.
	int32 OpeningQuote(const char* text, int32 position);
	// The first line feed at or after position, or the text's length.
	int32 LineEnd(const char* text, int32 position);
	// The first double quote at or after position, or -1 when a line feed or the end of the
	// text comes first.
	int32 ClosingQuote(const char* text, int32 position);

private:
	bool Carries(const char* text, int32 position);
	bool MarkerAt(const char* text, int32 position) const;
	// The last index from low up to high at which the marker starts, or -1.
	int32 LastMarker(const char* text, int32 low, int32 high) const;
	void Advance(int32 position);

	static int32 LineStart(const char* text, int32 position);

	enum : uint8 {
		LINE_FEED = 1,
		QUOTE = 2,
		MARKER_START = 4,
	};

	std::string fMarker;
	uint8 fKinds[256] = {}; // what each byte may be to carrying

	// What carrying knows; meaningful only while fText is set.
	const char* fText = nullptr;
	int32 fPosition = 0;    // the last position asked about
	int32 fScanned = 0;     // bytes below this index are accounted for
	int32 fLineStart = 0;   // the current line's first index
	int32 fLastQuote = -1;  // last quote at index 2 or more on the line, below fScanned
	int32 fLastMarker = -1; // last marker start below fScanned
	int32 fLineEndFrom = 0; // no line feed from here up to fLineEnd
	int32 fLineEnd = -1;
	int32 fStopFrom = 0; // no quote nor line feed from here up to fStop
	int32 fStop = -1;
};

#endif // _LINE_SCANNER_H
