// The language colorer: turns a text into coloured ranges by the rules of its word file.
#ifndef _LEXITINT_H
#define _LEXITINT_H

#include "KeywordIndex.h"
#include "LineScanner.h"
#include "RangeQueue.h"
#include "StepSplitter.h"
#include "TextSweep.h"
#include "WordFile.h"

#include <addon/SyntaxColorer.h>

#include <vector>

// Made by instantiate_language and owned by the host, which calls it on its window thread
// only, one call at a time; it takes no locks. The word file and the colour set are read
// once, by the constructor. ReparseAll, TextInserted and TextDeleted only append ranges;
// the walk (InitColorGet, then GetColorRange until false) delivers each range once, in the
// order added, and then forgets it. A whole re-parse of a long text spreads its steps over
// threads of its own, which only read the colorer and the text and write ranges of their
// own; it joins them all before it returns, and the ranges come out as one thread's would.
class Lexitint : public SyntaxColorer
{
public:
	// How the last whole re-parse was shared out: the chunks it was cut into and how many
	// threads were started for them (the calling thread colours the rest).
	struct SplitReport
	{
		int32 chunks;
		int32 threadsStarted;
	};

	Lexitint();
	~Lexitint() override;

	rgb_color GetBackgroundColor() override;
	void ReparseAll(const char* text) override;
	void TextInserted(int position, int length, const char* text) override;
	void TextDeleted(int position, int length, const char* text) override;
	void InitColorGet() override;
	bool GetColorRange(int& start, int& end, rgb_color& color) override;

	void AddItem(int start, int end, rgb_color color);

	// When a whole re-parse is shared out; for tests and benchmarks, which split short texts
	// or none.
	void SetSplitPolicy(const StepSplitter::Policy& policy) { fSplitter.SetPolicy(policy); }
	SplitReport LastSplit() const { return fLastSplit; }

private:
	struct Chunk;
	static void* ColorChunk(void* chunk);
	void ReparseInChunks(const char* text, int32 length, const std::vector<int32>& firstSteps);
	// The steps the sweep gives, each step's ranges appended to ranges.
	void ColorSteps(TextSweep& sweep, RangeQueue& ranges, const char* text) const;
	void LoadColors();
	void BuildLookups();
	bool IsDelimiter(char c) const { return fIsDelimiter[static_cast<unsigned char>(c)]; }
	// What a step at position finds, by scanning the text around it.
	StepFacts Inspect(const char* text, int32 position);
	inline void AddStepRanges(RangeQueue& ranges, const char* text, const StepFacts& facts) const;
	inline void AddWordRanges(RangeQueue& ranges, const char* text, int32 wordStart,
	                          int32 wordStop) const;
	bool AddKeywordRanges(RangeQueue& ranges, const char* text, int32 wordStart, int32 wordEnd,
	                      int32 length) const;

	// Every range added and not yet delivered; the delivered ones are given back.
	RangeQueue fRanges;
	// The index, among all ranges ever added, where the next GetColorRange looks first.
	int64 fWalkCursor;
	// The word file's tables: current group, keyword groups and counts, delimiters, the
	// line-comment marker and flag.
	WordFile fWords;
	rgb_color fGroupColor[KEYWORD_GROUP_COUNT];
	rgb_color fStringColor;
	rgb_color fCommentColor;
	rgb_color fBackgroundColor;

	// Built from the tables for speed; they change no result.
	RangeQueue::QueuedColor fQueuedGroupColor[KEYWORD_GROUP_COUNT];
	RangeQueue::QueuedColor fQueuedStringColor;
	RangeQueue::QueuedColor fQueuedCommentColor;
	bool fIsDelimiter[256];
	KeywordIndex fKeywordIndex;
	// Where the empty keyword stands, which every step at a delimiter finds.
	std::span<const KeywordPosition> fEmptyKeyword;
	LineScanner fScanner;
	TextSweep fSweep;
	StepSplitter fSplitter;
	SplitReport fLastSplit;
	// While ReparseAll hands its steps to a TextInserted of a derived class: the text and
	// the current step's facts, which Lexitint's own TextInserted takes instead of
	// scanning again.
	const char* fCarriedText;
	StepFacts fCarried;
};

#endif // _LEXITINT_H
