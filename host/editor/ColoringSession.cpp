// Keeping a colorer up to date with a document and applying what it delivers.
#include "ColoringSession.h"

#include "ColorerSetup.h"
#include "CompleteColoring.h"
#include "RangePainter.h"

#include <algorithm>
#include <cstring>

namespace {

// Past this size the lines an insertion touches are coloured as a whole text of their own:
// stepping through its words one call at a time would cost more and miss what a whole parse
// sees, and parsing the whole document would cost the rest of it too.
const int32 LARGE_INSERTION = 64 * 1024;

// The modules leave alpha at 0 for the colours they mean to be seen.
rgb_color
Opaque(rgb_color color)
{
	color.alpha = 255;
	return color;
}

} // namespace

const rgb_color ColoringSession::PLAIN_TEXT_COLOR = {0, 0, 0, 255};

ColoringSession::Target::~Target()
{
}

ColoringSession::ColoringSession() : fTextEnd(0), fPlainColor(PLAIN_TEXT_COLOR)
{
}

ColoringSession::~ColoringSession()
{
}

void
ColoringSession::SetColorer(std::unique_ptr<SyntaxColorer> colorer)
{
	fColorer = std::move(colorer);
	fRule = RangeRule();
	fPlainColor = PLAIN_TEXT_COLOR;
}

void
ColoringSession::SetModule(LanguageModule& module)
{
	RangeRule rule;
	rgb_color plain;
	std::string warning;
	SetColorer(ColorerSetup::Make(module, ColorerSetup::COLORS_SHIPPED_WHEN_NONE, rule, plain,
	                              warning));
	fRule = rule;
	SetPlainColor(plain);
}

void
ColoringSession::SetPlainColor(rgb_color color)
{
	fPlainColor = Opaque(color);
}

rgb_color
ColoringSession::BackgroundColor() const
{
	if (fColorer == nullptr)
		return rgb_color{255, 255, 255, 255};
	return Opaque(fColorer->GetBackgroundColor());
}

void
ColoringSession::SetText(const char* text, int32 length)
{
	fCopy.SetText(text, length);
	_FindTextEnd();
}

void
ColoringSession::Inserted(int32 offset, const char* bytes, int32 length, Target& target)
{
	if (offset < 0 || offset > TextLength() || length <= 0)
		return;
	fCopy.Insert(offset, bytes, length);
	const char* nul = static_cast<const char*>(memchr(bytes, '\0', size_t(length)));
	if (offset <= fTextEnd)
		fTextEnd = nul != nullptr ? offset + int32(nul - bytes) : fTextEnd + length;
	if (fColorer == nullptr)
		return;
	if (length > LARGE_INSERTION) {
		_ColorLines(offset, offset + length, target);
		return;
	}

	// The new bytes start plain: a delimiter among them keeps that colour, since the ranges
	// of the words around it leave it out.
	if (offset < fTextEnd)
		target.ApplyColor(offset, std::min(offset + length, fTextEnd), fPlainColor);
	const WordFileFacts& facts = fRule.Facts();
	std::vector<int32> positions = {offset};
	if (offset > 0)
		positions.push_back(offset - 1);
	for (int32 index = offset + 1; index < offset + length; index++) {
		if (facts.IsDelimiter(uint8(Text()[index - 1])) && !facts.IsDelimiter(uint8(Text()[index])))
			positions.push_back(index);
	}
	positions.push_back(offset + length);
	_Recolor(positions, false, length, target);
}

void
ColoringSession::Deleted(int32 start, int32 finish, Target& target)
{
	finish = std::min(finish, TextLength());
	if (start < 0 || finish <= start)
		return;
	fCopy.Delete(start, finish);
	if (fTextEnd >= finish)
		fTextEnd -= finish - start;
	else if (fTextEnd >= start)
		_FindTextEnd();
	if (fColorer == nullptr)
		return;

	std::vector<int32> positions = {start};
	if (start > 0)
		positions.push_back(start - 1);
	_Recolor(positions, true, finish - start, target);
}

void
ColoringSession::RecolorAt(int32 position, Target& target)
{
	if (fColorer != nullptr)
		_Recolor({position}, false, 0, target);
}

void
ColoringSession::ColorAll(Target& target)
{
	if (fColorer == nullptr)
		return;
	RangePainter painter{size_t(TextLength()), size_t(fTextEnd)};
	CompleteColoring::Run(*fColorer, Text(), fTextEnd, fRule, painter);

	const std::vector<rgb_color>& palette = painter.Palette();
	painter.ForEachRun([&](size_t runStart, size_t runEnd, uint32 colorIndex) {
		rgb_color runColor =
		        colorIndex == RangePainter::NO_COLOR ? fPlainColor : Opaque(palette[colorIndex]);
		target.ApplyColor(int32(runStart), int32(runEnd), runColor);
	});
}

void
ColoringSession::_ColorLines(int32 start, int32 finish, Target& target)
{
	// Strings and comments end with their line and every word stops at a line feed, so the
	// lines that hold [start, finish) colour as they would in the whole text. The colorer
	// gets them as a text of their own, after the last two bytes of the line before: it never
	// looks for an opening quote in a text's first two bytes, which in the whole text are
	// not on this line.
	const char* text = Text();
	int32 lineStart = start;
	while (lineStart > 0 && text[lineStart - 1] != '\n')
		lineStart--;
	int32 lineEnd = finish;
	while (lineEnd < fTextEnd && text[lineEnd] != '\n')
		lineEnd++;
	if (lineEnd < fTextEnd)
		lineEnd++;
	int32 from = std::max(lineStart - 2, 0);
	int32 colorEnd = std::min(lineEnd, fTextEnd);
	// What lies past the colorer's text, after a NUL byte, shows plain.
	if (finish > colorEnd)
		target.ApplyColor(std::max(colorEnd, start), finish, fPlainColor);
	if (colorEnd <= lineStart)
		return;
	std::string lines(text + from, size_t(colorEnd - from));
	RangePainter painter{lines.size(), lines.size()};
	CompleteColoring::Run(*fColorer, lines.c_str(), int32(lines.size()), fRule, painter);

	const std::vector<rgb_color>& palette = painter.Palette();
	painter.ForEachRun([&](size_t runStart, size_t runEnd, uint32 colorIndex) {
		int32 first = std::max(from + int32(runStart), lineStart);
		int32 last = from + int32(runEnd);
		if (last <= first)
			return;
		rgb_color runColor =
		        colorIndex == RangePainter::NO_COLOR ? fPlainColor : Opaque(palette[colorIndex]);
		target.ApplyColor(first, last, runColor);
	});
}

void
ColoringSession::_Recolor(const std::vector<int32>& positions, bool deleted, int32 length,
                          Target& target)
{
	// Only positions within the colorer's text: it ends at the first NUL byte.
	for (int32 position : positions) {
		if (position > fTextEnd)
			continue;
		if (deleted)
			fColorer->TextDeleted(position, length, Text());
		else
			fColorer->TextInserted(position, length, Text());
	}
	_Walk(target);
}

void
ColoringSession::_Walk(Target& target)
{
	fColorer->InitColorGet();
	int start;
	int end;
	rgb_color color;
	int32 first;
	int32 last;
	while (fColorer->GetColorRange(start, end, color)) {
		if (fRule.Apply(Text(), fTextEnd, start, end, first, last))
			target.ApplyColor(first, last + 1, Opaque(color));
	}
}

void
ColoringSession::_FindTextEnd()
{
	fTextEnd = int32(strlen(Text()));
}
