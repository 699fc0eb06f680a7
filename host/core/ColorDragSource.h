// A colour the user drags onto a settings swatch, sent in the swatches' own drop form.
#ifndef _COLOR_DRAG_SOURCE_H
#define _COLOR_DRAG_SOURCE_H

#include <interface/View.h>

// Lives on the thread of the window that holds it; SetColor and every hook run there with the
// window locked. A drag starts on the first movement with a button held and carries a
// 'PSTE' message: "RGBColor" (the colour, alpha included), "text/plain" ("#RRGGBB", seven
// bytes), "be:types" and "be:actions", which is what the swatches send and take.
class ColorDragSource : public BView
{
public:
	ColorDragSource(BRect frame, const char* label);

	void SetColor(rgb_color color);
	rgb_color Color() const { return fColor; }

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;

	// The drop form for a colour.
	static BMessage MakeDragMessage(rgb_color color);

private:
	rgb_color fColor;
	const char* fLabel;
};

#endif // _COLOR_DRAG_SOURCE_H
