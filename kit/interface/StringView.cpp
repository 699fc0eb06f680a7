// The static text view: its text, alignment and drawing.
#include <interface/StringView.h>

#include <interface/private/ParentColor.h>

#include <cmath>

// Holds a copy of a string and draws it from the top of the view, placed across by the alignment.
// A new text or alignment asks for a redraw, which measures the string again. The panel colours
// set at construction give way to the parent's view colour on attachment, unless that is
// transparent.
BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
                         uint32 flags)
    : BView(frame, name, resizingMode, flags), fText(text != nullptr ? text : ""),
      fAlignment(B_ALIGN_LEFT)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
	SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
}

BStringView::~BStringView()
{
}

void
BStringView::AttachedToWindow()
{
	BPrivate::AdoptParentColor(this);
	BView::AttachedToWindow();
}

void
BStringView::Draw(BRect)
{
	if (fText.empty())
		return;
	font_height height;
	GetFontHeight(&height);
	BRect bounds = Bounds();
	float width = StringWidth(fText.c_str());
	float x = bounds.left;
	// The + 1 counts the last pixel: in bounds 0 to 99, text 40 wide starts at 60, or at 30 when
	// centred.
	if (fAlignment == B_ALIGN_RIGHT)
		x = bounds.right + 1 - width;
	else if (fAlignment == B_ALIGN_CENTER)
		x = std::floor(bounds.left + (bounds.Width() + 1 - width) / 2);
	// DrawString takes the baseline, so the text goes down by its ascent to fit below the top
	// edge.
	DrawString(fText.c_str(), BPoint(x, bounds.top + std::ceil(height.ascent)));
}

void
BStringView::GetPreferredSize(float* width, float* height)
{
	font_height fontHeight;
	GetFontHeight(&fontHeight);
	if (width != nullptr)
		*width = std::ceil(StringWidth(fText.c_str()));
	if (height != nullptr)
		*height = std::ceil(fontHeight.ascent + fontHeight.descent + fontHeight.leading);
}

void
BStringView::SetText(const char* text)
{
	std::string newText = text != nullptr ? text : "";
	if (newText == fText)
		return;
	fText = newText;
	Invalidate();
}

// The pointer may go stale once SetText stores a different text.
const char*
BStringView::Text() const
{
	return fText.c_str();
}

void
BStringView::SetAlignment(alignment flag)
{
	if (flag == fAlignment)
		return;
	fAlignment = flag;
	Invalidate();
}

alignment
BStringView::Alignment() const
{
	return fAlignment;
}
