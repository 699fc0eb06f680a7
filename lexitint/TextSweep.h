// Walks a text once for a whole re-parse and tells each colouring step what lies around it.
#ifndef _TEXT_SWEEP_H
#define _TEXT_SWEEP_H

#include "BlockClassifier.h"

#include <support/SupportDefs.h>

#include <cstring>
#include <string>

// What one step found at its position: a line comment or a string holding it, or the word
// around it.
struct StepFacts
{
	enum Kind : uint8 {
		WORD,
		COMMENT,         // from start to end
		STRING,          // from start to end, both quotes
		UNCLOSED_STRING, // adds nothing
	};

	int32 position;
	// The first delimiter after position (the byte at position is not examined), or the
	// terminator's index.
	int32 delimiter;
	Kind kind;
	int32 start;
	int32 end;
	// The word lies after wordStart (a delimiter, or index 0) and before wordStop (a
	// delimiter or the terminator).
	int32 wordStart;
	int32 wordStop;
};

// The steps of a whole re-parse: the first at 0, each next one two bytes past the last
// one's delimiter, while that lies before the end. The text is classified 64 bytes at a
// time into bit masks, so a word's end is found without a loop over its bytes, and what a
// step asks about the bytes before it (the line's start, the last quote and marker) is read
// from the masks. Every byte is looked at a bounded number of times however long its lines
// are. Each thread of a whole re-parse walks its own copy over its own share of the steps;
// the text must stay as it is from Start to the last Next.
class TextSweep
{
public:
	void SetDelimiters(const bool isDelimiter[256]);
	// The line-comment marker; when it is not used, no step looks for comments, and when
	// it is empty, every step lies in one.
	void SetMarker(const char* marker, size_t length, bool used);

	void Start(const char* text)
	{
		const int32 length = int32(strlen(text));
		Start(text, length, 0, length);
	}
	// The steps from first, which must be a step of the whole walk, up to the last one before
	// stop.
	void Start(const char* text, int32 length, int32 first, int32 stop);
	// The next step's facts; false once there are no more steps.
	inline bool Next(StepFacts& facts);
	// Passes over the steps after a comment step that have the same facts, those on the rest
	// of its line before another marker starts, and returns how many there were.
	int32 SkipSameComment(const StepFacts& facts);

private:
	// The index of the highest bit set; 0 when none is.
	static int32 Highest(uint64 bits) { return 63 - __builtin_clzll(bits | 1); }
	static int32 Pick(bool condition, int32 chosen, int32 other)
	{
		const int32 mask = -int32(condition);
		return (chosen & mask) | (other & ~mask);
	}
	void LoadNextBlock();
	// The last index from low up to high - 1 holding byte, or the last at which a marker
	// starts; -1 when there is none.
	int32 LastBefore(char byte, int32 low, int32 high) const;
	int32 MarkerBefore(int32 low, int32 high) const;
	bool IsPlain() const;
	void Classify(BlockMasks& masks) const;
	// The first line feed at or after position, or the text's length.
	inline int32 LineEnd(int32 position);
	// The first quote at or after position, or -1 when a line feed or the end comes first.
	inline int32 ClosingQuote(int32 position);
	int32 SearchLineEnd(int32 position) const;
	int32 SearchQuoteStop(int32 position) const;

	BlockClassifier fClassifier;
	bool fIsDelimiter[256] = {};
	std::string fMarker;
	bool fComments = false;
	bool fEveryByteMarks = false; // an empty marker

	const char* fText = nullptr;
	int32 fLength = 0;
	int32 fPosition = -1; // of the next step; -1 when none is left
	int32 fStop = 0;      // no step lies at or past it
	int32 fBlockStart = 0;
	BlockMasks fMasks = {};
	// The last line feed, quote and marker before the current block, or -1; and whether the
	// last of those lines holds a comment or a string at the block's start.
	int32 fLineFeedBefore = -1;
	int32 fQuoteBefore = -1;
	int32 fMarkerBefore = -1;
	bool fCommentBefore = false;
	bool fStringBefore = false;
	// Whether the byte before the block is a delimiter (the terminator, 0, is not).
	bool fStopBefore = false;
	// Whether no step in the block can lie in a comment or a string.
	bool fPlainBlock = false;
	// Steps never go back, so a search's answer holds until a step passes it.
	int32 fLineEnd = -1;   // the first line feed from the last search on, or the length
	int32 fQuoteStop = -1; // the first quote or line feed from the last search on, or the length
};

inline int32
TextSweep::LineEnd(int32 position)
{
	if (position > fLineEnd)
		fLineEnd = SearchLineEnd(position);
	return fLineEnd;
}

inline int32
TextSweep::ClosingQuote(int32 position)
{
	if (position > fQuoteStop)
		fQuoteStop = SearchQuoteStop(position);
	return fQuoteStop < fLength && fText[fQuoteStop] == '"' ? fQuoteStop : -1;
}

inline bool
TextSweep::Next(StepFacts& facts)
{
	// Which way a step goes depends on the text's bytes, which no predictor guesses; so the
	// usual questions are answered by selecting, not by branching.
	const int32 position = fPosition;
	if (position < 0)
		return false;
	while (position - fBlockStart >= 64)
		LoadNextBlock();
	const uint64 here = uint64(1) << (position - fBlockStart);
	const uint64 before = here - 1;

	// A comment or a string holds the position when a marker (at or before it) or a quote
	// (before it) follows the last line feed before it. Within the block, a mask whose
	// highest bit lies above another's is the greater number; what lies before the block
	// counts only when the block has no line feed before the position.
	// Most blocks hold neither a marker nor a quote and start outside both.
	facts.position = position;
	facts.kind = StepFacts::WORD;
	const uint64 lineFeeds = fMasks.lineFeeds & before;
	const uint64 markers = fMasks.markers & (before | here);
	const uint64 quotes = fMasks.quotes & before;
	const bool lineFromBefore = lineFeeds == 0;
	const bool inComment = fComments & ((markers > lineFeeds) | (lineFromBefore & fCommentBefore));
	const bool inString = (quotes > lineFeeds) | (lineFromBefore & fStringBefore);
	if (!fPlainBlock && (inComment | inString)) {
		if (inComment) {
			facts.kind = StepFacts::COMMENT;
			facts.start = markers != 0 ? fBlockStart + Highest(markers) : fMarkerBefore;
			facts.end = LineEnd(position);
		} else {
			facts.start = quotes != 0 ? fBlockStart + Highest(quotes) : fQuoteBefore;
			facts.end = ClosingQuote(position);
			facts.kind = facts.end >= 0 ? StepFacts::STRING : StepFacts::UNCLOSED_STRING;
		}
	}

	const bool atDelimiter = (fMasks.stops & here) != 0;
	// Two bytes back lies the last step's delimiter; the first step's word starts at 0.
	const bool delimiterBefore =
	        (((fMasks.stops << 1) | uint64(fStopBefore)) >> (position - fBlockStart)) & 1;
	const int32 wordStart = position - 2 + int32(delimiterBefore);
	facts.wordStart = Pick(atDelimiter, position, wordStart > 0 ? wordStart : 0);
	uint64 after = fMasks.stops & ~(before | here);
	while (after == 0) {
		LoadNextBlock();
		after = fMasks.stops;
	}
	const int32 delimiter = fBlockStart + __builtin_ctzll(after);
	facts.delimiter = delimiter;
	facts.wordStop = Pick(atDelimiter, position, delimiter);
	fPosition = delimiter + 2 < fStop ? delimiter + 2 : -1;
	return true;
}

#endif // _TEXT_SWEEP_H
