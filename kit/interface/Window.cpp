// Windows: life, showing, geometry and the view tree. Input and updates are dispatched in
// WindowDispatch.cpp.
#include <interface/Window.h>

#include <app/Application.h>
#include <app/Message.h>
#include <interface/Button.h>
#include <interface/View.h>
#include <interface/private/WindowState.h>

#include <algorithm>
#include <cctype>
#include <cmath>

using BPrivate::Display;
using BPrivate::WindowRegistry;
using BPrivate::WindowState;

// Manages a window's life, visibility, geometry, shortcuts and menu hooks, keeping the data in a
// WindowState and the on-screen side in a display surface. Geometry changes go into the state
// first, then to the display, and end with a posted message, so that FrameMoved and FrameResized
// run later from the message loop. Child calls are passed on to a hidden root, the top view, which
// FindView does not hand out. The constructor registers the window once its state is complete, and
// the destructor unregisters it before taking anything apart.
BPrivate::MenuHook::~MenuHook()
{
}

namespace {

// Rounds each edge by itself, so the size can change with it: edges at 10.4 and 109.6 become 10
// and 110, and the width grows from 99.2 to 100.
BRect
WholePixels(BRect frame)
{
	return BRect(std::round(frame.left), std::round(frame.top), std::round(frame.right),
	             std::round(frame.bottom));
}

} // namespace

// The state is created in the initializer list because Bounds and the attaching of the top view
// already read it. The looper's thread does not start here but in the first Show.
BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
    : BLooper(title),
      fState(new WindowState(this, WholePixels(frame), title, type, flags, workspace))
{
	BRect bounds = Bounds();
	fState->topView = new BView(bounds, "_top_", B_FOLLOW_ALL, B_WILL_DRAW);
	fState->topView->_Attach(this, nullptr);
	fState->surface = Display::Default()->CreateSurface(fState, fState->frame, title, type, flags);
	// The whole window starts out invalid, so the first update paints everything.
	fState->invalid = bounds;

	// The editing commands go to the focus view; Command-W asks the window to close.
	const struct
	{
		char key;
		uint32 what;
	} editing[] = {{'x', B_CUT}, {'c', B_COPY}, {'v', B_PASTE}, {'a', B_SELECT_ALL}};
	for (auto& entry : editing) {
		// Added directly, since AddShortcut has no way to set the last field, which sends the
		// message to the focus view. The keys are lower case, as the lookup expects.
		fState->shortcuts.push_back(BPrivate::Shortcut{(uint32)entry.key, B_COMMAND_KEY,
		                                               std::make_unique<BMessage>(entry.what),
		                                               nullptr, true});
	}
	if ((flags & B_NOT_CLOSABLE) == 0) {
		// With a null target and no focus flag, the quit request goes to the window itself.
		fState->shortcuts.push_back(BPrivate::Shortcut{
		        'w', B_COMMAND_KEY, std::make_unique<BMessage>(B_QUIT_REQUESTED), nullptr, false});
	}

	WindowRegistry::Add(this);
	BApplication::_RegisterWindow(this, this);
}

BWindow::~BWindow()
{
	BApplication::_UnregisterWindow(this);
	WindowRegistry::Remove(this);
	// No input reaches the state once the surface is gone.
	Display::Default()->DestroySurface(fState->surface);
	BView* topView = fState->topView;
	// The detach hooks run while the top view and the state still exist, because views may call
	// back into the window there, as menu bars do with RemoveMenuHook. The state therefore has to
	// be deleted last.
	topView->_CallDetached();
	delete topView;
	fState->topView = nullptr;
	delete fState;
}

void
BWindow::Quit()
{
	// The surface goes off screen first, because BLooper::Quit ends the window and no member may
	// be used after it.
	Display::Default()->ShowSurface(fState->surface, false);
	BLooper::Quit();
}

bool
BWindow::QuitRequested()
{
	return true;
}

void
BWindow::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}

void
BWindow::FrameMoved(BPoint)
{
}
void
BWindow::FrameResized(float, float)
{
}
void
BWindow::WindowActivated(bool)
{
}

void
BWindow::Show()
{
	bool start = false;
	{
		Lock();
		// The level counts hides. Showing a visible window takes it from 0 to -1, and then two
		// calls of Hide are needed to reach 1 and remove it from the screen.
		int32 level = --fState->showLevel;
		if (level == 0) {
			Display::Default()->ShowSurface(fState->surface, true);
			fState->Invalidate(Bounds());
		}
		// The first Show starts the thread even if an earlier Hide keeps the level above zero.
		// Deciding this under the lock stops two threads from both starting the looper.
		if (!fState->everShown) {
			fState->everShown = true;
			start = !IsRunning();
		}
		Unlock();
	}
	if (start)
		Run();
}

