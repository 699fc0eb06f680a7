// Off-screen images and the views that draw into them.
#include <interface/Bitmap.h>

#include <interface/View.h>

#include <cmath>

// Holds a zeroed pixel buffer and, if views are accepted, a hidden root view that the child calls
// go through. A refused size or colour space leaves the buffer empty, and that emptiness is the
// failure InitCheck and IsValid report. The lock is recursive, with its owner and depth kept
// beside it so that a thread can ask whether it is the holder.
BBitmap::BBitmap(BRect bounds, color_space space, bool acceptsViews, bool needsContiguous)
    : fBounds(bounds), fColorSpace(space), fBytesPerRow(0), fRootView(nullptr), fLockCount(0)
{
	(void)needsContiguous;
	// Bounds are inclusive: a Width() of 99 gives floor(99.5) + 1, or 100 pixels.
	int32 width = (int32)std::floor(bounds.Width() + 0.5f) + 1;
	int32 height = (int32)std::floor(bounds.Height() + 0.5f) + 1;
	bool supported = space == B_RGB32 || space == B_RGBA32;
	// Refuse sizes whose byte count would not fit the int32 BitsLength answers with.
	if (!supported || !bounds.IsValid() || width <= 0 || height <= 0 ||
	    (int64)width * height > INT32_MAX / 4) {
		fColorSpace = B_NO_COLOR_SPACE;
		return;
	}
	fBytesPerRow = width * 4;
	fBits.assign((size_t)fBytesPerRow * height, 0);
	if (acceptsViews) {
		// The root starts at 0, 0 even when the bounds do not.
		fRootView = new BView(BRect(0, 0, width - 1, height - 1), "_root_", B_FOLLOW_ALL, 0);
		fRootView->fBitmap = this;
		fRootView->SetViewColor(B_TRANSPARENT_COLOR);
	}
}

BBitmap::~BBitmap()
{
	delete fRootView;
}

status_t
BBitmap::InitCheck() const
{
	return fBits.empty() ? B_BAD_VALUE : B_OK;
}

bool
BBitmap::IsValid() const
{
	return !fBits.empty();
}

void*
BBitmap::Bits() const
{
	return fBits.empty() ? nullptr : (void*)fBits.data();
}

int32
BBitmap::BytesPerRow() const
{
	return fBytesPerRow;
}

int32
BBitmap::BitsLength() const
{
	return (int32)fBits.size();
}

BRect
BBitmap::Bounds() const
{
	return fBounds;
}

color_space
BBitmap::ColorSpace() const
{
	return fColorSpace;
}

void
BBitmap::AddChild(BView* view)
{
	// Without a root view nothing is added, and the view is not taken over.
	if (fRootView != nullptr)
		fRootView->AddChild(view);
}

bool
BBitmap::RemoveChild(BView* view)
{
	return fRootView != nullptr && fRootView->RemoveChild(view);
}

int32
BBitmap::CountChildren() const
{
	return fRootView != nullptr ? fRootView->CountChildren() : 0;
}

BView*
BBitmap::ChildAt(int32 index) const
{
	return fRootView != nullptr ? fRootView->ChildAt(index) : nullptr;
}

BView*
BBitmap::FindView(const char* name) const
{
	if (fRootView == nullptr)
		return nullptr;
	// Starts at the children so that the hidden root is never the answer.
	for (BView* child : fRootView->fChildren) {
		if (BView* found = child->FindView(name))
			return found;
	}
	return nullptr;
}

BView*
BBitmap::FindView(BPoint point) const
{
	if (fRootView == nullptr)
		return nullptr;
	BView* found = fRootView->_ViewAt(point);
	return found != fRootView ? found : nullptr;
}

bool
BBitmap::Lock()
{
	fLock.lock();
	fOwner = std::this_thread::get_id();
	fLockCount++;
	return true;
}

void
BBitmap::Unlock()
{
	// Unlocking a mutex the thread does not hold is undefined behaviour, so such a call is
	// ignored.
	if (fLockCount <= 0 || fOwner != std::this_thread::get_id())
		return;
	// The owner is cleared before the mutex is released; done afterwards, it could wipe out the
	// next holder's id.
	if (--fLockCount == 0)
		fOwner = std::thread::id();
	fLock.unlock();
}

bool
BBitmap::IsLocked() const
{
	return fLockCount > 0 && fOwner == std::this_thread::get_id();
}
