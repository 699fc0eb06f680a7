// The display thread's work on the windows: creating, showing, moving and painting them, and
// the drag picture drawn over them.
#include <display/private/SdlDisplay.h>

#include <display/private/Painter.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace BPrivate {

namespace {

const int32 LARGEST_SIZE = 16384;
// How long after showing a window its manager may take to place it, on a loaded machine too.
const Uint32 PLACING_TIME_MS = 5000;
// How many of the manager's moves in that time are undone; a user's drag soon after showing
// is thus held back no more than this.
const int32 PLACEMENTS = 3;

// The SDL window's flags for a kind of window; whether it resizes is set once it exists.
Uint32
WindowFlags(window_type type)
{
	Uint32 flags = SDL_WINDOW_HIDDEN;
	switch (type) {
	case B_UNTYPED_WINDOW:
	case B_BORDERED_WINDOW:
		flags |= SDL_WINDOW_BORDERLESS;
		break;
	case B_FLOATING_WINDOW:
		flags |= SDL_WINDOW_UTILITY;
		break;
	default:
		break;
	}
	return flags;
}

int32
PixelWidth(BRect frame)
{
	return std::max<int32>(1, frame.IntegerWidth() + 1);
}

int32
PixelHeight(BRect frame)
{
	return std::max<int32>(1, frame.IntegerHeight() + 1);
}

} // namespace

void
SdlDisplay::_ApplyChanges()
{
	std::vector<std::pair<SDL_Window*, SDL_Rect>> updates;
	{
		std::lock_guard<std::recursive_mutex> guard(fLock);
		for (int32 surface : fDestroyed) {
			auto found = fNatives.find(surface);
			if (found == fNatives.end())
				continue;
			if (found->second.window != nullptr)
				SDL_DestroyWindow(found->second.window);
			fNatives.erase(found);
		}
		fDestroyed.clear();
		for (const auto& entry : fChanged) {
			if (const Surface* surface = _Find(entry.first))
				_Apply(entry.first, fNatives[entry.first], *surface);
		}
		fChanged.clear();
		for (int32 surface : fRaised)
			_Raise(surface);
		fRaised.clear();
		_PlaceDragImage();
		for (const auto& entry : fDirty) {
			auto native = fNatives.find(entry.first);
			const Surface* surface = _Find(entry.first);
			if (native == fNatives.end() || surface == nullptr || !native->second.shown)
				continue;
			SDL_Rect painted;
			if (_Paint(entry.first, native->second, *surface, entry.second, &painted))
				updates.push_back({native->second.window, painted});
		}
		fDirty.clear();
		_RaiseActive();
	}
	// Sending pixels to the server may take a while; windows present meanwhile.
	for (const auto& update : updates)
		SDL_UpdateWindowSurfaceRects(update.first, &update.second, 1);
}

void
SdlDisplay::_Apply(int32 id, Native& native, const Surface& surface)
{
	if (native.window == nullptr) {
		native.frame = surface.frame;
		native.window = SDL_CreateWindow(surface.title.c_str(), (int)surface.frame.left,
		                                 (int)surface.frame.top, PixelWidth(surface.frame),
		                                 PixelHeight(surface.frame), WindowFlags(surface.type));
		if (native.window == nullptr) {
			fprintf(stderr, "kit: cannot open the window \"%s\": %s\n", surface.title.c_str(),
			        SDL_GetError());
			return;
		}
		native.windowID = SDL_GetWindowID(native.window);
		native.title = surface.title;
	}
	if (native.title != surface.title) {
		native.title = surface.title;
		SDL_SetWindowTitle(native.window, surface.title.c_str());
	}
	// The window taking a frame the user gave it, perhaps one already left behind, is no move
	// of its own.
	bool echo = false;
	if (native.frame != surface.frame) {
		auto found = std::find(native.reported.begin(), native.reported.end(), surface.frame);
		echo = found != native.reported.end();
		native.reported.erase(native.reported.begin(), echo ? found + 1 : native.reported.end());
	}
	bool sizeChanged = !echo && _ApplyFrame(native, surface);
	if (native.flags != surface.flags || sizeChanged) {
		native.flags = surface.flags;
		_ApplyResizing(native, surface);
	}
	if (native.shown != surface.shown) {
		native.shown = surface.shown;
		if (surface.shown) {
			// Floating and modal windows belong to the window that was active, so that the
			// window manager keeps them above it.
			if ((surface.type == B_FLOATING_WINDOW || surface.type == B_MODAL_WINDOW) &&
			    fOwner >= 0 && fOwner != id) {
				auto owner = fNatives.find(fOwner);
				if (owner != fNatives.end() && owner->second.window != nullptr) {
					SDL_SetWindowModalFor(native.window, owner->second.window);
					native.owned = true;
				}
			}
			SDL_ShowWindow(native.window);
			native.placingUntil = SDL_GetTicks() + PLACING_TIME_MS;
			native.placements = PLACEMENTS;
			native.dirty = BRect(0, 0, surface.pixels.width - 1, surface.pixels.height - 1);
			fDirty[id] = native.dirty;
		} else
			SDL_HideWindow(native.window);
	}
}

