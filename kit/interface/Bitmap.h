// An off-screen image in memory, which views can draw into.
#ifndef _BITMAP_H
#define _BITMAP_H

#include <interface/GraphicsDefs.h>
#include <interface/Rect.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class BView;

// BBitmap: pixels in B_RGB32 or B_RGBA32 (bytes blue, green, red, alpha), rows of
// BytesPerRow bytes, Bounds().IntegerWidth() + 1 pixels wide.
//
// A bitmap made to accept views keeps a hidden root view as large as itself; views added with
// AddChild draw into the bits. Drawing into them is done under the bitmap's own lock
// (Lock/Unlock), from any one thread at a time; Sync on a view finishes its drawing. Deleting
// the bitmap deletes its views. A bitmap belongs to no window and its views get no Draw or
// input.
class BBitmap
{
public:
	BBitmap(BRect bounds, color_space space, bool acceptsViews = false,
	        bool needsContiguous = false);
	virtual ~BBitmap();

	status_t InitCheck() const;
	bool IsValid() const;

	void* Bits() const;
	int32 BytesPerRow() const;
	int32 BitsLength() const;
	BRect Bounds() const;
	color_space ColorSpace() const;

	void AddChild(BView* view);
	bool RemoveChild(BView* view);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* FindView(const char* name) const;
	BView* FindView(BPoint point) const;

	bool Lock();
	void Unlock();
	bool IsLocked() const;

private:
	friend class BView;

	BRect fBounds;
	color_space fColorSpace;
	int32 fBytesPerRow;
	std::vector<uint8> fBits;
	BView* fRootView;
	std::recursive_mutex fLock;
	std::atomic<std::thread::id> fOwner;
	std::atomic<int32> fLockCount;
};

#endif // _BITMAP_H
