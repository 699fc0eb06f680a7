// The private state of a window: pixels, surface, input and update bookkeeping.
#ifndef _KIT_WINDOW_STATE_H
#define _KIT_WINDOW_STATE_H

#include <app/Messenger.h>
#include <display/private/Display.h>
#include <interface/Window.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class BMessage;
class BView;

namespace BPrivate {

// Private message codes the window sends itself.
enum {
	WINDOW_UPDATE = '_UPD',
	WINDOW_SYNC = '_SYN',
	WINDOW_DROP = '_DRP',
	WINDOW_MENU_CHOICE = '_MCC',
	WINDOW_FRAME_CHANGED = '_FRC',
};

// Points a thread can wait on until a window has reached them, with a result; the window
// signals them from its own thread. A waiter that timed out is forgotten, so a late signal
// finds nothing. Safe from any thread.
class SyncPoints
{
public:
	static int64 Create();
	static void Signal(int64 id, status_t result);
	static status_t Wait(int64 id, bigtime_t timeout);
};

struct Shortcut
{
	uint32 key;
	uint32 modifiers;
	std::unique_ptr<BMessage> message;
	BHandler* target;
	// The editing shortcuts go to whichever view has the focus when they are typed.
	bool toFocus;
};

// WindowState: everything of a BWindow that the header keeps private. Fields are guarded by
// the window's lock, except the surface input, which only posts messages, and `showLevel`,
// which Show and Hide change under the lock but IsHidden reads from any thread.
class WindowState : public DisplayClient
{
public:
	WindowState(BWindow* window, BRect frame, const char* title, window_type type, uint32 flags,
	            uint32 workspaces);
	~WindowState() override;

	void SurfaceInput(const DisplayEvent& event) override;

	uint32* Pixels() { return pixels.data(); }
	int32 Width() const { return frame.IntegerWidth() + 1; }
	int32 Height() const { return frame.IntegerHeight() + 1; }
	void ResizePixels();

	void Invalidate(BRect rect);
	// Marks pixels drawn outside an update, to be shown after the current message.
	void MarkDrawn(BRect rect);
	void PostUpdate();
	void Update();
	void Present();

	BWindow* window;
	BView* topView;
	int32 surface;
	BRect frame;
	std::string title;
	window_type type;
	uint32 flags;
	uint32 workspaces;
	std::atomic<int32> showLevel;
	bool everShown;
	std::atomic<bool> active;
	// Guards `title`, which the test driver reads from other threads.
	std::mutex titleLock;
	std::vector<uint32> pixels;

	BRect invalid;
	BRect drawn;
	std::atomic<bool> updatePosted;

	BView* focus;
	BView* defaultButton;
	BButton* defaultButtonAsButton;
	BMenuBar* keyMenuBar;
	std::vector<MenuHook*> menuHooks;
	std::vector<Shortcut> shortcuts;

	// The pointer as the window last saw it, in screen coordinates.
	BPoint mouseScreen;
	uint32 mouseButtons;
	BView* mouseTracker;
	BView* lastMouseView;
};

// The windows alive in the process, in order of creation; for the display's drops and the
// test driver. Safe from any thread.
class WindowRegistry
{
public:
	static void Add(BWindow* window);
	static void Remove(BWindow* window);
	static std::vector<BWindow*> Windows();
	static bool Contains(BWindow* window);
	static BWindow* ForSurface(int32 surface);
	// A messenger to the window on a surface, made while the window cannot go away.
	static BMessenger MessengerForSurface(int32 surface);
	static int32 SurfaceOf(BWindow* window);
	// The titles of the windows alive, in order of creation, read without their locks.
	static std::vector<std::pair<BWindow*, std::string>> Titles();
};

} // namespace BPrivate

#endif // _KIT_WINDOW_STATE_H