// Moves and resizes the SDL window to the surface's frame; whether the size changed.
bool
SdlDisplay::_ApplyFrame(Native& native, const Surface& surface)
{
	if (native.frame.LeftTop() != surface.frame.LeftTop()) {
		SDL_SetWindowPosition(native.window, (int)surface.frame.left, (int)surface.frame.top);
		native.frame.OffsetTo(surface.frame.LeftTop());
	}
	if (native.frame.Width() == surface.frame.Width() &&
	    native.frame.Height() == surface.frame.Height())
		return false;
	// SDL clamps a new size to the limits it was given, and a window of fixed size was given
	// its old size as both: they go first, and _ApplyResizing sets the new ones after.
	SDL_SetWindowMinimumSize(native.window, 1, 1);
	SDL_SetWindowMaximumSize(native.window, LARGEST_SIZE, LARGEST_SIZE);
	SDL_SetWindowSize(native.window, PixelWidth(surface.frame), PixelHeight(surface.frame));
	native.frame = surface.frame;
	return true;
}

void
SdlDisplay::_ApplyResizing(Native& native, const Surface& surface)
{
	uint32 flags = surface.flags;
	bool fixedWidth = (flags & (B_NOT_RESIZABLE | B_NOT_H_RESIZABLE)) != 0;
	bool fixedHeight = (flags & (B_NOT_RESIZABLE | B_NOT_V_RESIZABLE)) != 0;
	// Alerts and borderless windows keep the size their code gives them.
	if (surface.type == B_MODAL_WINDOW || surface.type == B_BORDERED_WINDOW ||
	    surface.type == B_UNTYPED_WINDOW)
		fixedWidth = fixedHeight = true;
	SDL_SetWindowResizable(native.window, fixedWidth && fixedHeight ? SDL_FALSE : SDL_TRUE);
	int32 width = PixelWidth(surface.frame), height = PixelHeight(surface.frame);
	SDL_SetWindowMinimumSize(native.window, fixedWidth ? width : 1, fixedHeight ? height : 1);
	SDL_SetWindowMaximumSize(native.window, fixedWidth ? width : LARGEST_SIZE,
	                         fixedHeight ? height : LARGEST_SIZE);
}

// Copies a part of the surface's pixels into its window; false when there is nothing to send.
bool
SdlDisplay::_Paint(int32 id, Native& native, const Surface& surface, BRect rect, SDL_Rect* painted)
{
	SDL_Surface* target = SDL_GetWindowSurface(native.window);
	if (target == nullptr)
		return false;
	int32 left = std::max<int32>(0, (int32)rect.left);
	int32 top = std::max<int32>(0, (int32)rect.top);
	int32 right = std::min<int32>({(int32)rect.right, surface.pixels.width - 1, target->w - 1});
	int32 bottom = std::min<int32>({(int32)rect.bottom, surface.pixels.height - 1, target->h - 1});
	if (left > right || top > bottom)
		return false;
	if (SDL_MUSTLOCK(target))
		SDL_LockSurface(target);
	const uint32* source = surface.pixels.pixels.data() + (size_t)top * surface.pixels.width + left;
	int32 sourcePixelsPerRow = surface.pixels.width;
	// Where the drag picture lies, the window's pixels and the picture are put together first.
	std::vector<uint32> composed;
	BRect area(left, top, right, bottom);
	if (id == fDragSurface && fDragRect.Intersects(area)) {
		int32 width = right - left + 1, height = bottom - top + 1;
		composed.resize((size_t)width * height);
		for (int32 y = 0; y < height; y++)
			memcpy(&composed[(size_t)y * width], source + (size_t)y * sourcePixelsPerRow,
			       sizeof(uint32) * width);
		Painter painter(composed.data(), width, height, width, BRect(0, 0, width - 1, height - 1));
		painter.SetMode(fDragMode);
		painter.DrawPixels(fDragPixels.pixels.data(), fDragPixels.width,
		                   BRect(0, 0, fDragPixels.width - 1, fDragPixels.height - 1),
		                   fDragRect.OffsetByCopy(-left, -top), fDragHasAlpha);
		source = composed.data();
		sourcePixelsPerRow = width;
	}
	uint8* destination = (uint8*)target->pixels + (size_t)top * target->pitch +
	                     (size_t)left * target->format->BytesPerPixel;
	SDL_ConvertPixels(right - left + 1, bottom - top + 1, SDL_PIXELFORMAT_ARGB8888, source,
	                  sourcePixelsPerRow * 4, target->format->format, destination, target->pitch);
	if (SDL_MUSTLOCK(target))
		SDL_UnlockSurface(target);
	*painted = SDL_Rect{left, top, right - left + 1, bottom - top + 1};
	native.dirty = BRect();
	return true;
}

