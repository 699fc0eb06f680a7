// Where windows really go: surfaces that show a window's pixels, and the input they receive.
#ifndef _KIT_DISPLAY_H
#define _KIT_DISPLAY_H

#include <interface/GraphicsDefs.h>
#include <interface/InterfaceDefs.h>
#include <interface/Rect.h>

#include <mutex>
#include <string>
#include <vector>

namespace BPrivate {

// One piece of input, in screen coordinates. Modifiers use the kit's bits: B_COMMAND_KEY is
// set whenever Ctrl or Alt is held.
struct DisplayEvent
{
	enum Kind {
		MOUSE_MOVED,
		MOUSE_DOWN,
		MOUSE_UP,
		WHEEL,
		KEY_DOWN,
		KEY_UP,
		CLOSE_REQUESTED,
		ACTIVATED,
		DEACTIVATED,
		FRAME_CHANGED,
	};

	Kind kind = MOUSE_MOVED;
	BPoint where;
	uint32 buttons = 0;
	uint32 modifiers = 0;
	int32 clicks = 1;
	float deltaX = 0;
	float deltaY = 0;
	// Keys: the key code and the UTF-8 bytes the key produced, B_ENTER and the like included.
	int32 key = 0;
	char bytes[8] = {};
	int32 byteCount = 0;
	// FRAME_CHANGED: the surface's new frame, set by the user or the window manager.
	BRect frame;
	bigtime_t when = 0;
};

// What a surface reports its input to: the window. SurfaceInput is called with the display
// locked, from whichever thread delivers the input, so it must only queue the event (post a
// message) and never call back into the display.
class DisplayClient
{
public:
	virtual ~DisplayClient();
	virtual void SurfaceInput(const DisplayEvent& event) = 0;
};

// A copy of a surface's pixels as last presented, one uint32 a pixel as 0xAARRGGBB.
struct SurfacePixels
{
	int32 width = 0;
	int32 height = 0;
	std::vector<uint32> pixels;
};

// Display: the one place windows are shown, chosen the first time it is asked for.
//
// Every call is safe from any thread. The base keeps the table of surfaces (frames, order,
// visibility, the active one) and routes input by it: the pointer's events go to the front
// visible surface under the pointer, or, while a button is held, to the one that got the
// press; keys go to the active surface. While a modal surface is shown, no other surface gets
// the pointer or becomes active. Subclasses show the pixels.
class Display
{
public:
	// The display of the process, chosen at the first call: a real screen when the session has
	// one ($DISPLAY or $WAYLAND_DISPLAY), headless otherwise; KIT_DISPLAY=sdl or
	// KIT_DISPLAY=headless forces the choice.
	static Display* Default();
	// B_OK unless a real screen was asked for and could not be opened (the reason, naming the
	// session's display, was then printed): the windows stay in memory, where nobody sees
	// them, so a program that needs a window should give up.
	static status_t ScreenStatus();
	// The session's display for messages: "DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0", both, or
	// that neither is set.
	static std::string SessionName();

	virtual ~Display();

	// flags are the window's (B_NOT_RESIZABLE and the like), for displays with a window manager.
	int32 CreateSurface(DisplayClient* client, BRect frame, const char* title, window_type type,
	                    uint32 flags = 0);
	void DestroySurface(int32 surface);
	void SetSurfaceFrame(int32 surface, BRect frame);
	void SetSurfaceTitle(int32 surface, const char* title);
	void SetSurfaceFlags(int32 surface, uint32 flags);
	void ShowSurface(int32 surface, bool shown);
	// Brings the surface to the front and makes it the one that receives keys.
	void ActivateSurface(int32 surface);
	// The program's own request to activate: also brings a minimized surface back.
	void RaiseSurface(int32 surface);
	// Takes the window's pixels (B_RGB32 rows) for the part that changed, in the surface's
	// own coordinates.
	void Present(int32 surface, const uint32* pixels, int32 width, int32 height, int32 bytesPerRow,
	             BRect dirty);
	status_t ReadSurface(int32 surface, SurfacePixels* pixels);

	virtual BRect ScreenFrame() const = 0;

	// The picture that follows the pointer while something is dragged (B_RGB32 rows, with
	// their alpha when hasAlpha), drawn in the mode with its offset under the pointer by
	// displays that show one; null pixels take it away.
	virtual void SetDragImage(const uint32* pixels, int32 width, int32 height, int32 bytesPerRow,
	                          bool hasAlpha, drawing_mode mode, BPoint offset);

	// The system clipboard's text, where the display has one; B_UNSUPPORTED otherwise, and
	// the kit then keeps its clipboard in the process.
	virtual status_t SetClipboardText(const std::string& text);
	virtual status_t GetClipboardText(std::string* text);

	// Handles an event as input from the user: updates the pointer and modifiers and hands
	// it to the surface it belongs to. CLOSE_REQUESTED, ACTIVATED and FRAME_CHANGED name the
	// surface through `surface`.
	void DeliverInput(const DisplayEvent& event, int32 surface = -1);

	BPoint PointerPosition() const;
	uint32 PointerButtons() const;
	uint32 Modifiers() const;
	// The front visible surface whose frame holds the point, or -1.
	int32 SurfaceAt(BPoint screenPoint) const;
	int32 ActiveSurface() const;
	bool SurfaceFrame(int32 surface, BRect* frame) const;

protected:
	Display();

	// Hooks for the subclass, called with the display locked.
	virtual void SurfaceCreated(int32 surface);
	virtual void SurfaceDestroyed(int32 surface);
	virtual void SurfaceChanged(int32 surface);
	virtual void SurfaceRaised(int32 surface);
	virtual void SurfacePresented(int32 surface, BRect dirty);

	struct Surface
	{
		int32 id = -1;
		DisplayClient* client = nullptr;
		BRect frame;
		std::string title;
		window_type type = B_TITLED_WINDOW;
		uint32 flags = 0;
		bool shown = false;
		SurfacePixels pixels;
	};

	Surface* _Find(int32 surface);
	const Surface* _Find(int32 surface) const;
	// The front shown modal surface, or -1.
	int32 _FrontModal() const;

	mutable std::recursive_mutex fLock;
	// Back to front.
	std::vector<Surface> fSurfaces;

private:
	void _Activate(int32 surface);
	void _ActivateFront();
	void _Send(int32 surface, const DisplayEvent& event);

	int32 fNextSurface;
	int32 fActive;
	int32 fCapture;
	BPoint fPointer;
	uint32 fButtons;
	uint32 fModifiers;
};

} // namespace BPrivate

#endif // _KIT_DISPLAY_H
