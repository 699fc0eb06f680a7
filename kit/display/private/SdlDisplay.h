// The display on a real screen: every surface a top-level SDL window.
#ifndef _KIT_SDL_DISPLAY_H
#define _KIT_SDL_DISPLAY_H

#include <display/private/Display.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <thread>

struct SDL_Rect;
struct SDL_Window;
union SDL_Event;

namespace BPrivate {

class SdlClipboard;

// SdlDisplay: SDL is used from one thread only, the display's own, which it starts when it
// is created and which runs for the life of the process. That thread creates, shows, moves
// and paints the windows, pumps SDL's events and hands them to DeliverInput. It is not the
// main thread on purpose: a window shown before BApplication::Run, a program that never
// runs its application, or a BAlert::Go that blocks the application's thread would all
// freeze the screen if SDL waited for the main thread.
//
// Other threads never call SDL. The hooks of the base, called from any thread with fLock
// held, only note what changed and wake the display thread; a window presenting copies its
// pixels into the base's copy under fLock and goes on, so it never waits for the screen or
// for another window. The display thread takes fLock to read what changed and to copy
// pixels into a window's surface, and releases it before sending them to the X server.
// Clipboard calls from other threads are run on the display thread and waited for with a
// bound.
class SdlDisplay : public Display
{
public:
	// Starts SDL; InitCheck tells whether a screen could be opened.
	SdlDisplay();
	~SdlDisplay() override;
	status_t InitCheck() const { return fInitStatus; }

	BRect ScreenFrame() const override;
	void SetDragImage(const uint32* pixels, int32 width, int32 height, int32 bytesPerRow,
	                  bool hasAlpha, drawing_mode mode, BPoint offset) override;
	status_t SetClipboardText(const std::string& text) override;
	status_t GetClipboardText(std::string* text) override;

protected:
	void SurfaceCreated(int32 surface) override;
	void SurfaceDestroyed(int32 surface) override;
	void SurfaceChanged(int32 surface) override;
	void SurfaceRaised(int32 surface) override;
	void SurfacePresented(int32 surface, BRect dirty) override;

private:
	// What the display thread knows of a window, as SDL last reported or was told it.
	struct Native
	{
		SDL_Window* window = nullptr;
		uint32 windowID = 0;
		BRect frame;
		std::string title;
		bool shown = false;
		// The window's flags as last given to SDL; none were at first.
		uint32 flags = 0xffffffff;
		// Frames the user gave the window that it has not yet taken: while it catches up it
		// sets them one by one, and none of those must be pushed back onto the screen.
		std::deque<BRect> reported;
		BRect dirty;
		// Until this time (SDL's ticks) after being shown, the first few moves are the window
		// manager placing the window by its frame rather than its content, and are undone.
		uint32 placingUntil = 0;
		int32 placements = 0;
		// Whether the window manager was told which window this floating or modal one
		// belongs to.
		bool owned = false;
	};

	void _Main(std::promise<status_t>* started);
	void _Wake();
	// Ends the display thread, waiting a bounded time when another thread calls it at the
	// process's exit; true when the thread has ended.
	bool _Stop(bigtime_t timeout);
	static void _StopAtExit();
	// Runs a task on the display thread and waits for it, at most `timeout`.
	status_t _RunOnDisplayThread(const std::function<void()>& task, bigtime_t timeout);
	void _RunTasks();
	void _ApplyChanges();
	void _Apply(int32 id, Native& native, const Surface& surface);
	bool _ApplyFrame(Native& native, const Surface& surface);
	// Which edges the user may drag: the window's flags as SDL's resizability and limits.
	void _ApplyResizing(Native& native, const Surface& surface);
	bool _Paint(int32 id, Native& native, const Surface& surface, BRect rect, SDL_Rect* painted);
	// Moves the drag picture to where the pointer is now, marking what it leaves and covers.
	void _PlaceDragImage();
	void _MarkDirty(int32 surface, BRect rect);
	void _RaiseActive();
	// Puts the modal window in front of one of the process's windows that just appeared.
	void _KeepModalInFront(int32 shown);
	// Brings a window the program activated back from being minimized and to the front.
	void _Raise(int32 id);
	void _HandleEvent(const SDL_Event& event);
	void _HandleWindowEvent(const SDL_Event& event);
	// The surface of an SDL window, or -1.
	int32 _SurfaceOf(uint32 windowID) const;
	BPoint _ScreenPoint(uint32 windowID, int32 x, int32 y) const;

	status_t fInitStatus;
	std::thread fThread;
	std::thread::id fThreadID;
	uint32 fWakeEvent;
	std::atomic<bool> fWakePosted;
	std::atomic<bool> fQuit;
	std::atomic<bool> fEnded;

	// Guarded by fLock: the surfaces whose state changed, the rectangles presented.
	std::map<int32, BRect> fDirty;
	std::map<int32, bool> fChanged;
	std::vector<int32> fDestroyed;
	std::vector<int32> fRaised;
	// The picture that follows the pointer during a drag.
	SurfacePixels fDragPixels;
	bool fDragHasAlpha;
	drawing_mode fDragMode;
	BPoint fDragOffset;

	// Only on the display thread.
	std::map<int32, Native> fNatives;
	int32 fLastActive;
	// The last active window that others float above.
	int32 fOwner;
	uint32 fButtons;
	BRect fScreen;
	// Where the drag picture was last drawn: a surface and a rectangle of it.
	int32 fDragSurface;
	BRect fDragRect;

	std::mutex fTaskLock;
	std::vector<std::function<void()>> fTasks;

	std::unique_ptr<SdlClipboard> fClipboard;
};

} // namespace BPrivate

#endif // _KIT_SDL_DISPLAY_H
