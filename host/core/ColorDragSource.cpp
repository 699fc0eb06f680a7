// The picker's drag source: a framed sample of the colour and the drag out of it.
#include "ColorDragSource.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <kernel/OS.h>

#include <cstdio>

namespace {

// How long MouseDown waits between two looks at the pointer.
const bigtime_t POLL_INTERVAL = 20000;

} // namespace

// Keeps the label's pointer, not a copy, so the string must outlive the view.
ColorDragSource::ColorDragSource(BRect frame, const char* label)
    : BView(frame, "color source", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), fColor{0, 0, 0, 255},
      fLabel(label)
{
	SetViewColor(216, 216, 216, 255);
}

void
ColorDragSource::SetColor(rgb_color color)
{
	fColor = color;
	Invalidate();
}

void
ColorDragSource::Draw(BRect)
{
	BRect sample = Bounds();
	// Makes the sample a square as wide as the view is high; the label starts 6 to its right.
	sample.right = sample.bottom;
	SetHighColor(0, 0, 0);
	StrokeRect(sample);
	sample.InsetBy(1, 1);
	SetHighColor(fColor);
	FillRect(sample);

	font_height height;
	GetFontHeight(&height);
	SetHighColor(0, 0, 0);
	SetLowColor(ViewColor());
	// Centres the text's height on the view: with a bottom of 25, an ascent of 10 and a descent of
	// 2 the baseline is 16.5, and the text spans 6.5 to 18.5.
	MovePenTo(Bounds().bottom + 6, (Bounds().bottom + height.ascent - height.descent) / 2);
	DrawString(fLabel);
}

void
ColorDragSource::MouseDown(BPoint where)
{
	// Holds the window's thread until the button is released, which ends without a drag, or the
	// pointer leaves the pressed point.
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
	BMessage drag = MakeDragMessage(fColor);
	DragMessage(&drag, Bounds());
}

BMessage
ColorDragSource::MakeDragMessage(rgb_color color)
{
	BMessage message(B_PASTE);
	message.AddData("RGBColor", B_RGB_COLOR_TYPE, &color, sizeof(color));
	char text[8];
	snprintf(text, sizeof(text), "#%02X%02X%02X", color.red, color.green, color.blue);
	// The buffer's eighth byte is the terminating null, which is not sent.
	message.AddData("text/plain", B_MIME_TYPE, text, 7);
	message.AddString("be:types", "text/plain");
	message.AddInt32("be:actions", B_COPY_TARGET);
	message.AddInt32("be:actions", B_TRASH_TARGET);
	return message;
}
