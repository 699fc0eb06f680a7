// The surface table and input routing shared by every display.
#include <display/private/Display.h>

#include <display/private/DisplayBackend.h>
#include <display/private/HeadlessDisplay.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace BPrivate {

// Keeps the program's windows as a table of surfaces ordered from back to front, each with its own
// copy of the pixels, and decides which client gets each input event. Default() picks a real or a
// headless display once; callers then create, show and present surfaces on it, while
// DeliverInput() routes events to clients through _Send(). Changes to the table are passed to the
// Surface hooks, empty here, which a derived display overrides to mirror them on a screen. Surface
// and input calls hold the recursive fLock, also while hooks and clients run; the underscore
// helpers take no lock and rely on the caller's.
DisplayClient::~DisplayClient()
{
}

namespace {

// A variable set to an empty string counts as unset, so DISPLAY="" does not ask for a screen.
bool
IsSet(const char* variable)
{
	const char* value = getenv(variable);
	return value != nullptr && value[0] != '\0';
}

// An event that carries nothing but its kind.
DisplayEvent
EventOfKind(DisplayEvent::Kind kind)
{
	DisplayEvent event;
	event.kind = kind;
	return event;
}

// Leaves B_OK only when a screen was wanted and could not be had; running headless by choice or
// for want of a session is no error.
status_t sScreenStatus = B_OK;

// A real screen when the session has one, or when KIT_DISPLAY=sdl asks for it;
// KIT_DISPLAY=headless keeps the windows in memory whatever the session.
Display*
ChooseDisplay()
{
	const char* choice = getenv("KIT_DISPLAY");
	bool wantScreen = IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
	// A recognised choice overrules the session. An unknown word is only reported, and the
	// session's variables still decide.
	if (choice != nullptr && strcmp(choice, "headless") == 0)
		wantScreen = false;
	else if (choice != nullptr && strcmp(choice, "sdl") == 0)
		wantScreen = true;
	else if (choice != nullptr && choice[0] != '\0')
		fprintf(stderr, "kit: KIT_DISPLAY=%s is neither \"sdl\" nor \"headless\"\n", choice);
	if (wantScreen) {
		const DisplayBackend* backend = display_backend();
		if (backend == nullptr) {
			fprintf(stderr, "kit: cannot open the display (%s) without the display library\n",
			        Display::SessionName().c_str());
		} else {
			// The back end has said why it could not, naming the display.
			Display* screen = backend->createScreen();
			if (screen != nullptr)
				return screen;
		}
		// Both failures end here and fall through to the headless display, so callers still get a
		// working one and learn of the failure from ScreenStatus().
		sScreenStatus = B_NO_INIT;
	} else if (choice == nullptr || choice[0] == '\0') {
		// Without a word a program with windows would seem to hang on a machine without a
		// screen; asking for the headless display on purpose keeps this quiet.
		fprintf(stderr, "kit: no screen ($DISPLAY and $WAYLAND_DISPLAY are unset): the windows "
		                "stay off screen (KIT_DISPLAY=headless keeps this quiet)\n");
	}
	return new HeadlessDisplay;
}

} // namespace

Display*
Display::Default()
{
	// Never destroyed: window threads may still present while the process exits.
	static Display* display = ChooseDisplay();
	return display;
}

status_t
Display::ScreenStatus()
{
	// The choice has to be made first, or the status would still hold its initial B_OK.
	Default();
	return sScreenStatus;
}

// Written for messages: with both variables set it reads like "DISPLAY=:0
// WAYLAND_DISPLAY=wayland-0".
std::string
Display::SessionName()
{
	std::string name;
	for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
		if (!IsSet(variable))
			continue;
		if (!name.empty())
			name += " ";
		name += std::string(variable) + "=" + getenv(variable);
	}
	return name.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : name;
}

// Ids count up from 1 and are not reused, so -1 can stand for "no surface" in fActive and
// fCapture.
Display::Display() : fNextSurface(1), fActive(-1), fCapture(-1), fButtons(0), fModifiers(0)
{
}

Display::~Display()
{
}

