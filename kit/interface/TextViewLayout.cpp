// BTextView: measuring, placing and drawing the lines.
#include <interface/TextView.h>

#include <interface/ScrollView.h>

#include <algorithm>
#include <cmath>
#include <string>

using BPrivate::LineWidthCache;
using BPrivate::StyleRunList;
using BPrivate::TextStylePalette;

namespace {

// A style run may end inside a UTF-8 character; the character is measured and drawn whole, in
// the style of its first byte, so a piece ends only where a character does.
int32
CharacterEnd(const BPrivate::TextBuffer& text, int32 offset, int32 limit)
{
	while (offset < limit && ((uint8)text.ByteAt(offset) & 0xC0) == 0x80)
		offset++;
	return offset;
}

} // namespace

void
BTextView::_UpdateWrapWidth()
{
	fLayout.SetWrapWidth(fWordWrap ? fTextRect.Width() : 0);
}

float
BTextView::_AdvanceInRun(float x, int32 from, int32 to, uint32 style, std::string& bytes,
                         uint32* previous) const
{
	const BFont& font = fPalette.At(style).font;
	const BPrivate::AsciiMetrics* metrics = fPalette.Metrics(style);
	BPrivate::FontEngine& engine = BPrivate::FontEngine::Default();
	// previous: the character before from within its piece, for kerning, and on return the
	// last one measured (0 after a tab).
	uint32 none = 0;
	if (previous == nullptr)
		previous = &none;
	// Tabs stop at multiples of the tab width from the line's left edge.
	bytes.resize(to - from);
	fText.Copy(from, to - from, bytes.data());
	size_t start = 0;
	while (start < bytes.size()) {
		size_t tab = bytes.find('\t', start);
		size_t end = tab == std::string::npos ? bytes.size() : tab;
		size_t visible = end;
		// A line feed takes no room.
		while (visible > start && bytes[visible - 1] == '\n')
			visible--;
		if (visible > start)
			x += engine.MeasureWithTables(metrics, font.FaceIndex(), font.Size(),
			                              bytes.data() + start, (int32)(visible - start), previous);
		if (tab == std::string::npos)
			break;
		x = (std::floor(x / fTabWidth) + 1) * fTabWidth;
		*previous = 0;
		start = tab + 1;
	}
	return x;
}

float
BTextView::_Width(int32 from, int32 to) const
{
	// A long line is measured on from the last known position before `to`, which the same
	// fold reached before.
	float x = 0;
	int32 position = from;
	if (to - from >= LineWidthCache::SPACING)
		fWidths.Before(from, to, &position, &x);
	// Wrapping asks for the same line again and again, a word further each time: the fold
	// goes on from where the last one ended, kerning included.
	uint32 previous = 0;
	bool continued = false;
	if (fLastWidth.from == from && fLastWidth.to <= to && fLastWidth.to > position) {
		position = fLastWidth.to;
		x = fLastWidth.x;
		previous = fLastWidth.previous;
		continued = true;
	}
	std::string bytes;
	while (position < to) {
		int32 index = fRuns.IndexAt(position);
		StyleRunList::Run run = fRuns.RunAt(index);
		int32 runEnd = run.offset + run.length;
		int32 pieceEnd = CharacterEnd(fText, std::min(to, runEnd), to);
		if (pieceEnd <= position)
			pieceEnd = to;
		// A piece starts afresh at its run's start; a fold continued inside it kerns on.
		if (!continued || position == run.offset)
			previous = 0;
		continued = false;
		x = _AdvanceInRun(x, position, pieceEnd, run.style, bytes, &previous);
		position = pieceEnd;
		if (position == runEnd)
			fWidths.Note(from, position, x);
	}
	// A line feed at the end takes no room, which it would if more bytes followed it; and a
	// fold cut inside a character would decode it otherwise than the whole line does.
	if (to > from && fText.ByteAt(to - 1) != '\n' && (fText.ByteAt(to) & 0xC0) != 0x80)
		fLastWidth = LastWidth{from, to, x, previous};
	else
		fLastWidth = LastWidth{};
	return x;
}

