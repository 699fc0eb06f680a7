// Windows: handing input to views, shortcuts, the default button, drops and updates.
#include <interface/Window.h>

#include <app/Message.h>
#include <app/Messenger.h>
#include <interface/View.h>
#include <interface/private/DragSession.h>
#include <interface/private/WindowState.h>
#include <kernel/OS.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

using BPrivate::WindowState;

namespace {

// Turns the messages of a window's loop into hook calls on the window and its views. Mouse
// messages go to the tracking view or the one under the pointer, with the position converted to
// that view's coordinates; key presses pass shortcuts, menus and the default button before the
// focus view sees them. Private messages drive updates, frame changes, sync points and menu
// choices. What no case takes is tried as a drop and then handed to BLooper. Lists of menu hooks
// are copied before the hooks are called, since a hook may change them.
void
SetWhere(BMessage* message, BPoint where)
{
	if (message->ReplacePoint("where", where) != B_OK)
		message->AddPoint("where", where);
}

// Tells a view before its children, depth first; the loop ends when ChildAt returns null.
void
NotifyActivated(BView* view, bool active)
{
	view->WindowActivated(active);
	for (int32 i = 0; BView* child = view->ChildAt(i); i++)
		NotifyActivated(child, active);
}

} // namespace

void
BWindow::DispatchMessage(BMessage* message, BHandler* target)
{
	WindowState* state = fState;
	// Input aimed at another handler leaves the switch and is delivered by BLooper at the end.
	bool toWindow = target == this || target == nullptr;
	switch (message->what) {
	case B_MOUSE_DOWN:
	case B_MOUSE_UP:
	case B_MOUSE_MOVED:
	case B_MOUSE_WHEEL_CHANGED: {
		if (!toWindow)
			break;
		BPoint screen;
		if (message->FindPoint("screen_where", &screen) != B_OK)
			return;
		int32 buttons = 0;
		message->FindInt32("buttons", &buttons);
		// Stored before any hook runs, because GetMouse and DragMessage answer from these fields.
		state->mouseScreen = screen;
		state->mouseButtons = (uint32)buttons;
		BView* under = FindView(ConvertFromScreen(screen));
		// A tracking view gets moves and releases even when the pointer is outside it.
		BView* view = state->mouseTracker != nullptr ? state->mouseTracker : under;
		const BMessage* drag =
		        BPrivate::DragSession::IsActive() ? BPrivate::DragSession::Message() : nullptr;
		if (message->what == B_MOUSE_DOWN) {
			// Cleared before MouseDown, so that a tracker set during that hook stays in force. The
			// press itself goes to the view under the pointer, not to an old tracker.
			state->mouseTracker = nullptr;
			if (under != nullptr) {
				BPoint where = under->ConvertFromScreen(screen);
				SetWhere(message, where);
				under->MouseDown(where);
			}
		} else if (message->what == B_MOUSE_MOVED) {
			// Without a tracker, crossing into another view sends the exit to the old one first,
			// then the entry to the new one. While a view tracks, lastMouseView stays as it was,
			// so the crossing is reported on the first move after the release.
			if (state->mouseTracker == nullptr && state->lastMouseView != view) {
				if (BView* previous = state->lastMouseView) {
					previous->MouseMoved(previous->ConvertFromScreen(screen), B_EXITED_VIEW, drag);
				}
				state->lastMouseView = view;
				if (view != nullptr) {
					BPoint where = view->ConvertFromScreen(screen);
					SetWhere(message, where);
					view->MouseMoved(where, B_ENTERED_VIEW, drag);
				}
			} else if (view != nullptr) {
				BPoint where = view->ConvertFromScreen(screen);
				SetWhere(message, where);
				view->MouseMoved(where, view == under ? B_INSIDE_VIEW : B_OUTSIDE_VIEW, drag);
			}
		} else if (message->what == B_MOUSE_UP) {
			if (view != nullptr) {
				BPoint where = view->ConvertFromScreen(screen);
				SetWhere(message, where);
				view->MouseUp(where);
			}
			// Tracking and dragging end only when the last button is up: going from two held
			// buttons to one keeps both alive. The drop follows MouseUp, so the view hears of the
			// release first.
			if (buttons == 0) {
				state->mouseTracker = nullptr;
				if (BPrivate::DragSession::IsActive())
					BPrivate::DragSession::Drop(screen);
			}
		} else if (view != nullptr)
			view->MessageReceived(message);
		return;
	}

	case B_KEY_DOWN:
	case B_KEY_UP: {
		if (!toWindow)
			break;
		const char* bytes = "";
		message->FindString("bytes", &bytes);
		int32 length = (int32)strlen(bytes);
		int32 modifiers = 0;
		message->FindInt32("modifiers", &modifiers);
		if (message->what == B_KEY_UP) {
			if (state->focus != nullptr)
				state->focus->KeyUp(bytes, length);
			return;
		}
		// The key is made lower case to match the stored shortcuts. A combination that nobody
		// takes goes on as an ordinary key press.
		if ((modifiers & B_COMMAND_KEY) != 0 && length > 0 &&
		    _HandleShortcut((uint32)tolower((uint8)bytes[0]), (uint32)modifiers))
			return;
		if (length == 1 && bytes[0] == B_ESCAPE) {
			// Escape stops at the first hook that had menus open; if none had, it goes on like
			// other keys.
			std::vector<BPrivate::MenuHook*> hooks = state->menuHooks;
			for (BPrivate::MenuHook* hook : hooks) {
				if (hook->CloseMenus())
					return;
			}
		}
		{
			std::vector<BPrivate::MenuHook*> hooks = state->menuHooks;
			for (BPrivate::MenuHook* hook : hooks) {
				if (hook->MenuKeyDown(bytes, length))
					return;
			}
		}
		// Enter goes to the default button even when another view has the focus; a hidden button
		// lets it through to the focus view.
		if (length == 1 && bytes[0] == B_ENTER && state->defaultButton != nullptr &&
		    !state->defaultButton->IsHidden()) {
			state->defaultButton->KeyDown(bytes, length);
			return;
		}
		if (state->focus != nullptr)
			state->focus->KeyDown(bytes, length);
		return;
	}

	case B_WINDOW_ACTIVATED: {
		if (!toWindow)
			break;
		bool active = false;
		message->FindBool("active", &active);
		// A repeated message with the same state does not call the hooks again.
		if (active == state->active)
			return;
		state->active = active;
		WindowActivated(active);
		NotifyActivated(state->topView, active);
		return;
	}

	case B_WINDOW_RESIZED: {
		if (!toWindow)
			break;
		float width = 0, height = 0;
		message->FindFloat("width", &width);
		message->FindFloat("height", &height);
		// Only reports: ResizeTo has already resized the pixels and the top view before posting
		// this message.
		FrameResized(width, height);
		return;
	}

	case B_WINDOW_MOVED: {
		if (!toWindow)
			break;
		BPoint where;
		message->FindPoint("where", &where);
		FrameMoved(where);
		return;
	}

	case B_VIEW_RESIZED:
	case B_VIEW_MOVED: {
		BView* view = dynamic_cast<BView*>(target);
		if (view == nullptr)
			break;
		if (message->what == B_VIEW_RESIZED)
			view->FrameResized(view->Bounds().Width(), view->Bounds().Height());
		else
			view->FrameMoved(view->Frame().LeftTop());
		return;
	}

	case BPrivate::WINDOW_UPDATE:
		// Cleared before the update, so anything invalidated while drawing does not find this
		// message still marked as pending.
		state->updatePosted = false;
		state->Update();
		return;

	case BPrivate::WINDOW_FRAME_CHANGED: {
		BRect frame;
		if (message->FindRect("frame", &frame) == B_OK) {
			// Each call returns early if its part is unchanged, so a frame that only moved posts
			// no resize message.
			MoveTo(frame.LeftTop());
			ResizeTo(frame.Width(), frame.Height());
		}
		return;
	}

	case BPrivate::WINDOW_SYNC: {
		int64 id = 0;
		int32 rounds = 0;
		message->FindInt64("id", &id);
		message->FindInt32("rounds", &rounds);
		state->Update();
		// What handling queued comes after this message: go round again until nothing
		// is left, with a bound so a window that keeps posting cannot hold it forever.
		if (!MessageQueue()->IsEmpty() && rounds < 10000) {
			BMessage again(*message);
			// The count travels in the message itself. If the queue is still not empty after the
			// update, a copy goes to its end, so the waiting messages run before the next check.
			again.ReplaceInt32("rounds", rounds + 1);
			PostMessage(&again, this);
			return;
		}
		BPrivate::SyncPoints::Signal(id, B_OK);
		return;
	}

	case BPrivate::WINDOW_MENU_CHOICE: {
		int64 id = 0;
		message->FindInt64("id", &id);
		std::vector<const char*> labels;
		const char* label;
		for (int32 i = 0; message->FindString("label", i, &label) == B_OK; i++)
			labels.push_back(label);
		// This answer stands if the window has no hooks. Otherwise the first success wins, or the
		// last hook's error is reported.
		status_t result = B_NAME_NOT_FOUND;
		std::vector<BPrivate::MenuHook*> hooks = state->menuHooks;
		for (BPrivate::MenuHook* hook : hooks) {
			result = hook->ChooseItem(labels.data(), (int32)labels.size());
			if (result == B_OK)
				break;
		}
		BPrivate::SyncPoints::Signal(id, result);
		return;
	}
	}

	// A drop goes to the view under the point where it was dropped.
	if (toWindow && message->WasDropped()) {
		BView* view = FindView(ConvertFromScreen(message->DropPoint()));
		// A drop over the bare window finds no view and falls through to the window itself.
		if (view != nullptr) {
			view->MessageReceived(message);
			return;
		}
	}
	BLooper::DispatchMessage(message, target);
}

