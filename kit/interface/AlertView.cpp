// Drawing an alert's background and the icon that tells its kind.
#include <interface/private/AlertView.h>

#include <cmath>

namespace BPrivate {

namespace {

// Paints an alert's panel-coloured ground and, at its top left, an icon whose shape, colour and
// sign follow the alert's type. IconFrame settles both whether there is an icon and where it goes,
// and Draw takes an invalid rectangle from it as the word to draw nothing. The ground comes from
// the view colour set in the constructor, which BAlert also reads to colour its text view.
const float ICON_MARGIN = 10;

} // namespace

AlertView::AlertView(BRect frame, alert_type type)
    : BView(frame, "_alert_", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fType(type)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
}

BRect
AlertView::IconFrame() const
{
	if (fType == B_EMPTY_ALERT)
		return BRect();
	// Edges are inclusive, hence the - 1: the icon covers exactly ICON_SIZE pixels each way.
	return BRect(ICON_MARGIN, ICON_MARGIN, ICON_MARGIN + ICON_SIZE - 1,
	             ICON_MARGIN + ICON_SIZE - 1);
}

void
AlertView::Draw(BRect)
{
	BRect icon = IconFrame();
	if (!icon.IsValid())
		return;

	// Each kind has its own shape and colour, so the kinds are told apart at a glance.
	rgb_color fill;
	const char* sign;
	switch (fType) {
	case B_INFO_ALERT:
		fill = make_color(60, 110, 200);
		sign = "i";
		break;
	case B_IDEA_ALERT:
		fill = make_color(240, 200, 40);
		sign = "?";
		break;
	case B_WARNING_ALERT:
		fill = make_color(250, 170, 20);
		sign = "!";
		break;
	case B_STOP_ALERT:
	// An unknown type gets the stop alert's colours and sign on a plain square, since the octagon
	// below is only for B_STOP_ALERT itself.
	default:
		fill = make_color(210, 30, 30);
		sign = "!";
		break;
	}

	SetHighColor(fill);
	if (fType == B_WARNING_ALERT) {
		FillTriangle(BPoint((icon.left + icon.right) / 2, icon.top), icon.LeftBottom(),
		             icon.RightBottom());
	} else if (fType == B_STOP_ALERT) {
		// An octagon: the square with its four corners cut.
		float cut = 9;
		// Two crossing bars fill all but the 9-pixel corner squares; the triangles then fill the
		// inner half of each.
		FillRect(BRect(icon.left + cut, icon.top, icon.right - cut, icon.bottom));
		FillRect(BRect(icon.left, icon.top + cut, icon.right, icon.bottom - cut));
		FillTriangle(BPoint(icon.left, icon.top + cut), BPoint(icon.left + cut, icon.top),
		             BPoint(icon.left + cut, icon.top + cut));
		FillTriangle(BPoint(icon.right, icon.top + cut), BPoint(icon.right - cut, icon.top),
		             BPoint(icon.right - cut, icon.top + cut));
		FillTriangle(BPoint(icon.left, icon.bottom - cut), BPoint(icon.left + cut, icon.bottom),
		             BPoint(icon.left + cut, icon.bottom - cut));
		FillTriangle(BPoint(icon.right, icon.bottom - cut), BPoint(icon.right - cut, icon.bottom),
		             BPoint(icon.right - cut, icon.bottom - cut));
	} else
		FillRect(icon);

	BFont font;
	GetFont(&font);
	BFont bold(font);
	bold.SetFace(B_BOLD_FACE);
	bold.SetSize(18);
	// Set before measuring, because GetFontHeight and StringWidth answer for the view's current
	// font.
	SetFont(&bold);
	font_height height;
	GetFontHeight(&height);
	float x = std::floor((icon.left + icon.right + 1 - StringWidth(sign)) / 2);
	float y = std::floor(icon.bottom - 4 - height.descent);
	SetHighColor(fType == B_IDEA_ALERT || fType == B_WARNING_ALERT ? make_color(0, 0, 0)
	                                                               : make_color(255, 255, 255));
	// Text edges blend towards the low colour, so it must match the icon while the sign is drawn.
	SetLowColor(fill);
	DrawString(sign, BPoint(x, y));
	SetFont(&font);
	SetLowColor(ViewColor());
}

} // namespace BPrivate
