// The display on a real screen: its thread, its tasks, the clipboard and what it is told.
#include <display/private/SdlDisplay.h>

#include <display/private/SdlClipboard.h>
#include <display/private/SdlInput.h>
#include <display/private/X11ErrorHandler.h>
#include <kernel/OS.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace BPrivate {

namespace {

const bigtime_t CLIPBOARD_TIMEOUT = 2000000;
const Uint32 IDLE_WAIT_MS = 500;
// How long the process's exit waits for the display thread to close its windows.
const bigtime_t EXIT_TIMEOUT = 2000000;

// The display whose thread must end before the process's libraries are torn down.
std::mutex sRunningLock;
SdlDisplay* sRunning = nullptr;

// SDL's drivers that show nothing: SDL falls back on them when no screen opens, and the
// program would then run with windows nobody can see.
bool
ShowsNothing(const char* driver)
{
	return strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0 ||
	       strcmp(driver, "evdev") == 0;
}

// Keeps SDL, unless told otherwise, to the drivers that show windows.
void
LeaveOutDriversThatShowNothing()
{
	const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
	if (asked != nullptr && asked[0] != '\0')
		return;
	std::string drivers;
	for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
		const char* driver = SDL_GetVideoDriver(i);
		if (driver == nullptr || ShowsNothing(driver))
			continue;
		if (!drivers.empty())
			drivers += ",";
		drivers += driver;
	}
	if (!drivers.empty())
		SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

} // namespace

SdlDisplay::SdlDisplay()
    : fInitStatus(B_NO_INIT), fWakeEvent((uint32)-1), fWakePosted(false), fQuit(false),
      fEnded(false), fDragHasAlpha(false), fDragMode(B_OP_COPY), fLastActive(-1), fOwner(-1),
      fButtons(0), fDragSurface(-1)
{
	std::promise<status_t> started;
	std::future<status_t> result = started.get_future();
	fThread = std::thread(&SdlDisplay::_Main, this, &started);
	fInitStatus = result.get();
	if (fInitStatus != B_OK)
		fThread.join();
	else {
		fClipboard = std::make_unique<SdlClipboard>(this);
		fClipboard->Install();
		// The display lives as long as the process, and its thread would go on calling
		// into the X library while exit() tears that library down under it.
		static std::once_flag registered;
		std::call_once(registered, [] { atexit(&SdlDisplay::_StopAtExit); });
		std::lock_guard<std::mutex> guard(sRunningLock);
		sRunning = this;
	}
}

SdlDisplay::~SdlDisplay()
{
	{
		std::lock_guard<std::mutex> guard(sRunningLock);
		if (sRunning == this)
			sRunning = nullptr;
	}
	if (fClipboard != nullptr)
		fClipboard->Uninstall();
	if (fThread.joinable()) {
		fQuit = true;
		_Wake();
		fThread.join();
	}
}

bool
SdlDisplay::_Stop(bigtime_t timeout)
{
	if (!fThread.joinable() || std::this_thread::get_id() == fThread.get_id())
		return false;
	fQuit = true;
	_Wake();
	// A window thread may still hold what the display thread waits for: never hang the
	// exit on it.
	bigtime_t deadline = system_time() + timeout;
	while (!fEnded && system_time() < deadline)
		snooze(5000);
	if (!fEnded)
		return false;
	fThread.join();
	return true;
}

void
SdlDisplay::_StopAtExit()
{
	std::lock_guard<std::mutex> guard(sRunningLock);
	if (sRunning != nullptr && sRunning->_Stop(EXIT_TIMEOUT))
		sRunning = nullptr;
}

BRect
SdlDisplay::ScreenFrame() const
{
	return fScreen;
}

void
SdlDisplay::_Main(std::promise<status_t>* started)
{
	fThreadID = std::this_thread::get_id();
	// The first click on a window that was not active must still reach its views, and the
	// kit decides itself when the process ends.
	SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
	SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
	SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
	SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
	SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
	// The pixels go straight to the server: a texture in between would make SDL recreate each
	// window for its renderer, losing what the window manager was told about it.
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	// Before SDL opens the connection: SDL keeps the handler it finds, passes errors on to
	// it and puts it back when it closes the connection, which is when the last refusals of
	// a program's requests arrive.
	InstallX11ErrorHandler();
	LeaveOutDriversThatShowNothing();
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
		fprintf(stderr, "kit: cannot open the display (%s): %s\n", SessionName().c_str(),
		        SDL_GetError());
		started->set_value(B_ERROR);
		return;
	}
	if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
		fprintf(stderr, "kit: cannot open the display (%s): SDL's \"%s\" driver shows nothing\n",
		        SessionName().c_str(), SDL_GetCurrentVideoDriver());
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		started->set_value(B_ERROR);
		return;
	}
	SDL_Rect bounds;
	if (SDL_GetDisplayBounds(0, &bounds) == 0)
		fScreen = BRect(bounds.x, bounds.y, bounds.x + bounds.w - 1, bounds.y + bounds.h - 1);
	else
		fScreen = BRect(0, 0, 1023, 767);
	fWakeEvent = SDL_RegisterEvents(1);
	SDL_StartTextInput();
	started->set_value(B_OK);

	while (!fQuit) {
		SDL_Event event;
		if (SDL_WaitEventTimeout(&event, IDLE_WAIT_MS) != 0) {
			do
				_HandleEvent(event);
			while (SDL_PollEvent(&event) != 0);
		}
		fWakePosted = false;
		_RunTasks();
		_ApplyChanges();
	}
	for (auto& entry : fNatives) {
		if (entry.second.window != nullptr)
			SDL_DestroyWindow(entry.second.window);
	}
	fNatives.clear();
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	fEnded = true;
}

