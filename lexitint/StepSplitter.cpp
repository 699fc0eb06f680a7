// Shares the steps of a whole re-parse of a long text out in chunks that threads can colour
// apart.
#include "StepSplitter.h"

#include <cstring>
#include <thread>

namespace {

// A thread takes tens to hundreds of microseconds to start working and a byte costs about
// four nanoseconds, so only texts of a million bytes are worth sharing, in chunks that keep
// each thread busy for a millisecond or more.
const int32 DEFAULT_MINIMUM_LENGTH = 1 << 20;
const int32 DEFAULT_MINIMUM_CHUNK = 256 << 10;

} // namespace

StepSplitter::StepSplitter() : fPolicy{DEFAULT_MINIMUM_LENGTH, DEFAULT_MINIMUM_CHUNK, 0}
{
	fIsDelimiter[static_cast<unsigned char>(' ')] = true;
	fIsDelimiter[static_cast<unsigned char>('\n')] = true;
}

void
StepSplitter::SetDelimiters(const bool isDelimiter[256])
{
	memcpy(fIsDelimiter, isDelimiter, sizeof(fIsDelimiter));
	// The terminator ends the text; it is never a place to cut.
	fIsDelimiter[0] = false;
}

void
StepSplitter::Plan(const char* text, int32 length, std::vector<int32>& firstSteps) const
{
	firstSteps.assign(1, 0);
	if (length < fPolicy.minimumLength || fPolicy.minimumChunk <= 0)
		return;
	int32 chunks = fPolicy.maximumChunks;
	if (chunks <= 0) {
		// Asked only once a text is long enough: the answer is read from a system file.
		const unsigned int processors = std::thread::hardware_concurrency();
		chunks = processors > 0 ? int32(processors) : 1;
	}
	if (chunks > MAXIMUM_CHUNKS)
		chunks = MAXIMUM_CHUNKS;
	if (chunks > length / fPolicy.minimumChunk)
		chunks = length / fPolicy.minimumChunk;
	if (chunks < 2)
		return;

	for (int32 chunk = 1; chunk < chunks; chunk++) {
		int32 from = int32(int64(length) * chunk / chunks);
		if (from < firstSteps.back())
			from = firstSteps.back();
		const int32 cut = FindCut(text, length, from);
		// The search ran to the end of the text, so no later chunk can start either.
		if (cut < 0)
			return;
		// Two bytes past the word that starts at the cut.
		int32 wordStop = cut + 2;
		while (wordStop < length && !IsDelimiter(text[wordStop]))
			wordStop++;
		const int32 first = wordStop + 2;
		if (first >= length)
			return;
		firstSteps.push_back(first);
	}
}

int32
StepSplitter::FindCut(const char* text, int32 length, int32 from) const
{
	for (int32 place = from > 1 ? from : 1; place + 1 < length; place++) {
		if (IsCut(text, length, place))
			return place;
	}
	return -1;
}
