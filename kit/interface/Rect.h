// A rectangle in floating-point coordinates that includes both of its edges.
#ifndef _RECT_H
#define _RECT_H

#include <interface/Point.h>

#include <algorithm>

// Holds four edge coordinates and does its arithmetic straight on them; the order of the edges is
// checked just in IsValid and Intersects. An inverted rectangle therefore stands for an empty one,
// and can come out of InsetBy or operator&. InsetBy, OffsetBy and OffsetTo change the rectangle
// and return it for chaining, while their Copy forms leave the original alone.
class BRect
{
public:
	float left;
	float top;
	float right;
	float bottom;

	// The default rectangle is invalid: its right lies before its left.
	constexpr BRect() : left(0), top(0), right(-1), bottom(-1) {}
	constexpr BRect(float left, float top, float right, float bottom)
	    : left(left), top(top), right(right), bottom(bottom)
	{
	}
	constexpr BRect(BPoint leftTop, BPoint rightBottom)
	    : left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y)
	{
	}

	void Set(float newLeft, float newTop, float newRight, float newBottom)
	{
		left = newLeft;
		top = newTop;
		right = newRight;
		bottom = newBottom;
	}

	BPoint LeftTop() const { return BPoint(left, top); }
	BPoint RightBottom() const { return BPoint(right, bottom); }
	BPoint LeftBottom() const { return BPoint(left, bottom); }
	BPoint RightTop() const { return BPoint(right, top); }

	// The distance between the edges, one less than the pixels covered: edges 0 and 9 give 9 but
	// span ten columns.
	float Width() const { return right - left; }
	float Height() const { return bottom - top; }
	// Pixel counts: both edges are part of the rectangle.
	int32_t IntegerWidth() const { return (int32_t)(right - left); }
	int32_t IntegerHeight() const { return (int32_t)(bottom - top); }

	bool IsValid() const { return left <= right && top <= bottom; }

	// Negative amounts grow the rectangle. Too large an inset inverts it: edges 0 and 3 inset by 2
	// become 2 and 1.
	BRect& InsetBy(float dx, float dy)
	{
		left += dx;
		top += dy;
		right -= dx;
		bottom -= dy;
		return *this;
	}
	BRect& InsetBy(BPoint delta) { return InsetBy(delta.x, delta.y); }
	BRect InsetByCopy(float dx, float dy) const
	{
		BRect copy(*this);
		return copy.InsetBy(dx, dy);
	}

	BRect& OffsetBy(float dx, float dy)
	{
		left += dx;
		top += dy;
		right += dx;
		bottom += dy;
		return *this;
	}
	BRect& OffsetBy(BPoint delta) { return OffsetBy(delta.x, delta.y); }
	BRect OffsetByCopy(float dx, float dy) const
	{
		BRect copy(*this);
		return copy.OffsetBy(dx, dy);
	}

	BRect& OffsetTo(float x, float y)
	{
		// The far edges move first because they need the old left and top: moving 10 to 19 to x 0
		// gives a right of 9.
		right += x - left;
		bottom += y - top;
		left = x;
		top = y;
		return *this;
	}
	BRect& OffsetTo(BPoint point) { return OffsetTo(point.x, point.y); }
	BRect OffsetToCopy(float x, float y) const
	{
		BRect copy(*this);
		return copy.OffsetTo(x, y);
	}

	bool Contains(BPoint point) const
	{
		return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
	}
	bool Contains(const BRect& other) const
	{
		return other.left >= left && other.right <= right && other.top >= top &&
		       other.bottom <= bottom;
	}
	// Touching counts, since edges are included: 0 to 9 meets 9 to 12 but not 10 to 12.
	bool Intersects(const BRect& other) const
	{
		return IsValid() && other.IsValid() &&
		       std::max(left, other.left) <= std::min(right, other.right) &&
		       std::max(top, other.top) <= std::min(bottom, other.bottom);
	}

	// Intersection.
	BRect operator&(const BRect& other) const
	{
		// Without overlap the result is inverted: 0 to 4 with 6 to 9 gives left 6 and right 4, so
		// test it with IsValid.
		return BRect(std::max(left, other.left), std::max(top, other.top),
		             std::min(right, other.right), std::min(bottom, other.bottom));
	}
	// Union.
	BRect operator|(const BRect& other) const
	{
		// Edges are taken as they are, so a union with a default rectangle still pulls in its 0
		// and -1.
		return BRect(std::min(left, other.left), std::min(top, other.top),
		             std::max(right, other.right), std::max(bottom, other.bottom));
	}

	bool operator==(const BRect& other) const
	{
		return left == other.left && top == other.top && right == other.right &&
		       bottom == other.bottom;
	}
	bool operator!=(const BRect& other) const { return !(*this == other); }
};

#endif // _RECT_H
