// The colour swatch: drawing, the drag out of it and drops onto it.
#include "DragView.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/Bitmap.h>
#include <interface/Window.h>
#include <kernel/OS.h>

#include <cstring>

namespace {

const rgb_color BLACK = {0, 0, 0, 255};
const rgb_color PANEL_GREY = {216, 216, 216, 255};
// How long MouseDown waits between two looks at the pointer.
const bigtime_t POLL_INTERVAL = 40000;

char
HexDigit(int digit)
{
	return digit < 10 ? char('0' + digit) : char('A' + digit - 10);
}

} // namespace

DragView::DragView(BRect frame, const char* label)
    : BView(frame, "DragView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fColor{0, 0, 0, 255}, fLabel(label)
{
	SetViewColor(PANEL_GREY);
}

DragView::~DragView()
{
}

void
DragView::MessageReceived(BMessage* message)
{
	if (message->what != B_PASTE) {
		BView::MessageReceived(message);
		return;
	}
	const void* data;
	ssize_t size;
	// The alpha comes as it was sent. An item too short for a colour is taken as none
	// rather than read past its end.
	if (message->FindData("RGBColor", B_RGB_COLOR_TYPE, &data, &size) == B_OK &&
	    size >= ssize_t(sizeof(rgb_color))) {
		memcpy(&fColor, data, sizeof(rgb_color));
		Invalidate();
	}
}

void
DragView::Draw(BRect)
{
	SetLowColor(fColor);
	SetHighColor(BLACK);

	float height = Bounds().bottom;
	BRect square = Bounds();
	square.right = height;
	StrokeRect(square);
	square.InsetBy(1, 1);
	FillRect(square, B_SOLID_LOW);
	square.right += 5;

	SetHighColor(BLACK);
	SetLowColor(PANEL_GREY);
	MovePenTo(square.right, square.bottom - 5);
	DrawString(fLabel.String());
}

void
DragView::MouseDown(BPoint where)
{
	// Any movement at all with a button held is a drag; a release before it is nothing.
	for (;;) {
		BPoint point;
		uint32 buttons;
		GetMouse(&point, &buttons);
		if (buttons == 0)
			return;
		if (point != where)
			break;
		snooze(POLL_INTERVAL);
	}

	BMessage drag(B_PASTE);
	drag.AddData("RGBColor", B_RGB_COLOR_TYPE, &fColor, sizeof(fColor));
	BString text("#");
	text += IntToHex(fColor.red);
	text += IntToHex(fColor.green);
	text += IntToHex(fColor.blue);
	// Seven bytes, without a terminating zero: the receiver takes it as plain text.
	drag.AddData("text/plain", B_MIME_TYPE, text.String(), text.Length());
	drag.AddString("be:types", "text/plain");
	drag.AddInt32("be:actions", B_COPY_TARGET);
	drag.AddInt32("be:actions", B_TRASH_TARGET);

	BBitmap* image = new BBitmap(Bounds(), B_RGB32, true, false);
	BView* imageView = new BView(Bounds(), "_bmv", B_FOLLOW_NONE, B_WILL_DRAW);
	image->Lock();
	image->AddChild(imageView);
	make_image(imageView);
	imageView->Sync();
	image->Unlock();

	// The image starts exactly over the swatch; it belongs to the drag from here on.
	DragMessage(&drag, image, B_OP_ALPHA, where, Window());
}

void
DragView::make_image(BView* view)
{
	rgb_color color = fColor;
	color.alpha = 100;
	view->SetLowColor(color);
	view->SetHighColor(BLACK);
	BRect bounds = view->Bounds();
	view->StrokeRect(bounds);
	bounds.InsetBy(1, 1);
	view->FillRect(bounds, B_SOLID_LOW);
}

void
DragView::SetColor(rgb_color color)
{
	fColor = color;
	fColor.alpha = 255;
	Invalidate();
}

rgb_color
DragView::GetColor()
{
	return fColor;
}

BString
DragView::IntToHex(int value)
{
	if (value == 0)
		return BString("00");
	int high = value / 16;
	// Negative values are never passed by the swatch; they get the same answer as values
	// too large, rather than characters below '0'.
	if (high > 15 || value < 0)
		return BString("XX");
	char digits[3] = {HexDigit(high), HexDigit(value - 16 * high), '\0'};
	return BString(digits);
}
