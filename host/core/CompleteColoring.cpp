// The whole parse, its walk, and the words it missed.
#include "CompleteColoring.h"

#include "OrderedWork.h"

#include <algorithm>

void
CompleteColoring::Run(SyntaxColorer& colorer, const char* text, int32 length, const RangeRule& rule,
                      RangePainter& painter, int threads)
{
	colorer.ReparseAll(text);
	colorer.InitColorGet();
	Walk(colorer, text, length, rule, painter);
	painter.Resolve();
	if (OfferMissedWords(colorer, text, length, rule, painter, threads) > 0) {
		// A walk that has answered false goes on with the ranges added since, without
		// passing again over the million delivered before.
		Walk(colorer, text, length, rule, painter);
		painter.Resolve();
	}
}

void
CompleteColoring::Walk(SyntaxColorer& colorer, const char* text, int32 length,
                       const RangeRule& rule, RangePainter& painter)
{
	int start;
	int end;
	rgb_color color;
	int32 first;
	int32 last;
	while (colorer.GetColorRange(start, end, color)) {
		if (rule.Apply(text, length, start, end, first, last))
			painter.Add(first, last, color);
	}
}

int32
CompleteColoring::OfferMissedWords(SyntaxColorer& colorer, const char* text, int32 length,
                                   const RangeRule& rule, const RangePainter& painter, int threads,
                                   size_t pieceBytes)
{
	// The words are found a piece at a time and offered piece by piece in the order of the
	// text: the colorer's calls do not change the painter. In a large text a second thread
	// finds them ahead of the one that offers them; more would only wait, as the colorer
	// takes longer over a word than the search. Pieces start at a multiple of 64 bytes, as
	// the search goes.
	if (threads <= 0)
		threads = std::min(OrderedWork::ThreadsFor(size_t(length)), 2);
	if (pieceBytes == 0)
		pieceBytes = OFFER_PIECE_BYTES;
	pieceBytes = (pieceBytes + 63) / 64 * 64;
	size_t pieces = (size_t(length) + pieceBytes - 1) / pieceBytes;
	size_t window = size_t(threads) * 4;
	std::vector<std::vector<int32>> starts(window);
	int32 offered = 0;
	OrderedWork::Run(
	        pieces, threads, window,
	        [&](size_t piece, size_t slot) {
		        size_t first = piece * pieceBytes;
		        _FindMissedWords(text, size_t(length), rule, painter, first,
		                         std::min(size_t(length), first + pieceBytes), starts[slot]);
	        },
	        [&](size_t, size_t slot) {
		        for (int32 start : starts[slot])
			        colorer.TextInserted(start, 0, text);
		        offered += int32(starts[slot].size());
		        return true;
	        });
	return offered;
}

void
CompleteColoring::_FindMissedWords(const char* text, size_t length, const RangeRule& rule,
                                   const RangePainter& painter, size_t from, size_t to,
                                   std::vector<int32>& starts)
{
	// A word is offered at each byte that no range reached, that is no delimiter, and whose
	// byte before is a delimiter, coloured, or not there: the first byte of each word, or of
	// each uncoloured rest of one.
	const WordFileFacts& facts = rule.Facts();
	starts.clear();
	// Sixty-four bytes at a time: which are uncoloured, which of those lie within a word, and
	// of those which start one. Most uncoloured bytes are delimiters, in no order a branch
	// predictor could learn.
	const uint8* bytes = reinterpret_cast<const uint8*>(text);
	uint64 wordBefore = 0;
	if (from > 0)
		wordBefore = (painter.UncoloredBits(from - 64) >> 63) & !facts.IsDelimiter(bytes[from - 1]);
	for (size_t first = from; first < to; first += 64) {
		uint64 uncolored = painter.UncoloredBits(first);
		if (first + 64 > length)
			uncolored &= (uint64(1) << (length - first)) - 1;
		uint64 inWord = 0;
		for (uint64 rest = uncolored; rest != 0; rest &= rest - 1) {
			int bit = __builtin_ctzll(rest);
			inWord |= uint64(!facts.IsDelimiter(bytes[first + bit])) << bit;
		}
		for (uint64 start = inWord & ~(inWord << 1 | wordBefore); start != 0; start &= start - 1)
			starts.push_back(int32(first + __builtin_ctzll(start)));
		wordBefore = inWord >> 63;
	}
}
