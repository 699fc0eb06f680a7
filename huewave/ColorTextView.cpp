// The input view of Huewave's window: one line of text shown in its own gradient.
#include "ColorTextView.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const float INPUT_FONT_SIZE = 34.0f;

} // namespace

CColorTextView::CColorTextView(BRect frame)
    : BTextView(frame, "TextViewColor", BRect(0, 0, 0, 0), B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW),
      fWrapAfterSpace(false), fHtmlView(nullptr), fFont(nullptr)
{
	SetStylable(true);
	SetWordWrap(false);
	fFont = new BFont(be_plain_font);
	fFont->SetSize(INPUT_FONT_SIZE);
	// Only typed line feeds are refused; the text stays one line as the user enters it.
	DisallowChar('\n');
}

CColorTextView::~CColorTextView()
{
	delete fFont;
}

int32
CColorTextView::GetLenWithoutSpaces(const char* text)
{
	return int32(CountVisibleBytes(text, strlen(text)));
}

void
CColorTextView::InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs)
{
	BTextView::InsertText(text, length, offset, runs);
	_TextChanged();
}

void
CColorTextView::DeleteText(int32 start, int32 finish)
{
	BTextView::DeleteText(start, finish);
	_TextChanged();
}

void
CColorTextView::_TextChanged()
{
	// The text rectangle is as wide as the text, so the one line scrolls sideways.
	float width = fFont->StringWidth(Text());
	SetTextRect(BRect(0, 0, width, 0));
	Invalidate();
	RefreshHtml();
}

void
CColorTextView::RefreshHtml()
{
	// One copy of each colour for the whole run: a picker may store a new one meanwhile, and
	// the 'REFR' it posts brings that one in with the next run.
	rgb_color start = fStartColor.Load();
	rgb_color end = fEndColor.Load();
	const char* text = Text();
	GenerateGradient(text, strlen(text), start, end,
	                 fWrapAfterSpace ? GRADIENT_SPACE_AS_LINE_FEED : GRADIENT_SPACE_AS_SPACE,
	                 fGradient);

	_ApplyGradient();

	fHtml.SetTo(fGradient.fragment.data(), int32(fGradient.fragment.size()));
	if (fHtmlView != nullptr)
		fHtmlView->SetText(fHtml.String(), fHtml.Length(), nullptr);
}

namespace {

bool
SameStyle(const text_run& run, const BFont& font, rgb_color color)
{
	return run.font == font && memcmp(&run.color, &color, sizeof(color)) == 0;
}

} // namespace

void
CColorTextView::_ApplyGradient()
{
	// Each visible byte takes its colour and the input size, keeping its other font
	// properties, as a call for each with B_FONT_SIZE would give it. Only the bytes whose
	// style that changes are restyled, in one pass: typing at the end of a long text, where
	// every colour stays as it was, restyles next to nothing.
	const std::vector<gradient_style>& styles = fGradient.styles;
	if (styles.empty())
		return;
	int32 textStart = styles.front().offset;
	text_run_array* current = RunArray(textStart, styles.back().offset + 1);
	if (current == nullptr) {
		for (const gradient_style& style : styles)
			SetFontAndColor(style.offset, style.offset + 1, fFont, B_FONT_SIZE, &style.color);
		return;
	}
	// The run of current holding an offset, for offsets that only grow.
	int32 runIndex = 0;
	auto runAt = [&](int32 offset) -> const text_run& {
		while (runIndex + 1 < current->count &&
		       textStart + current->runs[runIndex + 1].offset <= offset)
			runIndex++;
		return current->runs[runIndex];
	};
	auto sized = [&](const BFont& font) {
		BFont result(font);
		result.SetSize(fFont->Size());
		return result;
	};

	// A run already in the input size only needs its colours compared.
	float size = fFont->Size();
	size_t first = styles.size();
	size_t last = 0;
	for (size_t index = 0; index < styles.size(); index++) {
		const text_run& run = runAt(styles[index].offset);
		if (run.font.Size() != size ||
		    memcmp(&run.color, &styles[index].color, sizeof(rgb_color)) != 0) {
			first = std::min(first, index);
			last = index;
		}
	}
	if (first == styles.size()) {
		FreeRunArray(current);
		return;
	}

	// The runs from the first changed byte to the last, spaces among them kept as they are.
	int32 start = styles[first].offset;
	int32 end = styles[last].offset + 1;
	std::vector<text_run> wanted;
	runIndex = 0;
	size_t next = first;
	for (int32 offset = start; offset < end; offset++) {
		const text_run& run = runAt(offset);
		BFont font = run.font;
		rgb_color color = run.color;
		if (next <= last && styles[next].offset == offset) {
			font = sized(run.font);
			color = styles[next].color;
			next++;
		}
		if (wanted.empty() || !SameStyle(wanted.back(), font, color))
			wanted.push_back(text_run{offset - start, font, color});
	}
	FreeRunArray(current);

	text_run_array* runs = AllocRunArray(int32(wanted.size()));
	if (runs == nullptr) {
		for (size_t index = first; index <= last; index++) {
			SetFontAndColor(styles[index].offset, styles[index].offset + 1, fFont, B_FONT_SIZE,
			                &styles[index].color);
		}
		return;
	}
	for (size_t index = 0; index < wanted.size(); index++)
		runs->runs[index] = wanted[index];
	SetRunArray(start, end, runs);
	FreeRunArray(runs);
}