// The pointer leads into the table: don't use it after _Activate() or DestroySurface(), which
// erase entries.
Display::Surface*
Display::_Find(int32 surface)
{
	for (Surface& entry : fSurfaces) {
		if (entry.id == surface)
			return &entry;
	}
	return nullptr;
}

const Display::Surface*
Display::_Find(int32 surface) const
{
	return const_cast<Display*>(this)->_Find(surface);
}

int32
Display::CreateSurface(DisplayClient* client, BRect frame, const char* title, window_type type,
                       uint32 flags)
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	Surface surface;
	surface.id = fNextSurface++;
	surface.client = client;
	surface.frame = frame;
	surface.title = title != nullptr ? title : "";
	surface.type = type;
	surface.flags = flags;
	// Frames include their right and bottom edges: one from 0 to 99 is 100 pixels wide.
	surface.pixels.width = frame.IntegerWidth() + 1;
	surface.pixels.height = frame.IntegerHeight() + 1;
	// An inverted frame gives a size below zero; clamped to 0 it yields an empty buffer instead of
	// a huge unsigned count.
	surface.pixels.pixels.assign(
	        (size_t)std::max(0, surface.pixels.width) * std::max(0, surface.pixels.height), 0);
	fSurfaces.push_back(std::move(surface));
	SurfaceCreated(fSurfaces.back().id);
	return fSurfaces.back().id;
}

void
Display::DestroySurface(int32 surface)
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	auto found = std::find_if(fSurfaces.begin(), fSurfaces.end(),
	                          [surface](const Surface& entry) { return entry.id == surface; });
	if (found == fSurfaces.end())
		return;
	// The hook runs while the entry is still in the table, so it can still look the surface up.
	SurfaceDestroyed(surface);
	fSurfaces.erase(found);
	if (fCapture == surface)
		fCapture = -1;
	if (fActive == surface) {
		// Cleared here because _ActivateFront() leaves fActive alone when no surface is shown, and
		// the dead id would stay active.
		fActive = -1;
		_ActivateFront();
	}
}

void
Display::SetSurfaceFrame(int32 surface, BRect frame)
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	Surface* entry = _Find(surface);
	if (entry == nullptr)
		return;
	entry->frame = frame;
	int32 width = frame.IntegerWidth() + 1, height = frame.IntegerHeight() + 1;
	// A mere move keeps the pixels. A new size clears them to zero until the client presents
	// again, as the old rows no longer fit the new width.
	if (width != entry->pixels.width || height != entry->pixels.height) {
		entry->pixels.width = width;
		entry->pixels.height = height;
		entry->pixels.pixels.assign((size_t)std::max(0, width) * std::max(0, height), 0);
	}
	SurfaceChanged(surface);
}

void
Display::SetSurfaceTitle(int32 surface, const char* title)
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	Surface* entry = _Find(surface);
	if (entry == nullptr)
		return;
	entry->title = title != nullptr ? title : "";
	SurfaceChanged(surface);
}

void
Display::SetSurfaceFlags(int32 surface, uint32 flags)
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	Surface* entry = _Find(surface);
	if (entry == nullptr || entry->flags == flags)
		return;
	entry->flags = flags;
	SurfaceChanged(surface);
}

void
Display::ShowSurface(int32 surface, bool shown)
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	Surface* entry = _Find(surface);
	if (entry == nullptr || entry->shown == shown)
		return;
	entry->shown = shown;
	SurfaceChanged(surface);
	// Looked up after the shown flag has changed, so a modal surface being shown can find itself
	// here and one being hidden no longer blocks the others.
	int32 modal = _FrontModal();
	if (shown && (modal < 0 || modal == surface))
		_Activate(surface);
	else if (fActive == surface) {
		_Send(surface, EventOfKind(DisplayEvent::DEACTIVATED));
		// Reset before the next surface is chosen, or _Activate() would send this one a second
		// DEACTIVATED.
		fActive = -1;
		_ActivateFront();
	}
}

