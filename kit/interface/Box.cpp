// The framed box: its three border styles and the label set into the top edge.
#include <interface/Box.h>

#include <interface/private/ParentColor.h>

#include <cmath>

namespace {

// Where the label's text starts, from the box's left edge.
const float LABEL_INDENT = 6;

} // namespace

BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags, border_style border)
    : BView(frame, name, resizingMode, flags | B_FRAME_EVENTS), fBorder(border), fHasLabel(false)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
	// A frame and a label drawn over the parent: views added under the box before it, such
	// as the lines of an about panel, stay visible through it. Its colour still gives the
	// border's shades, the label's ground and its children's colour.
	fPaintsViewColor = false;
}

BBox::~BBox()
{
}

void
BBox::AttachedToWindow()
{
	BPrivate::AdoptParentColor(this);
	BView::AttachedToWindow();
}

float
BBox::_LabelTop() const
{
	if (!fHasLabel)
		return 0;
	font_height height;
	GetFontHeight(&height);
	// The border's top line runs through the middle of the label's letters.
	return std::floor((height.ascent + height.descent) / 2);
}

void
BBox::Draw(BRect)
{
	BRect frame = Bounds();
	frame.top += _LabelTop();
	rgb_color base = ViewColor();

	switch (fBorder) {
	case B_PLAIN_BORDER:
		SetHighColor(tint_color(base, B_DARKEN_2_TINT));
		StrokeRect(frame);
		break;
	case B_FANCY_BORDER: {
		// An engraved line: a shadow ring with a light ring one pixel inside and below it.
		BRect shadow = frame;
		shadow.right -= 1;
		shadow.bottom -= 1;
		BRect light = frame;
		light.left += 1;
		light.top += 1;
		SetHighColor(tint_color(base, B_LIGHTEN_MAX_TINT));
		StrokeRect(light);
		SetHighColor(tint_color(base, B_DARKEN_2_TINT));
		StrokeRect(shadow);
		break;
	}
	case B_NO_BORDER:
		break;
	}

	if (fHasLabel) {
		font_height height;
		GetFontHeight(&height);
		float width = StringWidth(fLabel.c_str());
		BRect gap(LABEL_INDENT - 2, 0, LABEL_INDENT + width + 1,
		          std::ceil(height.ascent + height.descent));
		SetHighColor(base);
		FillRect(gap);
		SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
		SetLowColor(base);
		DrawString(fLabel.c_str(), BPoint(LABEL_INDENT, std::floor(height.ascent)));
	}
}

void
BBox::FrameResized(float width, float height)
{
	// The border follows the edges, so the old one must go wherever it was drawn.
	Invalidate();
	BView::FrameResized(width, height);
}

void
BBox::SetBorder(border_style border)
{
	if (border == fBorder)
		return;
	fBorder = border;
	Invalidate();
}

border_style
BBox::Border() const
{
	return fBorder;
}

void
BBox::SetLabel(const char* label)
{
	fHasLabel = label != nullptr;
	fLabel = label != nullptr ? label : "";
	Invalidate();
}

const char*
BBox::Label() const
{
	return fHasLabel ? fLabel.c_str() : nullptr;
}

BRect
BBox::InnerFrame() const
{
	BRect inner = Bounds();
	float border = fBorder == B_FANCY_BORDER ? 2 : fBorder == B_PLAIN_BORDER ? 1 : 0;
	inner.InsetBy(border, border);
	if (fHasLabel) {
		font_height height;
		GetFontHeight(&height);
		inner.top = std::max(inner.top, std::ceil(height.ascent + height.descent));
	}
	return inner;
}