void
SdlDisplay::_Wake()
{
	if (fWakePosted.exchange(true))
		return;
	SDL_Event event = {};
	event.type = fWakeEvent;
	SDL_PushEvent(&event);
}

// #pragma mark - Tasks for the display thread

status_t
SdlDisplay::_RunOnDisplayThread(const std::function<void()>& task, bigtime_t timeout)
{
	if (std::this_thread::get_id() == fThreadID) {
		task();
		return B_OK;
	}
	struct Done
	{
		std::mutex lock;
		std::condition_variable changed;
		bool finished = false;
	};
	auto done = std::make_shared<Done>();
	{
		std::lock_guard<std::mutex> guard(fTaskLock);
		fTasks.push_back([task, done] {
			task();
			std::lock_guard<std::mutex> finished(done->lock);
			done->finished = true;
			done->changed.notify_all();
		});
	}
	_Wake();
	std::unique_lock<std::mutex> guard(done->lock);
	if (!done->changed.wait_for(guard, std::chrono::microseconds(timeout),
	                            [&done] { return done->finished; }))
		return B_TIMED_OUT;
	return B_OK;
}

void
SdlDisplay::_RunTasks()
{
	std::vector<std::function<void()>> tasks;
	{
		std::lock_guard<std::mutex> guard(fTaskLock);
		tasks.swap(fTasks);
	}
	for (const auto& task : tasks)
		task();
}

status_t
SdlDisplay::SetClipboardText(const std::string& text)
{
	auto result = std::make_shared<int>(-1);
	status_t status = _RunOnDisplayThread(
	        [text, result] { *result = SDL_SetClipboardText(text.c_str()); }, CLIPBOARD_TIMEOUT);
	if (status != B_OK)
		return status;
	return *result == 0 ? B_OK : B_ERROR;
}

status_t
SdlDisplay::GetClipboardText(std::string* text)
{
	auto result = std::make_shared<std::pair<bool, std::string>>(false, "");
	status_t status = _RunOnDisplayThread(
	        [result] {
		        if (!SDL_HasClipboardText())
			        return;
		        char* copy = SDL_GetClipboardText();
		        if (copy != nullptr) {
			        *result = {true, copy};
			        SDL_free(copy);
		        }
	        },
	        CLIPBOARD_TIMEOUT);
	if (status != B_OK)
		return status;
	if (!result->first)
		return B_ENTRY_NOT_FOUND;
	*text = result->second;
	return B_OK;
}

// #pragma mark - Hooks, on any thread with fLock held

void
SdlDisplay::SurfaceCreated(int32 surface)
{
	fChanged[surface] = true;
	_Wake();
}

void
SdlDisplay::SurfaceDestroyed(int32 surface)
{
	fChanged.erase(surface);
	fDirty.erase(surface);
	fDestroyed.push_back(surface);
	_Wake();
}

void
SdlDisplay::SurfaceChanged(int32 surface)
{
	fChanged[surface] = true;
	_Wake();
}

void
SdlDisplay::SurfaceRaised(int32 surface)
{
	fRaised.push_back(surface);
	_Wake();
}

void
SdlDisplay::SurfacePresented(int32 surface, BRect dirty)
{
	BRect& area = fDirty[surface];
	area = area.IsValid() ? area | dirty : dirty;
	_Wake();
}

int32
SdlDisplay::_SurfaceOf(uint32 windowID) const
{
	for (const auto& entry : fNatives) {
		if (entry.second.windowID == windowID && entry.second.window != nullptr)
			return entry.first;
	}
	return -1;
}

BPoint
SdlDisplay::_ScreenPoint(uint32 windowID, int32 x, int32 y) const
{
	for (const auto& entry : fNatives) {
		if (entry.second.windowID == windowID)
			return entry.second.frame.LeftTop() + BPoint(x, y);
	}
	return BPoint(x, y);
}

} // namespace BPrivate