// Menus first, then the window's own shortcuts. Returns whether the key was taken.
bool
BWindow::_HandleShortcut(uint32 key, uint32 modifiers)
{
	WindowState* state = fState;
	std::vector<BPrivate::MenuHook*> hooks = state->menuHooks;
	for (BPrivate::MenuHook* hook : hooks) {
		if (hook->InvokeShortcut(key, modifiers))
			return true;
	}
	// Shift must match; Ctrl and Alt both stand for the Command key.
	uint32 relevant = B_SHIFT_KEY | B_COMMAND_KEY;
	for (const BPrivate::Shortcut& shortcut : state->shortcuts) {
		// Modifiers other than Shift and Command are ignored on both sides. An entry for Command
		// and 's' does not match when Shift is also held.
		if (shortcut.key != key || (shortcut.modifiers & relevant) != (modifiers & relevant))
			continue;
		// Sends a copy, because the stored message must serve the next key press too.
		BMessage copy(*shortcut.message);
		copy.AddInt64("when", system_time());
		BHandler* target = shortcut.toFocus ? state->focus : shortcut.target;
		// An editing command without a focus view still counts as taken, so the key is not passed
		// on as typing.
		if (shortcut.toFocus && target == nullptr)
			return true;
		// Handlers of this window are reached through its own queue; one that belongs to another
		// looper needs a messenger.
		if (target == nullptr || target->Looper() == this)
			PostMessage(&copy, target != nullptr ? target : this);
		else
			BMessenger(target).SendMessage(&copy);
		return true;
	}
	return false;
}