// Requests for unknown or hidden surfaces, or for one kept back by another modal surface, are
// dropped silently.
void
Display::ActivateSurface(int32 surface)
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	Surface* entry = _Find(surface);
	int32 modal = _FrontModal();
	if (entry != nullptr && entry->shown && (modal < 0 || modal == surface))
		_Activate(surface);
}

void
Display::RaiseSurface(int32 surface)
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	ActivateSurface(surface);
	// ActivateSurface() returns nothing, so fActive tells whether the surface has the keys; a
	// refused one is not raised on the screen either.
	if (fActive == surface)
		SurfaceRaised(surface);
}

// Gives the keys to the modal surface if one is shown, else to the front shown one.
void
Display::_ActivateFront()
{
	int32 modal = _FrontModal();
	if (modal >= 0) {
		_Activate(modal);
		return;
	}
	for (auto entry = fSurfaces.rbegin(); entry != fSurfaces.rend(); entry++) {
		if (entry->shown) {
			// Return at once afterwards: _Activate() erases and re-adds the entry, which leaves
			// this iterator invalid.
			_Activate(entry->id);
			return;
		}
	}
}

// With several modal surfaces shown, the one nearest the front wins; hidden ones do not count.
int32
Display::_FrontModal() const
{
	for (auto entry = fSurfaces.rbegin(); entry != fSurfaces.rend(); entry++) {
		if (entry->shown && entry->type == B_MODAL_WINDOW)
			return entry->id;
	}
	return -1;
}

// Checks neither visibility nor modality; callers do that first.
void
Display::_Activate(int32 surface)
{
	auto found = std::find_if(fSurfaces.begin(), fSurfaces.end(),
	                          [surface](const Surface& entry) { return entry.id == surface; });
	if (found == fSurfaces.end())
		return;
	// Bring it to the front: the table runs from back to front.
	Surface moved = std::move(*found);
	fSurfaces.erase(found);
	fSurfaces.push_back(std::move(moved));
	SurfaceChanged(surface);
	// A surface that is already active is still brought to the front, but its client hears nothing
	// new.
	if (fActive == surface)
		return;
	if (fActive >= 0)
		_Send(fActive, EventOfKind(DisplayEvent::DEACTIVATED));
	// Changed between the two events: the old client is told while it still counts as active, the
	// new one once it does.
	fActive = surface;
	_Send(surface, EventOfKind(DisplayEvent::ACTIVATED));
}

// Calls the client directly on the current thread with fLock held. The recursive lock lets the
// client call back into the display from that thread.
void
Display::_Send(int32 surface, const DisplayEvent& event)
{
	Surface* entry = _Find(surface);
	if (entry != nullptr && entry->client != nullptr)
		entry->client->SurfaceInput(event);
}

void
Display::Present(int32 surface, const uint32* pixels, int32 width, int32 height, int32 bytesPerRow,
                 BRect dirty)
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	Surface* entry = _Find(surface);
	if (entry == nullptr || pixels == nullptr)
		return;
	SurfacePixels& copy = entry->pixels;
	// Clips the dirty area to both the caller's buffer and the stored copy, whose sizes may differ
	// after a resize. With a buffer 120 wide, a copy 100 wide and dirty columns 90 to 130, columns
	// 90 to 99 are copied.
	int32 left = std::max<int32>(0, (int32)dirty.left);
	int32 top = std::max<int32>(0, (int32)dirty.top);
	int32 right = std::min<int32>({(int32)dirty.right, width - 1, copy.width - 1});
	int32 bottom = std::min<int32>({(int32)dirty.bottom, height - 1, copy.height - 1});
	if (left > right || top > bottom)
		return;
	for (int32 y = top; y <= bottom; y++) {
		// bytesPerRow counts bytes and may include padding, so the row is found through a byte
		// pointer.
		const uint32* row = (const uint32*)((const uint8*)pixels + (size_t)y * bytesPerRow);
		memcpy(&copy.pixels[(size_t)y * copy.width + left], row + left,
		       sizeof(uint32) * (right - left + 1));
	}
	SurfacePresented(surface, BRect(left, top, right, bottom));
}

