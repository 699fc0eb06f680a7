// A frame around a view with scroll bars along its right and bottom edges.
#ifndef _SCROLL_VIEW_H
#define _SCROLL_VIEW_H

#include <interface/ScrollBar.h>

// BScrollView: takes the target's place in the layout. Its frame is the target's frame grown
// by the border on every side and by a scroll bar's thickness to the right (vertical) and
// below (horizontal). The target moves inside, just within the border, and becomes the scroll
// view's child; the scroll bars lie outside the target's frame, right after its right and
// bottom edges, as long as the target is tall or wide, and follow the scroll view's size.
class BScrollView : public BView
{
public:
	BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	            uint32 flags = 0, bool horizontal = false, bool vertical = false,
	            border_style border = B_FANCY_BORDER);
	virtual ~BScrollView();

	void Draw(BRect updateRect) override;
	void FrameResized(float width, float height) override;

	BScrollBar* ScrollBar(orientation direction) const;
	BView* Target() const;
	border_style Border() const;

	// Pixels the border takes on each side.
	static float BorderSize(border_style border);

private:
	BView* fTarget;
	BScrollBar* fHorizontalBar;
	BScrollBar* fVerticalBar;
	border_style fBorder;
};

#endif // _SCROLL_VIEW_H
