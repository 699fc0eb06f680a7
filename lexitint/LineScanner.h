// Answers what a colouring step asks about the line around a position: where its word ends,
// the line comment and the string it may lie in, and where they end.
#ifndef _LINE_SCANNER_H
#define _LINE_SCANNER_H

#include <support/SupportDefs.h>

#include <string>

// Two ways of answering, with the same results. On its own, each question scans from the
// position with the C library's fast searches, never further than the current line. During a
// whole re-parse (between Carry and Drop, for one text) Step walks the text once, finding
// each step's delimiter and noting on the way the line feeds, quotes and marker starts it
// passes, so that the questions about the step's own position are answered from what it
// noted; every byte of the text is looked at a bounded number of times however long its
// lines are. Owned and used by one colorer on the host's thread.
class LineScanner
{
public:
	// The line-comment marker; when it is not used, stepping does not look for it.
	void SetMarker(const char* marker, size_t length, bool used);
	// The bytes that end a word; the terminator always ends the text instead.
	void SetDelimiters(const bool isDelimiter[256]);

	// Carrying lasts until Drop and serves only this text, at steps that never go back.
	void Carry(const char* text);
	void Drop() { fText = nullptr; }

	// Prepares the step at position, which lies at or after everything an earlier step
	// scanned and before the terminator: returns the first delimiter after position (the
	// byte at position itself is not examined), or the terminator's index.
	inline int32 Step(int32 position);
	// Whether the questions for this text and position are answered from the current step.
	bool Carries(const char* text, int32 position) const
	{
		return text == fText && text != nullptr && position == fStepPosition;
	}

	// The index at which the line-comment marker last starts at or before position on
	// position's line (the line's first byte included), or -1.
	int32 CommentStart(const char* text, int32 position)
	{
		// An empty marker matches at the position itself, before any other index is
		// compared.
		if (fMarker.empty())
			return position;
		if (!Carries(text, position))
			return LastMarker(text, LineStart(text, position), position);
		if ((fKinds[static_cast<unsigned char>(text[position])] & MARKER_START) != 0 &&
		    MarkerAt(text, position))
			return position;
		// The marker holds no line feed, so the last start at or after the line's first
		// byte is the nearest one on the line.
		return fStepLastMarker >= fStepLineStart ? fStepLastMarker : -1;
	}
	// The double quote that opens a string around position: the last one between index 2 and
	// position - 1 with no line feed behind it, or -1.
	int32 OpeningQuote(const char* text, int32 position)
	{
		return Carries(text, position) ? fStepLastQuote : SearchOpeningQuote(text, position);
	}
	// The first line feed at or after position, or the text's length.
	int32 LineEnd(const char* text, int32 position);
	// The first double quote at or after position, or -1 when a line feed or the end of the
	// text comes first.
	int32 ClosingQuote(const char* text, int32 position);

private:
	enum : uint8 {
		DELIMITER = 1,
		TERMINATOR = 2,
		LINE_FEED = 4,
		QUOTE = 8,
		MARKER_START = 16,
		STOPS = DELIMITER | TERMINATOR,
	};

	bool MarkerAt(const char* text, int32 position) const;
	// The last index from low up to high at which the marker starts, or -1.
	int32 LastMarker(const char* text, int32 low, int32 high) const;
	static int32 SearchOpeningQuote(const char* text, int32 position);
	static int32 LineStart(const char* text, int32 position);
	// Notes what the byte at index is to the questions (the terminator is nothing).
	inline void Account(int32 index, uint8 kind);

	std::string fMarker;
	uint8 fKinds[256] = {}; // what each byte is to stepping

	// What carrying knows; meaningful only while fText is set.
	const char* fText = nullptr;
	int32 fScanned = 0;     // bytes below this index are accounted for
	int32 fLineStart = 0;   // the first index of the line of the last byte accounted for
	int32 fLastQuote = -1;  // last quote at index 2 or more on that line
	int32 fLastMarker = -1; // last marker start accounted for
	// The same, as they stood for the bytes before the current step's position.
	int32 fStepPosition = -1;
	int32 fStepLineStart = 0;
	int32 fStepLastQuote = -1;
	int32 fStepLastMarker = -1;
	int32 fLineEndFrom = 0; // no line feed from here up to fLineEnd
	int32 fLineEnd = -1;
	int32 fStopFrom = 0; // no quote nor line feed from here up to fStop
	int32 fStop = -1;
};

inline void
LineScanner::Account(int32 index, uint8 kind)
{
	if (kind & LINE_FEED) {
		fLineStart = index + 1;
		fLastQuote = -1;
	} else if ((kind & QUOTE) && index >= 2) {
		fLastQuote = index;
	}
	if ((kind & MARKER_START) && MarkerAt(fText, index))
		fLastMarker = index;
}

inline int32
LineScanner::Step(int32 position)
{
	const char* text = fText;
	const uint8* kinds = fKinds;
	// Usually one byte, the one after the last step's delimiter, lies between two steps.
	for (int32 index = fScanned; index < position; index++) {
		uint8 kind = kinds[static_cast<unsigned char>(text[index])];
		if (kind != 0)
			Account(index, kind);
	}
	fStepPosition = position;
	fStepLineStart = fLineStart;
	fStepLastQuote = fLastQuote;
	fStepLastMarker = fLastMarker;

	uint8 kind = kinds[static_cast<unsigned char>(text[position])];
	if (kind != 0)
		Account(position, kind);
	int32 index = position + 1;
	for (;; index++) {
		kind = kinds[static_cast<unsigned char>(text[index])];
		if (kind == 0)
			continue;
		// Most words end at a byte that is a delimiter and nothing else.
		if (kind == DELIMITER || (kind & TERMINATOR) != 0)
			break;
		Account(index, kind);
		if (kind & DELIMITER)
			break;
	}
	fScanned = index + 1;
	return index;
}

#endif // _LINE_SCANNER_H
