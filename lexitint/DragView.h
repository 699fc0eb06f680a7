// A colour swatch: a framed square of one colour with a label, dragged out and dropped onto.
#ifndef _DRAG_VIEW_H
#define _DRAG_VIEW_H

#include <interface/View.h>
#include <support/String.h>

// DragView lives on the thread of the window that holds it: every call and hook runs there,
// with that window locked. MouseDown keeps the thread in a 40 ms polling loop while a button
// is held and the pointer has not moved, so the window handles nothing else meanwhile. The
// colour changes only through SetColor and through drops of a 'PSTE' message carrying
// "RGBColor"; nobody is told of a change, the owner reads it back with GetColor.
class DragView : public BView
{
public:
	DragView(BRect frame, const char* label);
	virtual ~DragView();

	void MessageReceived(BMessage* message) override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;

	// Draws the drag image into a view of a locked bitmap: a black frame around the colour
	// at alpha 100, as large as the view.
	void make_image(BView* view);
	// The colour made opaque.
	void SetColor(rgb_color color);
	// The colour as stored, alpha included.
	rgb_color GetColor();
	// Two upper-case hexadecimal digits for a byte; "XX" from 256 on.
	BString IntToHex(int value);

private:
	rgb_color fColor;
	BString fLabel;
};

#endif // _DRAG_VIEW_H
