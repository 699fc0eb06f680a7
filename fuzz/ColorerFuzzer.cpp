// Fuzzes the colorer with an arbitrary word file and an arbitrary text: a whole re-parse,
// then an edit reported at every position. No read may leave the text, and every range the
// walk delivers must lie within -1 and the text's length.
#include "FuzzFolder.h"
#include "Lexitint.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void
CheckWalk(Lexitint& colorer, int length)
{
	colorer.InitColorGet();
	int start;
	int end;
	rgb_color color;
	while (colorer.GetColorRange(start, end, color)) {
		if (start < -1 || start > length || end < -1 || end > length) {
			fprintf(stderr, "range (%d, %d) outside a text of %d bytes\n", start, end, length);
			abort();
		}
	}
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
		colorer.ReparseAll(text);
		CheckWalk(colorer, int(length));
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