float
BTextView::_LineHeight(int32 from, int32 to) const
{
	float ascent = 0;
	float descent = 0;
	int32 end = std::max(to, from + 1);
	for (int32 index = fRuns.IndexAt(from); index < fRuns.CountRuns(); index++) {
		StyleRunList::Run run = fRuns.RunAt(index);
		if (run.offset >= end && index > fRuns.IndexAt(from))
			break;
		const font_height& height = fPalette.At(run.style).height;
		ascent = std::max(ascent, height.ascent);
		descent = std::max(descent, height.descent + height.leading);
		// No later run can be taller, which on a long line of one font ends the walk early.
		if (ascent >= fPalette.MaxAscent() && descent >= fPalette.MaxDescent())
			break;
	}
	return std::ceil(ascent) + std::ceil(descent);
}

float
BTextView::_LineAscent(int32 line) const
{
	int32 from = fLayout.LineStart(line);
	int32 end = std::max(fLayout.LineEnd(line), from + 1);
	float ascent = 0;
	for (int32 index = fRuns.IndexAt(from); index < fRuns.CountRuns(); index++) {
		StyleRunList::Run run = fRuns.RunAt(index);
		if (run.offset >= end && index > fRuns.IndexAt(from))
			break;
		ascent = std::max(ascent, fPalette.At(run.style).height.ascent);
		if (ascent >= fPalette.MaxAscent())
			break;
	}
	return std::ceil(ascent);
}

int32
BTextView::_ContentEnd(int32 line) const
{
	int32 start = fLayout.LineStart(line);
	int32 end = fLayout.LineEnd(line);
	if (end > start && fText.ByteAt(end - 1) == '\n')
		end--;
	return end;
}

float
BTextView::_LineLeft(int32 line) const
{
	if (fAlignment == B_ALIGN_LEFT)
		return fTextRect.left;
	float width = _Width(fLayout.LineStart(line), _ContentEnd(line));
	float room = fTextRect.Width() - width;
	if (room <= 0)
		return fTextRect.left;
	return fTextRect.left + (fAlignment == B_ALIGN_RIGHT ? room : std::floor(room / 2));
}

void
BTextView::SetTextRect(BRect rect)
{
	fTextRect = rect;
	_UpdateWrapWidth();
	Invalidate();
}

BRect
BTextView::TextRect() const
{
	return fTextRect;
}

int32
BTextView::CountLines() const
{
	return fLayout.CountLines();
}

int32
BTextView::CurrentLine() const
{
	return LineAt(fSelectionStart);
}

float
BTextView::LineHeight(int32 line) const
{
	return fLayout.LineHeight(line);
}

float
BTextView::TextHeight(int32 startLine, int32 endLine) const
{
	int32 count = CountLines();
	startLine = std::clamp(startLine, (int32)0, count - 1);
	endLine = std::clamp(endLine, startLine, count - 1);
	return fLayout.LineTop(endLine + 1) - fLayout.LineTop(startLine);
}

int32
BTextView::LineAt(int32 offset) const
{
	return fLayout.LineAt(std::clamp(offset, (int32)0, TextLength()));
}

int32
BTextView::OffsetAt(int32 line) const
{
	return fLayout.LineStart(line);
}

BPoint
BTextView::PointAt(int32 offset, float* height) const
{
	offset = std::clamp(offset, (int32)0, TextLength());
	int32 line = LineAt(offset);
	if (height != nullptr)
		*height = fLayout.LineHeight(line);
	int32 start = fLayout.LineStart(line);
	return BPoint(_LineLeft(line) + _Width(start, std::min(offset, _ContentEnd(line))),
	              fTextRect.top + fLayout.LineTop(line));
}

int32
BTextView::OffsetAt(BPoint point) const
{
	float y = point.y - fTextRect.top;
	if (y < 0)
		return 0;
	if (y >= fLayout.TotalHeight())
		return TextLength();
	int32 line = fLayout.LineAtY(y);
	int32 start = fLayout.LineStart(line);
	int32 end = _ContentEnd(line);
	float x = point.x - _LineLeft(line);
	// The caret goes to the nearer edge of the character under the point.
	std::vector<int32> edges{start};
	for (int32 offset = start + 1; offset <= end; offset++) {
		if (offset == end || (fText.ByteAt(offset) & 0xC0) != 0x80)
			edges.push_back(offset);
	}
	int32 low = 0;
	int32 high = (int32)edges.size() - 1;
	while (low < high) {
		int32 middle = (low + high + 1) / 2;
		if (_Width(start, edges[middle]) <= x)
			low = middle;
		else
			high = middle - 1;
	}
	if (low + 1 < (int32)edges.size()) {
		float left = _Width(start, edges[low]);
		float right = _Width(start, edges[low + 1]);
		if (x - left > right - x)
			low++;
	}
	return edges[low];
}