// Hands out a copy made under the lock, so a later Present() does not change what the caller
// reads.
status_t
Display::ReadSurface(int32 surface, SurfacePixels* pixels)
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	const Surface* entry = _Find(surface);
	if (entry == nullptr)
		return B_BAD_VALUE;
	*pixels = entry->pixels;
	return B_OK;
}

void
Display::SetDragImage(const uint32*, int32, int32, int32, bool, drawing_mode, BPoint)
{
}

status_t
Display::SetClipboardText(const std::string&)
{
	return B_UNSUPPORTED;
}

status_t
Display::GetClipboardText(std::string*)
{
	return B_UNSUPPORTED;
}

void
Display::DeliverInput(const DisplayEvent& input, int32 surface)
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	DisplayEvent event = input;
	// Taken from events of every kind, so whoever builds an event must fill in the modifiers.
	fModifiers = event.modifiers;
	switch (event.kind) {
	case DisplayEvent::MOUSE_MOVED:
	case DisplayEvent::MOUSE_DOWN:
	case DisplayEvent::MOUSE_UP:
	case DisplayEvent::WHEEL: {
		fPointer = event.where;
		uint32 previousButtons = fButtons;
		fButtons = event.buttons;
		// While a button is held, the surface that took the press keeps getting the pointer, even
		// outside its frame.
		int32 target = fCapture >= 0 ? fCapture : SurfaceAt(event.where);
		// While a modal window is up, the pointer reaches no other window of the process.
		int32 modal = _FrontModal();
		// A drag that began before the modal surface appeared is exempt, so its client still sees
		// the release.
		if (fCapture < 0 && modal >= 0 && target != modal)
			target = -1;
		if (event.kind == DisplayEvent::MOUSE_DOWN) {
			// Only the first button down picks the capture: press left over A, then right over B,
			// and both go to A.
			if (previousButtons == 0) {
				fCapture = target;
				if (target >= 0)
					_Activate(target);
			}
		} else if (event.kind == DisplayEvent::MOUSE_UP && event.buttons == 0)
			fCapture = -1;
		// The target was chosen before the capture was released, so the pressed surface also gets
		// the final MOUSE_UP.
		if (target >= 0)
			_Send(target, event);
		break;
	}
	case DisplayEvent::KEY_DOWN:
	case DisplayEvent::KEY_UP:
		if (fActive >= 0)
			_Send(fActive, event);
		break;
	// Only the window events from here on use the surface argument; pointer and key events find
	// their own target.
	case DisplayEvent::CLOSE_REQUESTED:
	case DisplayEvent::FRAME_CHANGED:
		_Send(surface, event);
		break;
	case DisplayEvent::ACTIVATED:
		ActivateSurface(surface);
		break;
	// Ignored: fActive stays until another surface is activated or this one is hidden or
	// destroyed.
	case DisplayEvent::DEACTIVATED:
		break;
	}
}

BPoint
Display::PointerPosition() const
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	return fPointer;
}

uint32
Display::PointerButtons() const
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	return fButtons;
}

uint32
Display::Modifiers() const
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	return fModifiers;
}

// Searches from the front, so the topmost of overlapping surfaces wins. Modality is left to
// DeliverInput().
int32
Display::SurfaceAt(BPoint screenPoint) const
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	for (auto entry = fSurfaces.rbegin(); entry != fSurfaces.rend(); entry++) {
		if (entry->shown && entry->frame.Contains(screenPoint))
			return entry->id;
	}
	return -1;
}

int32
Display::ActiveSurface() const
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	return fActive;
}

bool
Display::SurfaceFrame(int32 surface, BRect* frame) const
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	const Surface* entry = _Find(surface);
	if (entry == nullptr)
		return false;
	*frame = entry->frame;
	return true;
}

// Overrides of this and the following hooks run with fLock held, so they must not wait for a
// thread that needs it.
void
Display::SurfaceCreated(int32)
{
}

void
Display::SurfaceDestroyed(int32)
{
}

void
Display::SurfaceChanged(int32)
{
}

void
Display::SurfaceRaised(int32)
{
}

void
Display::SurfacePresented(int32, BRect)
{
}

} // namespace BPrivate
