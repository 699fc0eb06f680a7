// The input view of Huewave's window: one line of text shown in its own gradient.
#include "ColorTextView.h"

#include <cstring>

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

	for (const gradient_style& style : fGradient.styles)
		SetFontAndColor(style.offset, style.offset + 1, fFont, B_FONT_SIZE, &style.color);

	fHtml.SetTo(fGradient.fragment.data(), int32(fGradient.fragment.size()));
	if (fHtmlView != nullptr)
		fHtmlView->SetText(fHtml.String(), fHtml.Length(), nullptr);
}
