// A window's private state: its pixels, its surface, its updates and the process's windows.
#include <interface/private/WindowState.h>

#include <app/Message.h>
#include <interface/View.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>

namespace BPrivate {

// Carries a window's traffic both ways between the display and its message queue, and keeps
// process-wide tables of windows and pending waits. Display events become messages posted to the
// window. Drawing requests gather into rectangles and post an update, which redraws what is
// invalid and hands the touched pixels to the display. The window tables sit behind one lock, so
// that a surface number can be traced back to its window. The waits pair a numbered entry with a
// condition variable: create the entry first, pass its number on, then wait for it to be
// signalled.
WindowState::WindowState(BWindow* window, BRect frame, const char* title, window_type type,
                         uint32 flags, uint32 workspaces)
    : window(window), topView(nullptr), surface(-1), frame(frame),
      title(title != nullptr ? title : ""), type(type), flags(flags), workspaces(workspaces),
      showLevel(1), everShown(false), active(false), updatePosted(false), focus(nullptr),
      defaultButton(nullptr), defaultButtonAsButton(nullptr), keyMenuBar(nullptr), mouseButtons(0),
      mouseTracker(nullptr), lastMouseView(nullptr)
{
	ResizePixels();
}

WindowState::~WindowState()
{
}

void
WindowState::ResizePixels()
{
	// Clamping each side to zero keeps a negative size from turning into a huge unsigned count.
	// The old contents are dropped: 100 by 50 gives 5000 fresh pixels.
	pixels.assign((size_t)std::max(0, Width()) * std::max(0, Height()), 0xffffffff);
}

// Turns the display's input into the window's own messages, queued like any other.
void
WindowState::SurfaceInput(const DisplayEvent& event)
{
	BMessage message;
	switch (event.kind) {
	case DisplayEvent::MOUSE_DOWN:
		message.what = B_MOUSE_DOWN;
		message.AddInt32("clicks", event.clicks);
		break;
	case DisplayEvent::MOUSE_UP:
		message.what = B_MOUSE_UP;
		break;
	case DisplayEvent::MOUSE_MOVED:
		message.what = B_MOUSE_MOVED;
		break;
	case DisplayEvent::WHEEL:
		message.what = B_MOUSE_WHEEL_CHANGED;
		message.AddFloat("be:wheel_delta_x", event.deltaX);
		message.AddFloat("be:wheel_delta_y", event.deltaY);
		break;
	case DisplayEvent::KEY_DOWN:
	case DisplayEvent::KEY_UP: {
		message.what = event.kind == DisplayEvent::KEY_DOWN ? B_KEY_DOWN : B_KEY_UP;
		message.AddInt32("key", event.key);
		// The cast keeps bytes above 127 positive: 0xC3 is stored as 195, not -61. A key without
		// bytes stores 0.
		message.AddInt32("raw_char", event.byteCount > 0 ? (uint8)event.bytes[0] : 0);
		for (int32 i = 0; i < event.byteCount; i++)
			message.AddInt8("byte", (int8)event.bytes[i]);
		std::string bytes(event.bytes, event.byteCount);
		message.AddString("bytes", bytes.c_str());
		break;
	}
	case DisplayEvent::CLOSE_REQUESTED:
		// Returns at once, as do activation and frame changes, so these messages carry no time,
		// modifiers or pointer fields.
		window->PostMessage(B_QUIT_REQUESTED);
		return;
	case DisplayEvent::ACTIVATED:
	case DisplayEvent::DEACTIVATED:
		message.what = B_WINDOW_ACTIVATED;
		message.AddBool("active", event.kind == DisplayEvent::ACTIVATED);
		window->PostMessage(&message, window);
		return;
	case DisplayEvent::FRAME_CHANGED:
		message.what = WINDOW_FRAME_CHANGED;
		message.AddRect("frame", event.frame);
		window->PostMessage(&message, window);
		return;
	}
	message.AddInt64("when", event.when);
	message.AddInt32("modifiers", (int32)event.modifiers);
	if (message.what != B_KEY_DOWN && message.what != B_KEY_UP) {
		message.AddPoint("screen_where", event.where);
		message.AddInt32("buttons", (int32)event.buttons);
	}
	window->PostMessage(&message, window);
}

void
WindowState::Invalidate(BRect rect)
{
	// An invalid rectangle means nothing is pending, so the first one replaces it. Later ones grow
	// the bounding box: (0,0,10,10) and (50,50,60,60) become (0,0,60,60).
	invalid = invalid.IsValid() ? invalid | rect : rect;
	PostUpdate();
}

void
WindowState::MarkDrawn(BRect rect)
{
	// Only the drawn area grows, so the update presents these pixels without asking the views to
	// draw them again.
	drawn = drawn.IsValid() ? drawn | rect : rect;
	PostUpdate();
}

void
WindowState::PostUpdate()
{
	// The exchange lets only the caller that finds the flag clear post; while it stays set,
	// further requests share that message.
	if (!updatePosted.exchange(true))
		window->PostMessage(WINDOW_UPDATE);
}

void
WindowState::Update()
{
	BRect update = invalid;
	// Cleared before drawing, so that an area invalidated while the views draw is kept for the
	// next update.
	invalid = BRect();
	if (update.IsValid() && topView != nullptr) {
		topView->_Draw(update);
		drawn = drawn.IsValid() ? drawn | update : update;
	}
	Present();
}

void
WindowState::Present()
{
	if (!drawn.IsValid())
		return;
	Display::Default()->Present(surface, pixels.data(), Width(), Height(), Width() * 4, drawn);
	drawn = BRect();
}

// #pragma mark - WindowRegistry

namespace {

// The two vectors run in parallel: one index names a window and its surface, so both must change
// together under the lock.
struct Registry
{
	std::mutex lock;
	std::vector<BWindow*> windows;
	std::vector<int32> surfaces;
};

Registry&
TheRegistry()
{
	static Registry* registry = new Registry;
	return *registry;
}

} // namespace

void
WindowRegistry::Add(BWindow* window)
{
	Registry& registry = TheRegistry();
	std::lock_guard<std::mutex> guard(registry.lock);
	registry.windows.push_back(window);
	// The number is copied here, so the window needs its surface before it is added; a later
	// change would not reach the table.
	registry.surfaces.push_back(window->fState->surface);
}

void
WindowRegistry::Remove(BWindow* window)
{
	Registry& registry = TheRegistry();
	std::lock_guard<std::mutex> guard(registry.lock);
	for (size_t i = 0; i < registry.windows.size(); i++) {
		if (registry.windows[i] == window) {
			registry.windows.erase(registry.windows.begin() + i);
			registry.surfaces.erase(registry.surfaces.begin() + i);
			return;
		}
	}
}

std::vector<BWindow*>
WindowRegistry::Windows()
{
	Registry& registry = TheRegistry();
	std::lock_guard<std::mutex> guard(registry.lock);
	return registry.windows;
}

bool
WindowRegistry::Contains(BWindow* window)
{
	Registry& registry = TheRegistry();
	std::lock_guard<std::mutex> guard(registry.lock);
	// Compares addresses without following them, so a pointer to a window already gone may be
	// asked about.
	return std::find(registry.windows.begin(), registry.windows.end(), window) !=
	       registry.windows.end();
}

BWindow*
WindowRegistry::ForSurface(int32 surface)
{
	Registry& registry = TheRegistry();
	std::lock_guard<std::mutex> guard(registry.lock);
	for (size_t i = 0; i < registry.windows.size(); i++) {
		if (registry.surfaces[i] == surface)
			return registry.windows[i];
	}
	return nullptr;
}

BMessenger
WindowRegistry::MessengerForSurface(int32 surface)
{
	Registry& registry = TheRegistry();
	std::lock_guard<std::mutex> guard(registry.lock);
	for (size_t i = 0; i < registry.windows.size(); i++) {
		if (registry.surfaces[i] == surface)
			return BMessenger(registry.windows[i]);
	}
	return BMessenger();
}

std::vector<std::pair<BWindow*, std::string>>
WindowRegistry::Titles()
{
	Registry& registry = TheRegistry();
	std::lock_guard<std::mutex> guard(registry.lock);
	std::vector<std::pair<BWindow*, std::string>> titles;
	for (BWindow* window : registry.windows) {
		WindowState* state = window->fState;
		// Taken inside the registry lock; code holding a title lock must not call the registry, or
		// the two could deadlock.
		std::lock_guard<std::mutex> titleGuard(state->titleLock);
		titles.emplace_back(window, state->title);
	}
	return titles;
}

int32
WindowRegistry::SurfaceOf(BWindow* window)
{
	Registry& registry = TheRegistry();
	std::lock_guard<std::mutex> guard(registry.lock);
	for (size_t i = 0; i < registry.windows.size(); i++) {
		if (registry.windows[i] == window)
			return registry.surfaces[i];
	}
	return -1;
}

// #pragma mark - SyncPoints

namespace {

struct Waiters
{
	std::mutex lock;
	std::condition_variable changed;
	int64 next = 1;
	std::map<int64, std::pair<bool, status_t>> pending;
};

Waiters&
TheWaiters()
{
	static Waiters* waiters = new Waiters;
	return *waiters;
}

} // namespace

int64
SyncPoints::Create()
{
	Waiters& waiters = TheWaiters();
	std::lock_guard<std::mutex> guard(waiters.lock);
	int64 id = waiters.next++;
	// The entry exists before its number is handed out, so a signal that comes before the wait is
	// remembered.
	waiters.pending[id] = {false, B_OK};
	return id;
}

void
SyncPoints::Signal(int64 id, status_t result)
{
	Waiters& waiters = TheWaiters();
	std::lock_guard<std::mutex> guard(waiters.lock);
	auto found = waiters.pending.find(id);
	if (found == waiters.pending.end())
		return;
	found->second = {true, result};
	// Every wait shares one condition variable, so all are woken and each checks its own entry.
	waiters.changed.notify_all();
}

status_t
SyncPoints::Wait(int64 id, bigtime_t timeout)
{
	Waiters& waiters = TheWaiters();
	std::unique_lock<std::mutex> guard(waiters.lock);
	bool done = waiters.changed.wait_for(guard, std::chrono::microseconds(timeout),
	                                     [&] { return waiters.pending[id].first; });
	status_t result = done ? waiters.pending[id].second : B_TIMED_OUT;
	// A number serves one wait. After a timeout the entry is gone, and a late signal finds nothing
	// and is dropped.
	waiters.pending.erase(id);
	return result;
}

} // namespace BPrivate