void
BTextView::ScrollToOffset(int32 offset)
{
	if (Window() == nullptr)
		return;
	float height;
	BPoint point = PointAt(offset, &height);
	BRect bounds = Bounds();
	float x = bounds.left;
	float y = bounds.top;
	if (point.x < bounds.left)
		x = std::max(point.x - bounds.Width() / 4, 0.0f);
	else if (point.x + 1 > bounds.right)
		x = point.x + 1 - bounds.Width() + bounds.Width() / 4;
	if (point.y < bounds.top)
		y = point.y;
	else if (point.y + height > bounds.bottom + 1)
		y = point.y + height - bounds.Height() - 1;
	if (x != bounds.left || y != bounds.top)
		ScrollTo(std::max(x, 0.0f), std::max(y, 0.0f));
}

void
BTextView::ScrollToSelection()
{
	ScrollToOffset(fSelectionStart);
}

void
BTextView::FrameResized(float newWidth, float newHeight)
{
	BView::FrameResized(newWidth, newHeight);
	Invalidate();
}

void
BTextView::Draw(BRect updateRect)
{
	rgb_color low = LowColor();
	rgb_color high = HighColor();
	BFont viewFont;
	GetFont(&viewFont);
	FillRect(updateRect, B_SOLID_LOW);

	int32 first = fLayout.LineAtY(updateRect.top - fTextRect.top);
	int32 last = fLayout.LineAtY(updateRect.bottom - fTextRect.top);
	for (int32 line = first; line <= last; line++)
		_DrawLine(line, fTextRect.top + fLayout.LineTop(line));

	if (IsFocus() && fEditable && fSelectionStart == fSelectionEnd) {
		float height;
		BPoint caret = PointAt(fSelectionStart, &height);
		SetHighColor(high);
		StrokeLine(caret, BPoint(caret.x, caret.y + height - 1));
	}
	SetLowColor(low);
	SetHighColor(high);
	BView::SetFont(&viewFont);
	_UpdateScrollBars();
}

void
BTextView::_UpdateScrollBars()
{
	// The bars are the scroll view's that holds this view, if one does.
	BScrollView* scrollView = dynamic_cast<BScrollView*>(Parent());
	if (scrollView == nullptr)
		return;
	BRect bounds = Bounds();
	struct Axis
	{
		BScrollBar* bar;
		float extent;
		float visible;
		float offset;
	} axes[] = {
	        {scrollView->ScrollBar(B_VERTICAL), fLayout.TotalHeight() + fTextRect.top * 2,
	         bounds.Height() + 1, bounds.top},
	        // Only lines drawn so far are measured: a long document is never measured whole.
	        {scrollView->ScrollBar(B_HORIZONTAL), fWidestLine + fTextRect.left * 2,
	         bounds.Width() + 1, bounds.left},
	};
	for (const Axis& axis : axes) {
		if (axis.bar == nullptr)
			continue;
		// The range reaches where the view is, even past its text (the caret kept in from the
		// edge), so that the bar never throws the view back.
		float maximum = std::max({axis.extent - axis.visible, 0.0f, axis.offset});
		float oldMin, oldMax;
		axis.bar->GetRange(&oldMin, &oldMax);
		if (oldMin != 0 || oldMax != maximum)
			axis.bar->SetRange(0, maximum);
		float proportion = axis.extent > 0 ? std::min(axis.visible / axis.extent, 1.0f) : 1.0f;
		if (axis.bar->Proportion() != proportion)
			axis.bar->SetProportion(proportion);
		float line = fLayout.LineHeight(0);
		float smallStep, largeStep;
		axis.bar->GetSteps(&smallStep, &largeStep);
		if (smallStep != line || largeStep != std::max(axis.visible - line, line))
			axis.bar->SetSteps(line, std::max(axis.visible - line, line));
	}
}

