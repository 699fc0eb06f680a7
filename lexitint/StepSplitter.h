// Shares the steps of a whole re-parse of a long text out in chunks that threads can colour
// apart, each chunk's steps exactly those the whole walk takes there.
#ifndef _STEP_SPLITTER_H
#define _STEP_SPLITTER_H

#include <support/SupportDefs.h>

#include <vector>

// A step's ranges depend only on its position and its line, but where the steps fall is a
// chain: the first at 0, each next one two bytes past the first delimiter after the last.
// The chain is cut where a delimiter is followed by two bytes that are not: every step
// before that delimiter is followed by one at most a byte past the two, and from the
// delimiter or either byte the next step lies two past the word's end. So that step is one
// of the whole walk whatever came before, and a chunk can start there. Read-only once set
// up, so threads may share one.
class StepSplitter
{
public:
	struct Policy
	{
		int32 minimumLength; // shorter texts are one chunk
		int32 minimumChunk;  // bytes a chunk holds at least
		int32 maximumChunks; // 0: one a processor, at most MAXIMUM_CHUNKS
	};
	static constexpr int32 MAXIMUM_CHUNKS = 8;

	StepSplitter();

	void SetDelimiters(const bool isDelimiter[256]);
	void SetPolicy(const Policy& policy) { fPolicy = policy; }
	const Policy& GetPolicy() const { return fPolicy; }

	// The first step of each chunk, in order: 0, then one for each later chunk. Fewer
	// chunks than the policy allows where the text has fewer places to cut.
	void Plan(const char* text, int32 length, std::vector<int32>& firstSteps) const;

private:
	bool IsDelimiter(char c) const { return fIsDelimiter[static_cast<unsigned char>(c)]; }
	// The first place at or after from where a chunk may start behind it: a delimiter at
	// place - 1 and none at place and place + 1; -1 when there is none.
	int32 FindCut(const char* text, int32 length, int32 from) const;
	bool IsCut(const char* text, int32 length, int32 place) const
	{
		return place >= 1 && place + 1 < length && IsDelimiter(text[place - 1]) &&
		       !IsDelimiter(text[place]) && !IsDelimiter(text[place + 1]);
	}

	bool fIsDelimiter[256] = {};
	Policy fPolicy;
};

#endif // _STEP_SPLITTER_H
