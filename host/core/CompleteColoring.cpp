// The whole parse, its walk, and the words it missed.
#include "CompleteColoring.h"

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

int32
CompleteColoring::OfferMissedWords(SyntaxColorer& colorer, const char* text, int32 length,
                                   const RangeRule& rule, const RangePainter& painter)
{
	// A word is offered at each byte that no range reached, that is no delimiter, and whose
	// byte before is a delimiter, coloured, or not there: the first byte of each word, or of
	// each uncoloured rest of one.
	const WordFileFacts& facts = rule.Facts();
	int32 offered = 0;
	// Whether the byte before is uncoloured and within a word; worked out without a branch,
	// since most uncoloured bytes are delimiters, in no order a predictor could learn.
	size_t nextIndex = 0;
	bool inWord = false;
	painter.ForEachUncolored(size_t(length), [&](size_t index) {
		bool word = !facts.IsDelimiter(uint8(text[index]));
		bool startsWord = word & !(inWord & (index == nextIndex));
		inWord = word;
		nextIndex = index + 1;
		if (startsWord) {
			colorer.TextInserted(int(index), 0, text);
			offered++;
		}
	});
	return offered;
}
