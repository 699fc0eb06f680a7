// The host's colour picker window: a colour control above a drag source of its colour.
#include "ColorPickerWindow.h"

#include "ColorDragSource.h"

#include <app/Message.h>
#include <interface/ColorControl.h>

namespace {

// Keeps a drag source in step with the colour control above it. The control's message reaches the
// window when the user changes the colour, and MessageReceived then copies the new value to the
// source, so the next drag carries it. The constructor lays both out from the control's own size.
const uint32 COLOR_CHANGED = 'ccCH';
const float MARGIN = 10;
const float SOURCE_HEIGHT = 25;

} // namespace

const char* const ColorPickerWindow::TITLE = "Pick Color";

ColorPickerWindow::ColorPickerWindow(BPoint leftTop)
    : BWindow(BRect(leftTop, leftTop + BPoint(100, 100)), TITLE, B_TITLED_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
{
	BView* background = new BView(Bounds(), "background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	background->SetViewColor(216, 216, 216, 255);
	AddChild(background);

	fControl = new BColorControl(BPoint(MARGIN, MARGIN), B_CELLS_32x8, 8, "color",
	                             new BMessage(COLOR_CHANGED));
	background->AddChild(fControl);
	// The control was given only a corner and a cell size, so its frame has to be read back before
	// the source and the window can be sized.
	BRect controlFrame = fControl->Frame();

	BRect sourceFrame(MARGIN, controlFrame.bottom + MARGIN, controlFrame.right,
	                  controlFrame.bottom + MARGIN + SOURCE_HEIGHT);
	fSource = new ColorDragSource(sourceFrame, "Drag this colour onto a swatch");
	background->AddChild(fSource);

	ResizeTo(controlFrame.right + MARGIN, sourceFrame.bottom + MARGIN);
	// Starts the control at the source's initial opaque black, so both agree before any change.
	fControl->SetValue(fSource->Color());
}

void
ColorPickerWindow::MessageReceived(BMessage* message)
{
	if (message->what != COLOR_CHANGED) {
		BWindow::MessageReceived(message);
		return;
	}
	rgb_color color = fControl->ValueAsColor();
	color.alpha = 255;
	fSource->SetColor(color);
}
