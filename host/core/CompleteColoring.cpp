// The whole parse, its walk, and the words it missed.
#include "CompleteColoring.h"

#include <vector>

void
CompleteColoring::Run(SyntaxColorer& colorer, const char* text, int32 length, const RangeRule& rule,
                      RangePainter& painter)
{
	colorer.ReparseAll(text);
	colorer.InitColorGet();
	Walk(colorer, text, length, rule, painter);
	painter.Resolve();
	if (OfferMissedWords(colorer, text, length, rule, painter) > 0) {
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

// Missed words offered at a time: the colorer's calls do not change the painter.
static const size_t OFFER_BATCH = 4096;

int32
CompleteColoring::OfferMissedWords(SyntaxColorer& colorer, const char* text, int32 length,
                                   const RangeRule& rule, const RangePainter& painter)
{
	// A word is offered at each byte that no range reached, that is no delimiter, and whose
	// byte before is a delimiter, coloured, or not there: the first byte of each word, or of
	// each uncoloured rest of one.
	const WordFileFacts& facts = rule.Facts();
	int32 offered = 0;
	// Sixty-four bytes at a time: which are uncoloured, which of those lie within a word, and
	// of those which start one. Most uncoloured bytes are delimiters, in no order a branch
	// predictor could learn. The words are offered in batches, so that the scan itself calls
	// nothing.
	std::vector<int32> starts;
	starts.reserve(OFFER_BATCH);
	auto offer = [&]() {
		for (int32 start : starts)
			colorer.TextInserted(start, 0, text);
		offered += int32(starts.size());
		starts.clear();
	};
	const uint8* bytes = reinterpret_cast<const uint8*>(text);
	uint64 wordBefore = 0;
	for (size_t first = 0; first < size_t(length); first += 64) {
		uint64 uncolored = painter.UncoloredBits(first);
		if (first + 64 > size_t(length))
			uncolored &= (uint64(1) << (size_t(length) - first)) - 1;
		uint64 inWord = 0;
		for (uint64 rest = uncolored; rest != 0; rest &= rest - 1) {
			int bit = __builtin_ctzll(rest);
			inWord |= uint64(!facts.IsDelimiter(bytes[first + bit])) << bit;
		}
		for (uint64 start = inWord & ~(inWord << 1 | wordBefore); start != 0; start &= start - 1) {
			starts.push_back(int32(first + __builtin_ctzll(start)));
			if (starts.size() == OFFER_BATCH)
				offer();
		}
		wordBefore = inWord >> 63;
	}
	offer();
	return offered;
}
