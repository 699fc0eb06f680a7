// A window: a looper with its own thread that owns a view tree and its pixels.
#ifndef _WINDOW_H
#define _WINDOW_H

#include <app/Looper.h>
#include <interface/InterfaceDefs.h>
#include <interface/Rect.h>

#include <memory>

class BButton;
class BMenuBar;
class BMessage;
class BView;

namespace BPrivate {

class WindowState;
class WindowRegistry;

// What a window asks of the menus in it. A menu bar registers itself with its window while
// it is attached (AddMenuHook in AttachedToWindow, RemoveMenuHook in DetachedFromWindow).
// Both calls run on the window's thread with the window locked.
class MenuHook
{
public:
	virtual ~MenuHook();
	// A key typed with the Command key: invokes the enabled item with that shortcut, as
	// choosing it would, and answers true; false when no item has it.
	virtual bool InvokeShortcut(uint32 key, uint32 modifiers) = 0;
	// Chooses the item reached through the menus with these labels (top-level title first),
	// as the user's clicks would: marking and sending its message to its target.
	virtual status_t ChooseItem(const char* const labels[], int32 count) = 0;
	// Escape: closes the menus that are open and answers true; false when none was.
	virtual bool CloseMenus() { return false; }
	// Any other key while menus are open: the menus take it and answer true, so that nothing
	// under them is typed into; false when none is open.
	virtual bool MenuKeyDown(const char* /*bytes*/, int32 /*length*/) { return false; }
};

} // namespace BPrivate

// BWindow: a window of the screen.
//
// A window is created hidden, and its thread starts at the first Show. From then on every
// hook of the window and of its views runs on that thread with the window locked. Show, Hide,
// IsHidden, Activate, PostMessage, Lock and Unlock may be called from any thread; everything
// else needs the window locked. Hide and Show count: each Hide adds one and each Show takes
// one away, and the window is on screen while the count is zero or less. Quit, called with
// the window locked, removes the window from the screen, ends its thread and deletes it.
// The window draws in software into its own pixel buffer; after each message it redraws what
// was invalidated, calling Draw of each view clipped to the view and its ancestors, and hands
// the pixels to the display.
class BWindow : public BLooper
{
public:
	BWindow(BRect frame, const char* title, window_type type, uint32 flags,
	        uint32 workspace = B_CURRENT_WORKSPACE);
	virtual ~BWindow();

	virtual void Quit();
	virtual bool QuitRequested();
	virtual void DispatchMessage(BMessage* message, BHandler* target);
	virtual void MessageReceived(BMessage* message);
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void WindowActivated(bool active);
	virtual void Show();
	virtual void Hide();
	bool IsHidden() const;
	void Activate(bool active = true);
	bool IsActive() const;

	void SetTitle(const char* title);
	const char* Title() const;
	window_type Type() const;
	uint32 Flags() const;
	void SetFlags(uint32 flags);
	uint32 Workspaces() const;
	void SetWorkspaces(uint32 workspaces);

	// Frame in screen coordinates; bounds start at (0, 0).
	BRect Frame() const;
	BRect Bounds() const;
	void MoveBy(float dx, float dy);
	void MoveTo(BPoint where);
	void MoveTo(float x, float y);
	void ResizeBy(float dx, float dy);
	void ResizeTo(float width, float height);

	void ConvertToScreen(BPoint* point) const;
	BPoint ConvertToScreen(BPoint point) const;
	void ConvertToScreen(BRect* rect) const;
	BRect ConvertToScreen(BRect rect) const;
	void ConvertFromScreen(BPoint* point) const;
	BPoint ConvertFromScreen(BPoint point) const;
	void ConvertFromScreen(BRect* rect) const;
	BRect ConvertFromScreen(BRect rect) const;

	// The top view's children.
	void AddChild(BView* child, BView* before = NULL);
	bool RemoveChild(BView* child);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* FindView(const char* name) const;
	// The deepest shown view under a point of the window's coordinates.
	BView* FindView(BPoint point) const;
	BView* CurrentFocus() const;

	// The button the Enter key presses: the key message goes to it.
	void SetDefaultButton(BButton* button);
	BButton* DefaultButton() const;

	// A key typed with the Command key (Ctrl, or Alt) sends a copy of the message to the
	// target, or to the window when it is null, after the menus have had their chance. The
	// window owns the message.
	void AddShortcut(uint32 key, uint32 modifiers, BMessage* message);
	void AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target);
	void RemoveShortcut(uint32 key, uint32 modifiers);
	bool HasShortcut(uint32 key, uint32 modifiers);

	void SetKeyMenuBar(BMenuBar* bar);
	BMenuBar* KeyMenuBar() const;
	void AddMenuHook(BPrivate::MenuHook* hook);
	void RemoveMenuHook(BPrivate::MenuHook* hook);

	// Redraws what is invalid now, without waiting for the current message to end.
	void UpdateIfNeeded();
	bool NeedsUpdate() const;
	void Flush() const;
	void Sync() const;

private:
	friend class BView;
	friend class ViewPainter;
	friend class BPrivate::WindowState;
	friend class BPrivate::WindowRegistry;

	bool _HandleShortcut(uint32 key, uint32 modifiers);

	BPrivate::WindowState* fState;
};

#endif // _WINDOW_H
