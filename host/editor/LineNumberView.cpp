// Drawing the line numbers beside the text view's lines.
#include "LineNumberView.h"

#include <interface/Font.h>
#include <interface/TextView.h>

#include <algorithm>
#include <cstdio>

namespace {

const float RIGHT_MARGIN = 6;
const rgb_color GUTTER_COLOR = {236, 236, 236, 255};
const rgb_color NUMBER_COLOR = {128, 128, 128, 255};

} // namespace

LineNumberView::LineNumberView(BRect frame, BTextView* textView)
    : BView(frame, "line numbers", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, B_WILL_DRAW),
      fTextView(textView), fShownTop(-1), fShownLines(-1)
{
	SetViewColor(GUTTER_COLOR);
	SetLowColor(GUTTER_COLOR);
	SetFont(be_fixed_font);
}

void
LineNumberView::SetTextView(BTextView* textView)
{
	fTextView = textView;
	fShownTop = -1;
	Invalidate();
}

float
LineNumberView::WidthFor(int32 lineCount)
{
	int32 digits = 1;
	for (int32 count = lineCount; count >= 10; count /= 10)
		digits++;
	// Room for four digits at least, so that the text does not move while a file grows.
	digits = std::max(digits, int32(4));
	return be_fixed_font->StringWidth("0") * float(digits) + 2 * RIGHT_MARGIN;
}

void
LineNumberView::TextViewDrawn()
{
	if (fTextView == nullptr)
		return;
	if (fTextView->Bounds().top != fShownTop || fTextView->CountLines() != fShownLines)
		Invalidate();
}

void
LineNumberView::Draw(BRect)
{
	BRect bounds = Bounds();
	SetHighColor(GUTTER_COLOR);
	FillRect(bounds);
	SetHighColor(tint_color(GUTTER_COLOR, B_DARKEN_1_TINT));
	StrokeLine(bounds.RightTop(), bounds.RightBottom());
	if (fTextView == nullptr)
		return;

	// The text view's own coordinates scroll; the gutter's stay, so it subtracts the top.
	BRect textBounds = fTextView->Bounds();
	fShownTop = textBounds.top;
	fShownLines = fTextView->CountLines();
	font_height height;
	be_fixed_font->GetHeight(&height);
	int32 first = fTextView->LineAt(fTextView->OffsetAt(BPoint(0, textBounds.top)));
	SetHighColor(NUMBER_COLOR);
	for (int32 line = std::max(first, int32(0)); line < fShownLines; line++) {
		float lineHeight = 0;
		BPoint start = fTextView->PointAt(fTextView->OffsetAt(line), &lineHeight);
		float top = start.y - textBounds.top;
		if (top > bounds.bottom)
			break;
		char number[16];
		snprintf(number, sizeof(number), "%d", int(line + 1));
		float width = StringWidth(number);
		// Level with the text's baseline: the text view draws the same font.
		float baseline = top + (lineHeight - (height.ascent + height.descent)) / 2 + height.ascent;
		DrawString(number, BPoint(bounds.right - RIGHT_MARGIN - width, baseline));
	}
}