void
BTextView::_DrawLine(int32 line, float lineTop)
{
	int32 start = fLayout.LineStart(line);
	int32 end = _ContentEnd(line);
	int32 lineEnd = fLayout.LineEnd(line);
	float left = _LineLeft(line);
	float height = fLayout.LineHeight(line);
	fWidestLine = std::max(fWidestLine, left - fTextRect.left + _Width(start, end));
	float baseline = lineTop + _LineAscent(line);
	rgb_color background = ViewColor();
	rgb_color highlight = tint_color(background, B_DARKEN_2_TINT);
	bool selected = fSelectable && fSelectionStart < fSelectionEnd &&
	                fSelectionStart < std::max(lineEnd, start + 1) && fSelectionEnd > start;

	if (selected) {
		float x1 = left + _Width(start, std::max(fSelectionStart, start));
		// A selected line feed highlights the rest of the line.
		float x2 = fSelectionEnd > end && lineEnd > end
		                   ? std::max(fTextRect.right, Bounds().right)
		                   : left + _Width(start, std::min(fSelectionEnd, end));
		SetHighColor(highlight);
		FillRect(BRect(x1, lineTop, x2 - 1, lineTop + height - 1));
	}

	// Only the runs that reach into the view are drawn, each measured on from the one before,
	// so a long line costs what its visible part costs. A glyph may stand out of its advance,
	// hence the margin.
	BRect bounds = Bounds();
	float margin = 0;
	int32 position = start;
	float runX = 0;
	std::string bytes;
	{
		StyleRunList::Run run = fRuns.RunAt(fRuns.IndexAt(start));
		margin = 2 * fPalette.At(run.style).font.Size();
	}
	float visibleLeft = bounds.left - left - margin;
	float visibleRight = bounds.right - left + margin;
	if (end - start >= LineWidthCache::SPACING)
		fWidths.BeforeX(start, visibleLeft, &position, &runX);
	while (position < end && runX <= visibleRight) {
		StyleRunList::Run run = fRuns.RunAt(fRuns.IndexAt(position));
		int32 runEnd = CharacterEnd(fText, std::min(end, run.offset + run.length), end);
		if (runEnd <= position)
			runEnd = end;
		float runEndX = _AdvanceInRun(runX, position, runEnd, run.style, bytes);
		if (runEnd == run.offset + run.length)
			fWidths.Note(start, runEnd, runEndX);
		if (runEndX >= visibleLeft)
			_DrawRun(position, runEnd, runX, run.style, selected, highlight, background, left,
			         baseline);
		runX = runEndX;
		position = runEnd;
	}
}

void
BTextView::_DrawRun(int32 runStart, int32 runEnd, float runX, uint32 styleId, bool selected,
                    rgb_color highlight, rgb_color background, float left, float baseline)
{
	const TextStylePalette::Style& style = fPalette.At(styleId);
	// Pieces end at tab and selection boundaries; each is placed where the line's fold puts
	// it, measured from its run's start.
	std::string bytes;
	std::string measured;
	int32 position = runStart;
	while (position < runEnd) {
		int32 pieceEnd = runEnd;
		if (fSelectionStart > position && fSelectionStart < pieceEnd)
			pieceEnd = fSelectionStart;
		if (fSelectionEnd > position && fSelectionEnd < pieceEnd)
			pieceEnd = fSelectionEnd;
		bytes.resize(pieceEnd - position);
		fText.Copy(position, pieceEnd - position, bytes.data());
		size_t tab = bytes.find('\t');
		if (tab == 0) {
			position++;
			continue;
		}
		if (tab != std::string::npos) {
			pieceEnd = position + (int32)tab;
			bytes.resize(tab);
		}
		float x = position == runStart ? runX
		                               : _AdvanceInRun(runX, runStart, position, styleId, measured);
		bool inSelection = selected && position >= fSelectionStart && position < fSelectionEnd;
		BView::SetFont(&style.font);
		SetHighColor(style.color);
		SetLowColor(inSelection ? highlight : background);
		DrawString(bytes.data(), (int32)bytes.size(), BPoint(left + x, baseline));
		position = pieceEnd;
	}
}