void
BWindow::Hide()
{
	Lock();
	int32 level = ++fState->showLevel;
	// Only the step from 0 to 1 changes the screen; further hides just count.
	if (level == 1)
		Display::Default()->ShowSurface(fState->surface, false);
	Unlock();
}

bool
BWindow::IsHidden() const
{
	return fState->showLevel > 0;
}

void
BWindow::Activate(bool active)
{
	if (!active)
		return;
	Lock();
	// A hidden window is not raised. The active flag is not set here but when B_WINDOW_ACTIVATED
	// is dispatched.
	if (!IsHidden())
		Display::Default()->RaiseSurface(fState->surface);
	Unlock();
}

bool
BWindow::IsActive() const
{
	return fState->active;
}

void
BWindow::SetTitle(const char* title)
{
	{
		std::lock_guard<std::mutex> guard(fState->titleLock);
		// A null title is stored as an empty one, since a std::string cannot be assigned from
		// null.
		fState->title = title != nullptr ? title : "";
	}
	SetName(title);
	Display::Default()->SetSurfaceTitle(fState->surface, title);
}

const char*
BWindow::Title() const
{
	// The pointer leads into the stored string and is good only until the title changes.
	return fState->title.c_str();
}

window_type
BWindow::Type() const
{
	return fState->type;
}

uint32
BWindow::Flags() const
{
	return fState->flags;
}

void
BWindow::SetFlags(uint32 flags)
{
	fState->flags = flags;
	Display::Default()->SetSurfaceFlags(fState->surface, flags);
}

uint32
BWindow::Workspaces() const
{
	return fState->workspaces;
}

void
BWindow::SetWorkspaces(uint32 workspaces)
{
	fState->workspaces = workspaces;
}

BRect
BWindow::Frame() const
{
	return fState->frame;
}

BRect
BWindow::Bounds() const
{
	// Width and Height are differences of edges, one less than the pixel count: a frame from 100
	// to 299 gives bounds from 0 to 199, which is 200 pixels.
	return BRect(0, 0, fState->frame.Width(), fState->frame.Height());
}

void
BWindow::MoveBy(float dx, float dy)
{
	// Small steps are rounded away in MoveTo, not saved up: repeated calls with 0.4 leave the
	// window where it is.
	MoveTo(fState->frame.left + dx, fState->frame.top + dy);
}

void
BWindow::MoveTo(BPoint where)
{
	MoveTo(where.x, where.y);
}

void
BWindow::MoveTo(float x, float y)
{
	x = std::round(x);
	y = std::round(y);
	// Compared after rounding, so a move that ends on the same pixel posts no message and does not
	// bother the display.
	if (x == fState->frame.left && y == fState->frame.top)
		return;
	fState->frame.OffsetTo(x, y);
	Display::Default()->SetSurfaceFrame(fState->surface, fState->frame);
	BMessage moved(B_WINDOW_MOVED);
	moved.AddPoint("where", fState->frame.LeftTop());
	PostMessage(&moved, this);
}

void
BWindow::ResizeBy(float dx, float dy)
{
	ResizeTo(fState->frame.Width() + dx, fState->frame.Height() + dy);
}

void
BWindow::ResizeTo(float width, float height)
{
	// Negative sizes become 0, which still leaves one pixel, as both edges belong to the frame.
	width = std::max(0.0f, std::round(width));
	height = std::max(0.0f, std::round(height));
	if (width == fState->frame.Width() && height == fState->frame.Height())
		return;
	// The frame must change first, because Bounds, read further down, is computed from it.
	fState->frame.right = fState->frame.left + width;
	fState->frame.bottom = fState->frame.top + height;
	fState->ResizePixels();
	Display::Default()->SetSurfaceFrame(fState->surface, fState->frame);
	fState->topView->ResizeTo(width, height);
	// Forgets the old invalid area, which may reach past the new size, before the whole window is
	// invalidated.
	fState->invalid = BRect();
	fState->Invalidate(Bounds());
	BMessage resized(B_WINDOW_RESIZED);
	resized.AddFloat("width", width);
	resized.AddFloat("height", height);
	PostMessage(&resized, this);
}

void
BWindow::ConvertToScreen(BPoint* point) const
{
	*point += fState->frame.LeftTop();
}

BPoint
BWindow::ConvertToScreen(BPoint point) const
{
	return point + fState->frame.LeftTop();
}

void
BWindow::ConvertToScreen(BRect* rect) const
{
	rect->OffsetBy(fState->frame.LeftTop());
}

BRect
BWindow::ConvertToScreen(BRect rect) const
{
	// Only the frame's corner counts: with the window at (100, 50), a rectangle starting at (10,
	// 5) starts at (110, 55) on the screen.
	return rect.OffsetByCopy(fState->frame.left, fState->frame.top);
}

