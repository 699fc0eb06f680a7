// Walks a text once for a whole re-parse and tells each colouring step what lies around it.
#include "TextSweep.h"

#include <cstring>

void
TextSweep::SetDelimiters(const bool isDelimiter[256])
{
	memcpy(fIsDelimiter, isDelimiter, sizeof(fIsDelimiter));
	// The terminator ends every scan but is never a delimiter inside the text.
	fIsDelimiter[0] = false;
	fClassifier.SetDelimiters(fIsDelimiter);
}

void
TextSweep::SetMarker(const char* marker, size_t length, bool used)
{
	fMarker.assign(marker, length);
	fComments = used;
	fClassifier.SetMarkerByte(used && length > 0 ? static_cast<unsigned char>(marker[0]) : -1);
	// An empty marker starts a comment at every position.
	fEveryByteMarks = used && length == 0;
}

void
TextSweep::Start(const char* text, int32 length, int32 first, int32 stop)
{
	fText = text;
	fLength = length;
	fStop = stop < length ? stop : length;
	fPosition = first < fStop ? first : -1;
	// The first block starts at the first step. What the steps ask about the bytes before it
	// never reaches behind its line's start, so only that much is searched, backwards.
	fBlockStart = first > 0 ? first : 0;
	const void* lineFeed = fBlockStart > 0 ? memrchr(text, '\n', size_t(fBlockStart)) : nullptr;
	fLineFeedBefore = lineFeed == nullptr ? -1 : int32(static_cast<const char*>(lineFeed) - text);
	// A quote at index 0 or 1 opens no string.
	const int32 lineStart = fLineFeedBefore + 1;
	fQuoteBefore = LastBefore('"', lineStart > 2 ? lineStart : 2, fBlockStart);
	fMarkerBefore = MarkerBefore(lineStart, fBlockStart);
	fCommentBefore = fMarkerBefore > fLineFeedBefore;
	fStringBefore = fQuoteBefore > fLineFeedBefore;
	fStopBefore =
	        fBlockStart > 0 && fIsDelimiter[static_cast<unsigned char>(text[fBlockStart - 1])];
	fLineEnd = -1;
	fQuoteStop = -1;
	Classify(fMasks);
	if (fBlockStart < 2)
		fMasks.quotes &= ~uint64(0) << (2 - fBlockStart);
	fPlainBlock = IsPlain();
}

int32
TextSweep::LastBefore(char byte, int32 low, int32 high) const
{
	if (high <= low)
		return -1;
	const void* found = memrchr(fText + low, byte, size_t(high - low));
	return found == nullptr ? -1 : int32(static_cast<const char*>(found) - fText);
}

int32
TextSweep::MarkerBefore(int32 low, int32 high) const
{
	// As the blocks' masks would have it: where a whole marker starts, or every byte when
	// the marker is empty; none when comments are not looked for.
	if (!fComments)
		return -1;
	if (fEveryByteMarks)
		return high - 1;
	const size_t size = fMarker.size();
	for (int32 index = LastBefore(fMarker[0], low, high); index >= 0;
	     index = LastBefore(fMarker[0], low, index)) {
		if (fLength - index >= int32(size) && memcmp(fText + index, fMarker.data(), size) == 0)
			return index;
	}
	return -1;
}

void
TextSweep::LoadNextBlock()
{
	if (fMasks.lineFeeds != 0)
		fLineFeedBefore = fBlockStart + Highest(fMasks.lineFeeds);
	if (fMasks.quotes != 0)
		fQuoteBefore = fBlockStart + Highest(fMasks.quotes);
	if (fMasks.markers != 0)
		fMarkerBefore = fBlockStart + Highest(fMasks.markers);
	fCommentBefore = fMarkerBefore > fLineFeedBefore;
	fStringBefore = fQuoteBefore > fLineFeedBefore;
	fStopBefore = (fMasks.stops >> 63) != 0;
	fBlockStart += 64;
	Classify(fMasks);
	fPlainBlock = IsPlain();
}

bool
TextSweep::IsPlain() const
{
	return (fMasks.quotes | (fComments ? fMasks.markers : 0)) == 0 && !fStringBefore &&
	       !(fComments && fCommentBefore);
}

void
TextSweep::Classify(BlockMasks& masks) const
{
	// The block's bytes past the end read as zero bytes, which stop every word; no read
	// goes past the terminator.
	const char* bytes = fText + fBlockStart;
	char tail[64];
	int32 left = fLength - fBlockStart;
	if (left < 64) {
		memset(tail, 0, sizeof(tail));
		if (left > 0)
			memcpy(tail, bytes, size_t(left));
		bytes = tail;
	}
	fClassifier.Classify(bytes, masks);
	if (fEveryByteMarks) {
		masks.markers = ~uint64(0);
		return;
	}
	if (masks.markers == 0 || fMarker.size() == 1)
		return;
	// A marker counts where all of it lies in the text. Its first byte matched already, and
	// markers are short, so a plain loop beats a library call.
	const size_t size = fMarker.size();
	for (uint64 candidates = masks.markers; candidates != 0; candidates &= candidates - 1) {
		int32 index = fBlockStart + __builtin_ctzll(candidates);
		const char* at = fText + index;
		size_t same = 1;
		if (fLength - index >= int32(size)) {
			while (same < size && at[same] == fMarker[same])
				same++;
		}
		if (same != size)
			masks.markers &= ~(uint64(1) << (index - fBlockStart));
	}
}

int32
TextSweep::SkipSameComment(const StepFacts& facts)
{
	// A step up to the line's end has the same line start and end; it starts the same
	// comment while no marker lies between the comment's start and it.
	int32 count = 0;
	int32 position = fPosition;
	while (position >= 0 && position <= facts.end) {
		while (position - fBlockStart >= 64)
			LoadNextBlock();
		const uint64 here = uint64(1) << (position - fBlockStart);
		const uint64 markers = fMasks.markers & (here | (here - 1));
		const int32 commentStart = markers != 0 ? fBlockStart + Highest(markers) : fMarkerBefore;
		if (commentStart != facts.start)
			break;
		uint64 after = fMasks.stops & ~(here | (here - 1));
		while (after == 0) {
			LoadNextBlock();
			after = fMasks.stops;
		}
		const int32 delimiter = fBlockStart + __builtin_ctzll(after);
		position = delimiter + 2 < fStop ? delimiter + 2 : -1;
		count++;
	}
	fPosition = position;
	return count;
}

int32
TextSweep::SearchLineEnd(int32 position) const
{
	const void* lineFeed = memchr(fText + position, '\n', size_t(fLength - position));
	return lineFeed == nullptr ? fLength : int32(static_cast<const char*>(lineFeed) - fText);
}

int32
TextSweep::SearchQuoteStop(int32 position) const
{
	return position + int32(strcspn(fText + position, "\"\n"));
}
