// A container that draws a frame around its children, with an optional label on the frame.
#ifndef _BOX_H
#define _BOX_H

#include <interface/View.h>

#include <string>

// BBox: draws its border (plain, fancy or none) along its bounds and, with a label, breaks the
// top line of the border for the text. It paints no ground of its own, so what lies under it
// shows through; its children draw over its inside.
class BBox : public BView
{
public:
	BBox(BRect frame, const char* name = nullptr,
	     uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	     uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
	     border_style border = B_FANCY_BORDER);
	virtual ~BBox();

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void FrameResized(float width, float height) override;

	virtual void SetBorder(border_style border);
	border_style Border() const;

	// Null removes the label.
	void SetLabel(const char* label);
	const char* Label() const;

	// The part of the box inside its border and below its label.
	BRect InnerFrame() const;

private:
	float _LabelTop() const;

	border_style fBorder;
	std::string fLabel;
	bool fHasLabel;
};

#endif // _BOX_H
