// A point in floating-point coordinates.
#ifndef _POINT_H
#define _POINT_H

// Holds a coordinate pair as two public floats with componentwise arithmetic: + and - build a new
// point, while Set, += and -= change this one.
class BPoint
{
public:
	float x;
	float y;

	constexpr BPoint() : x(0), y(0) {}
	constexpr BPoint(float x, float y) : x(x), y(y) {}

	void Set(float newX, float newY)
	{
		x = newX;
		y = newY;
	}

	BPoint operator+(const BPoint& other) const { return BPoint(x + other.x, y + other.y); }
	BPoint operator-(const BPoint& other) const { return BPoint(x - other.x, y - other.y); }
	BPoint& operator+=(const BPoint& other)
	{
		x += other.x;
		y += other.y;
		return *this;
	}
	BPoint& operator-=(const BPoint& other)
	{
		x -= other.x;
		y -= other.y;
		return *this;
	}
	// Exact, without tolerance: coordinates a rounding error apart differ, and a NaN coordinate
	// makes a point unequal even to itself.
	bool operator==(const BPoint& other) const { return x == other.x && y == other.y; }
	bool operator!=(const BPoint& other) const { return !(*this == other); }
};

#endif // _POINT_H
