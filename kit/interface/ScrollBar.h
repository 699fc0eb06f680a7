// A scroll bar that scrolls its target view.
#ifndef _SCROLL_BAR_H
#define _SCROLL_BAR_H

#include <interface/View.h>

// The thickness of a scroll bar in pixels, both edges included.
const float B_V_SCROLL_BAR_WIDTH = 14.0f;
const float B_H_SCROLL_BAR_HEIGHT = 14.0f;

// BScrollBar: a value between a minimum and a maximum, shown as a thumb in a track between two
// arrow buttons. A click on an arrow moves the value by the small step, a click in the track
// by the large step towards the pointer, and dragging the thumb follows the pointer. Each
// change of the value calls ValueChanged, which scrolls the target so that the value is its
// left (horizontal bar) or top (vertical bar) coordinate. A scroll bar lives on its window's
// thread like every view.
class BScrollBar : public BView
{
public:
	BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
	           orientation direction);
	virtual ~BScrollBar();

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;

	// Clamped to the range.
	void SetValue(float value);
	float Value() const;
	virtual void ValueChanged(float newValue);

	// The visible part of the target as a fraction of the whole, 0 to 1; sizes the thumb.
	void SetProportion(float proportion);
	float Proportion() const;
	void SetRange(float min, float max);
	void GetRange(float* min, float* max) const;
	void SetSteps(float smallStep, float largeStep);
	void GetSteps(float* smallStep, float* largeStep) const;

	void SetTarget(BView* target);
	BView* Target() const;
	orientation Orientation() const;

	// Where the parts are drawn, in the bar's coordinates.
	BRect DecrementArrowFrame() const;
	BRect IncrementArrowFrame() const;
	BRect ThumbFrame() const;

private:
	friend class BView;

	// The target scrolled by itself: the thumb follows without scrolling it again. The value
	// is kept as it is, since the target may already lie past a range not yet widened.
	void _FollowTarget(float value);
	float _Along(BPoint point) const;
	float _TrackLength() const;
	void _DrawArrow(BRect frame, bool increment);

	BView* fTarget;
	orientation fOrientation;
	float fMin;
	float fMax;
	float fValue;
	float fProportion;
	float fSmallStep;
	float fLargeStep;
	// While the thumb is dragged: where along the bar it was grabbed, from the thumb's start.
	bool fDraggingThumb;
	float fGrabOffset;
};

#endif // _SCROLL_BAR_H