void
SdlDisplay::SetDragImage(const uint32* pixels, int32 width, int32 height, int32 bytesPerRow,
                         bool hasAlpha, drawing_mode mode, BPoint offset)
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	fDragPixels = SurfacePixels();
	if (pixels != nullptr && width > 0 && height > 0) {
		fDragPixels.width = width;
		fDragPixels.height = height;
		fDragPixels.pixels.resize((size_t)width * height);
		for (int32 y = 0; y < height; y++) {
			memcpy(&fDragPixels.pixels[(size_t)y * width],
			       (const uint8*)pixels + (size_t)y * bytesPerRow, sizeof(uint32) * width);
		}
	}
	fDragHasAlpha = hasAlpha;
	fDragMode = mode;
	fDragOffset = offset;
	_Wake();
}

void
SdlDisplay::_PlaceDragImage()
{
	int32 surface = -1;
	BRect rect;
	BRect frame;
	BPoint pointer = PointerPosition();
	if (!fDragPixels.pixels.empty() && (surface = SurfaceAt(pointer)) >= 0 &&
	    SurfaceFrame(surface, &frame)) {
		BPoint at = pointer - frame.LeftTop() - fDragOffset;
		rect = BRect(at.x, at.y, at.x + fDragPixels.width - 1, at.y + fDragPixels.height - 1);
	}
	if (surface == fDragSurface && rect == fDragRect)
		return;
	_MarkDirty(fDragSurface, fDragRect);
	_MarkDirty(surface, rect);
	fDragSurface = surface;
	fDragRect = rect;
}

void
SdlDisplay::_MarkDirty(int32 surface, BRect rect)
{
	if (surface < 0 || !rect.IsValid())
		return;
	BRect& area = fDirty[surface];
	area = area.IsValid() ? area | rect : rect;
}

void
SdlDisplay::_Raise(int32 id)
{
	auto native = fNatives.find(id);
	if (native == fNatives.end() || native->second.window == nullptr || !native->second.shown)
		return;
	SDL_Window* window = native->second.window;
	// A minimized window is unmapped, which SDL counts as hidden: neither restoring nor
	// raising alone would bring it back.
	Uint32 flags = SDL_GetWindowFlags(window);
	if ((flags & SDL_WINDOW_MINIMIZED) != 0)
		SDL_RestoreWindow(window);
	else if ((flags & SDL_WINDOW_SHOWN) == 0)
		SDL_ShowWindow(window);
	SDL_RaiseWindow(window);
	fLastActive = id;
}

// A modal window stays in front of the process's other windows, as the kit stacks them; one
// shown before any of them (an alert from a document's loading) belongs to none, and the
// manager put the later one over it, hiding it. It is given the later one as its owner, so
// the manager keeps it above, and raised.
void
SdlDisplay::_KeepModalInFront(int32 shown)
{
	int32 modal = _FrontModal();
	const Surface* surface = _Find(shown);
	if (modal < 0 || surface == nullptr || surface->type == B_MODAL_WINDOW)
		return;
	auto front = fNatives.find(modal);
	auto below = fNatives.find(shown);
	if (front == fNatives.end() || below == fNatives.end() || front->second.window == nullptr ||
	    below->second.window == nullptr || !front->second.shown)
		return;
	if (!front->second.owned && surface->type != B_FLOATING_WINDOW) {
		SDL_SetWindowModalFor(front->second.window, below->second.window);
		front->second.owned = true;
	}
	SDL_RaiseWindow(front->second.window);
}

// The kit made another window active: raise it, unless the user just did so.
void
SdlDisplay::_RaiseActive()
{
	int32 active = ActiveSurface();
	const Surface* surface = _Find(active);
	if (surface != nullptr && surface->type != B_FLOATING_WINDOW && surface->type != B_MODAL_WINDOW)
		fOwner = active;
	if (active == fLastActive)
		return;
	fLastActive = active;
	auto native = fNatives.find(active);
	if (surface == nullptr || native == fNatives.end() || native->second.window == nullptr)
		return;
	if (native->second.shown && SDL_GetKeyboardFocus() != native->second.window)
		SDL_RaiseWindow(native->second.window);
}

} // namespace BPrivate
