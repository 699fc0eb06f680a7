// Drives a process as a user would: pointer, buttons and keys through the display's input
// path, menus, close boxes and alerts, and reading back what the windows show.
#ifndef _KIT_TEST_DRIVER_H
#define _KIT_TEST_DRIVER_H

#include <interface/GraphicsDefs.h>
#include <interface/InterfaceDefs.h>
#include <interface/Rect.h>
#include <interface/private/AlertView.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class BView;
class BWindow;

// Pixels read back from a window or a view, row by row, one uint32 a pixel as 0xAARRGGBB.
class PixelImage
{
public:
	PixelImage() = default;
	PixelImage(int32 width, int32 height);

	int32 Width() const { return fWidth; }
	int32 Height() const { return fHeight; }
	bool IsEmpty() const { return fWidth <= 0 || fHeight <= 0; }
	// Opaque black outside the image, so a wrong coordinate fails a colour check.
	rgb_color ColorAt(int32 x, int32 y) const;
	uint32 PixelAt(int32 x, int32 y) const;
	void SetPixel(int32 x, int32 y, uint32 pixel);
	// Counts the pixels of a colour (alpha ignored) inside a rectangle, both edges included.
	int32 CountColor(rgb_color color, BRect area) const;
	status_t WritePng(const char* path) const;

private:
	int32 fWidth = 0;
	int32 fHeight = 0;
	std::vector<uint32> fPixels;
};

// The text and the buttons of an alert that was answered.
struct AlertRecord
{
	std::string title;
	std::string text;
	std::vector<std::string> buttons;
	alert_type type = B_EMPTY_ALERT;
};

// What a drag carried as it started: the picture that follows the pointer (empty for a drag
// without one), drawn in `mode` with the pointer at `offset` inside it.
struct DragRecord
{
	PixelImage image;
	drawing_mode mode = B_OP_COPY;
	BPoint offset;
};

// TestDriver: every call may be made from the test's own thread while the windows run on
// theirs; none needs a window locked, and none may be called with one locked. Input goes
// through the display exactly as the user's input would, so it reaches the window's queue
// and is handled on the window's thread. Waits are bounded and return B_TIMED_OUT.
class TestDriver
{
public:
	// Generous, since a wait that is met returns at once: on a machine loaded with other
	// builds a sanitizer build may take many seconds for what takes milliseconds alone.
	static const bigtime_t DEFAULT_TIMEOUT = 30000000;

	// The pointer, in screen coordinates.
	static void MoveMouse(BPoint screenPoint);
	static void PressButtons(uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
	static void ReleaseButtons();
	static void Click(BPoint screenPoint, uint32 buttons = B_PRIMARY_MOUSE_BUTTON,
	                  int32 clicks = 1);
	// Presses at `from`, moves to `to` in `steps` equal moves and releases there.
	static void Drag(BPoint from, BPoint to, int32 steps = 8,
	                 uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
	static BPoint MousePosition();
	// A point of a view in screen coordinates (the view's window is locked for it).
	static BPoint ScreenPoint(BView* view, BPoint viewPoint);
	static BPoint ScreenPoint(BWindow* window, BPoint windowPoint);
	// Clicks a view at a point of its own coordinates, its centre by default.
	static void ClickView(BView* view);
	static void ClickView(BView* view, BPoint viewPoint);

	// Keys go to the active window. A key is a key code (B_ENTER, B_LEFT_ARROW...) or a
	// character; modifiers use the kit's bits.
	static void KeyDown(uint32 key, uint32 modifiers = 0);
	static void KeyUp(uint32 key, uint32 modifiers = 0);
	static void PressKey(uint32 key, uint32 modifiers = 0);
	// A function key, B_F1_KEY to B_F12_KEY, pressed and released.
	static void PressFunctionKey(uint32 key, uint32 modifiers = 0);
	// Types each UTF-8 character of the text as a key press.
	static void TypeText(const char* text, uint32 modifiers = 0);

	// Windows.
	static std::vector<BWindow*> Windows();
	static BWindow* FindWindow(const char* title);
	static status_t WaitForWindow(const char* title, BWindow** window,
	                              bigtime_t timeout = DEFAULT_TIMEOUT);
	// Waits until the window has handled every message queued for it, the ones that handling
	// queued included, and has redrawn what was invalid.
	static status_t WaitIdle(BWindow* window, bigtime_t timeout = DEFAULT_TIMEOUT);
	// Waits until the condition holds, polling it.
	static status_t WaitFor(const std::function<bool()>& condition,
	                        bigtime_t timeout = DEFAULT_TIMEOUT);
	// Makes the window the active one, as a click on its title bar would.
	static void ActivateWindow(BWindow* window);
	// Presses the close box: the window receives B_QUIT_REQUESTED.
	static void PressCloseBox(BWindow* window);
	// Chooses the item of the window's menus reached through these labels ({"File", "Quit"}).
	static status_t ChooseMenuItem(BWindow* window, std::initializer_list<const char*> labels);

	// Waits for the next alert to be shown, records its text, presses the button with the
	// index by a click on it and waits until the alert is gone.
	static status_t AnswerNextAlert(int32 buttonIndex, AlertRecord* record = nullptr,
	                                bigtime_t timeout = DEFAULT_TIMEOUT);

	// Drags started in the process so far, and what the latest one carried (B_ERROR when
	// none has started).
	static int64 CountDragsStarted();
	static status_t ReadLastDrag(DragRecord* record);

	// What the display shows of a window, or of a view (the part of its window under it).
	static status_t ReadWindowPixels(BWindow* window, PixelImage* image);
	static status_t ReadViewPixels(BView* view, PixelImage* image);
};

// LaunchRecorder: while it exists, documents handed to BRoster::Launch go to a recording
// program (through $KIT_OPEN) instead of the desktop's opener; each launch's arguments are
// kept as the program received them.
class LaunchRecorder
{
public:
	LaunchRecorder();
	~LaunchRecorder();

	status_t InitCheck() const;
	std::vector<std::vector<std::string>> Launches() const;
	status_t WaitForLaunches(size_t count, bigtime_t timeout = TestDriver::DEFAULT_TIMEOUT) const;

private:
	std::string fFolder;
	std::string fLog;
	std::string fPreviousOpen;
	bool fHadPreviousOpen;
	status_t fStatus;
};

#endif // _KIT_TEST_DRIVER_H