void
BWindow::ConvertFromScreen(BPoint* point) const
{
	*point -= fState->frame.LeftTop();
}

BPoint
BWindow::ConvertFromScreen(BPoint point) const
{
	return point - fState->frame.LeftTop();
}

void
BWindow::ConvertFromScreen(BRect* rect) const
{
	rect->OffsetBy(-fState->frame.left, -fState->frame.top);
}

BRect
BWindow::ConvertFromScreen(BRect rect) const
{
	return rect.OffsetByCopy(-fState->frame.left, -fState->frame.top);
}

void
BWindow::AddChild(BView* child, BView* before)
{
	fState->topView->AddChild(child, before);
}

bool
BWindow::RemoveChild(BView* child)
{
	return fState->topView->RemoveChild(child);
}

int32
BWindow::CountChildren() const
{
	return fState->topView->CountChildren();
}

BView*
BWindow::ChildAt(int32 index) const
{
	return fState->topView->ChildAt(index);
}

BView*
BWindow::FindView(const char* name) const
{
	// Starts with the children, so the top view's own name is never matched.
	for (BView* child : fState->topView->fChildren) {
		if (BView* found = child->FindView(name))
			return found;
	}
	return nullptr;
}

BView*
BWindow::FindView(BPoint point) const
{
	BView* found = fState->topView->_ViewAt(point);
	// A point over the bare top view counts as no view, so callers must expect null.
	return found != fState->topView ? found : nullptr;
}

BView*
BWindow::CurrentFocus() const
{
	return fState->focus;
}

void
BWindow::SetDefaultButton(BButton* button)
{
	BView* view = button;
	if (view == fState->defaultButton)
		return;
	BView* previous = fState->defaultButton;
	// Both fields name the same button and must change together: one serves callers that need a
	// BView, the other answers DefaultButton. They are set before the two buttons are invalidated,
	// so the redraw finds the new choice.
	fState->defaultButton = view;
	fState->defaultButtonAsButton = button;
	if (previous != nullptr)
		previous->Invalidate();
	if (view != nullptr)
		view->Invalidate();
}

BButton*
BWindow::DefaultButton() const
{
	return fState->defaultButtonAsButton;
}

void
BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message)
{
	AddShortcut(key, modifiers, message, nullptr);
}

void
BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
	if (message == nullptr)
		return;
	// Removing first keeps one entry per key and modifiers, so a new shortcut replaces an old one,
	// even a built-in such as Command-C.
	RemoveShortcut(key, modifiers);
	// Keys are stored in lower case and always with Command: 'S' with Shift becomes 's' with Shift
	// and Command. From here on the entry owns the message.
	fState->shortcuts.push_back(
	        BPrivate::Shortcut{(uint32)tolower((int)key), modifiers | B_COMMAND_KEY,
	                           std::unique_ptr<BMessage>(message), target, false});
}

void
BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
	key = (uint32)tolower((int)key);
	modifiers |= B_COMMAND_KEY;
	auto& shortcuts = fState->shortcuts;
	shortcuts.erase(std::remove_if(shortcuts.begin(), shortcuts.end(),
	                               [&](const BPrivate::Shortcut& entry) {
		                               return entry.key == key && entry.modifiers == modifiers;
	                               }),
	                shortcuts.end());
}

bool
BWindow::HasShortcut(uint32 key, uint32 modifiers)
{
	// Brings the arguments into the stored form, so 'S' finds an entry kept as 's'.
	key = (uint32)tolower((int)key);
	modifiers |= B_COMMAND_KEY;
	for (const BPrivate::Shortcut& entry : fState->shortcuts) {
		if (entry.key == key && entry.modifiers == modifiers)
			return true;
	}
	return false;
}

void
BWindow::SetKeyMenuBar(BMenuBar* bar)
{
	fState->keyMenuBar = bar;
}

BMenuBar*
BWindow::KeyMenuBar() const
{
	return fState->keyMenuBar;
}

void
BWindow::AddMenuHook(BPrivate::MenuHook* hook)
{
	if (hook != nullptr && std::find(fState->menuHooks.begin(), fState->menuHooks.end(), hook) ==
	                               fState->menuHooks.end())
		fState->menuHooks.push_back(hook);
}

void
BWindow::RemoveMenuHook(BPrivate::MenuHook* hook)
{
	auto& hooks = fState->menuHooks;
	// Hooks are not owned: only the pointer is dropped, and removing an unknown one changes
	// nothing.
	hooks.erase(std::remove(hooks.begin(), hooks.end(), hook), hooks.end());
}

void
BWindow::UpdateIfNeeded()
{
	fState->Update();
}

bool
BWindow::NeedsUpdate() const
{
	return fState->invalid.IsValid();
}

void
BWindow::Flush() const
{
	fState->Present();
}

void
BWindow::Sync() const
{
	fState->Present();
}
