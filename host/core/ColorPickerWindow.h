// The host's colour picker: choose a colour, then drag it onto a swatch of a settings panel.
#ifndef _COLOR_PICKER_WINDOW_H
#define _COLOR_PICKER_WINDOW_H

#include <interface/Window.h>

class BColorControl;
class ColorDragSource;

// A window with its own thread: the colour control sends its changes to the window, which
// passes the colour to the drag source. Nothing else is shared with other threads. Closing
// it just ends it; the settings stay open.
class ColorPickerWindow : public BWindow
{
public:
	static const char* const TITLE;

	explicit ColorPickerWindow(BPoint leftTop);

	void MessageReceived(BMessage* message) override;

	// What the window's views are, for whoever drives it.
	BColorControl* Control() const { return fControl; }
	ColorDragSource* Source() const { return fSource; }

private:
	BColorControl* fControl;
	ColorDragSource* fSource;
};

#endif // _COLOR_PICKER_WINDOW_H
