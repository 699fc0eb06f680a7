// A colour that one window's thread writes and another's reads, always as a whole.
#ifndef _SHARED_COLOR_H
#define _SHARED_COLOR_H

#include <interface/GraphicsDefs.h>

#include <atomic>
#include <cstring>

// The four bytes of an rgb_color kept in one atomic word, so that a reader never sees a
// colour half-written. A picker keeps the address of one and writes through it from its
// thread; the input view loads a copy on its own. Any thread may load or store at any time.
class SharedColor
{
public:
	SharedColor() : fBits(0) {}
	explicit SharedColor(rgb_color color) : fBits(_Pack(color)) {}
	SharedColor(const SharedColor&) = delete;
	SharedColor& operator=(const SharedColor&) = delete;

	rgb_color Load() const { return _Unpack(fBits.load(std::memory_order_acquire)); }
	void Store(rgb_color color) { fBits.store(_Pack(color), std::memory_order_release); }

	SharedColor& operator=(rgb_color color)
	{
		Store(color);
		return *this;
	}
	operator rgb_color() const { return Load(); }

private:
	// The word holds the bytes in the colour's own memory order.
	static uint32 _Pack(rgb_color color)
	{
		uint32 bits;
		memcpy(&bits, &color, sizeof(bits));
		return bits;
	}
	static rgb_color _Unpack(uint32 bits)
	{
		rgb_color color;
		memcpy(&color, &bits, sizeof(color));
		return color;
	}

	std::atomic<uint32> fBits;
};

static_assert(sizeof(SharedColor) == sizeof(rgb_color), "a shared colour is laid out as one");
static_assert(std::atomic<uint32>::is_always_lock_free, "loads and stores never take a lock");

#endif // _SHARED_COLOR_H
