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
	const WordFileFacts& facts = rule.Facts();
	int32 offered = 0;
	painter.ForEachRun([&](size_t runStart, size_t runEnd, uint32 colorIndex) {
		if (colorIndex != RangePainter::NO_COLOR || runStart >= size_t(length))
			return;
		size_t finish = runEnd < size_t(length) ? runEnd : size_t(length);
		size_t index = runStart;
		while (index < finish) {
			while (index < finish && facts.IsDelimiter(uint8(text[index])))
				index++;
			if (index >= finish)
				break;
			colorer.TextInserted(int(index), 0, text);
			offered++;
			while (index < finish && !facts.IsDelimiter(uint8(text[index])))
				index++;
		}
	});
	return offered;
}
