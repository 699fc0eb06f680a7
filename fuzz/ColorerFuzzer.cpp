// Fuzzes the colorer with an arbitrary word file and an arbitrary text: a whole re-parse,
// then an edit reported at every position. No read may leave the text, and every range the
// walk delivers must lie within -1 and the text's length. The whole re-parse shared out in
// chunks, however short the text, must give the very ranges of the one on a single thread.
#include "FuzzFolder.h"
#include "Lexitint.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Range
{
	int start;
	int end;
	rgb_color color;

	bool operator==(const Range& other) const
	{
		return start == other.start && end == other.end && color == other.color;
	}
};

std::vector<Range>
CheckWalk(Lexitint& colorer, int length)
{
	std::vector<Range> ranges;
	colorer.InitColorGet();
	Range range;
	while (colorer.GetColorRange(range.start, range.end, range.color)) {
		if (range.start < -1 || range.start > length || range.end < -1 || range.end > length) {
			fprintf(stderr, "range (%d, %d) outside a text of %d bytes\n", range.start, range.end,
			        length);
			abort();
		}
		ranges.push_back(range);
	}
	return ranges;
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const uint8_t* rest;
	size_t restSize;
	take_word_file(data, size, rest, restSize);

	// Exactly as long as the text and its terminator: a read past it is a read past the
	// allocation. The text ends at its first zero byte, as the host's does.
	const void* zero = memchr(rest, 0, restSize);
	size_t length = zero != nullptr ? size_t(static_cast<const uint8_t*>(zero) - rest) : restSize;
	char* text = static_cast<char*>(malloc(length + 1));
	memcpy(text, rest, length);
	text[length] = '\0';

	{
		Lexitint colorer;
		colorer.SetSplitPolicy({INT32_MAX, 1, 1});
		colorer.ReparseAll(text);
		const std::vector<Range> alone = CheckWalk(colorer, int(length));
		Lexitint shared;
		shared.SetSplitPolicy({0, 1, 2 + int(length % 7)});
		shared.ReparseAll(text);
		if (CheckWalk(shared, int(length)) != alone) {
			fprintf(stderr, "a re-parse in %d chunks differs from one on a single thread\n",
			        shared.LastSplit().chunks);
			abort();
		}
		for (size_t position = 0; position <= length; position++) {
			colorer.TextInserted(int(position), 1, text);
			CheckWalk(colorer, int(length));
		}
		// Deletions are reported on the text as it is after them.
		for (size_t position = 0; position <= length; position += 3) {
			colorer.TextDeleted(int(position), 1, text);
			CheckWalk(colorer, int(length));
		}
	}
	free(text);
	return 0;
}
