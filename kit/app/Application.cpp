// BApplication: the process's application object, whose loop runs on the main thread.
#include <app/Application.h>

#include <app/Message.h>
#include <storage/Entry.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// Sets up the process's one application object, runs its loop on the thread that calls Run and
// keeps the list of registered windows. sApplicationLock guards be_app and fWindowLock guards the
// list; code that needs both takes sApplicationLock first, and new code must keep that order to
// avoid a deadlock. A quit request goes from DispatchMessage through QuitRequested to
// _QuitWindows, and Quit ends the loop only if no window refused.
BApplication* be_app = nullptr;
BMessenger be_app_messenger;

namespace {

// Held while a window's thread reaches be_app, and while an application becomes or stops
// being be_app, so that a window deleted as the application goes never meets it half
// destroyed, nor the next application half made.
std::mutex sApplicationLock;

} // namespace

BApplication::BApplication(const char* signature) : BLooper(signature)
{
	_Init(signature, nullptr);
	if (fInitStatus != B_OK)
		fprintf(stderr, "BApplication: %s\n", strerror_status(fInitStatus));
}

BApplication::BApplication(const char* signature, status_t* error) : BLooper(signature)
{
	_Init(signature, error);
}

void
BApplication::_Init(const char* signature, status_t* error)
{
	{
		std::lock_guard<std::mutex> guard(sApplicationLock);
		if (signature == nullptr)
			fInitStatus = B_BAD_VALUE;
		else if (be_app != nullptr)
			fInitStatus = B_ALREADY_RUNNING;
		else {
			fSignature = signature;
			fInitStatus = B_OK;
			be_app = this;
		}
	}
	if (fInitStatus == B_OK)
		be_app_messenger = BMessenger(nullptr, this);
	if (error != nullptr)
		*error = fInitStatus;
}

BApplication::~BApplication()
{
	bool current = false;
	{
		std::lock_guard<std::mutex> guard(sApplicationLock);
		// An object whose _Init failed is not be_app. Deleting a second application that got
		// B_ALREADY_RUNNING must leave the pointer and messenger of the first one alone.
		current = be_app == this;
		if (current)
			be_app = nullptr;
	}
	if (current)
		be_app_messenger = BMessenger();
}

status_t
BApplication::InitCheck() const
{
	return fInitStatus;
}

const char*
BApplication::Signature() const
{
	return fSignature.c_str();
}

thread_id
BApplication::Run()
{
	if (fInitStatus != B_OK)
		return fInitStatus;
	if (Thread() >= 0)
		return B_ALREADY_RUNNING;

	thread_id self = find_thread(nullptr);
	// ReadyToRun comes first, before any message queued by the constructor.
	if (!IsQuitting() && Lock()) {
		BMessage ready(B_READY_TO_RUN);
		// Dispatched directly, with the lock held as the loop would hold it. If ReadyToRun calls
		// Quit, the quitting flag is already set and the loop below returns without taking a
		// message.
		DispatchMessage(&ready, this);
		Unlock();
	}
	RunLoopOnCurrentThread();
	return self;
}

void
BApplication::Quit()
{
	if (!IsLocked()) {
		fprintf(stderr, "BApplication::Quit: the application must be locked by the thread "
		                "that quits it\n");
		return;
	}
	// The loop ends; the object stays for whoever called Run to delete.
	EndLoop();
}

bool
BApplication::QuitRequested()
{
	return _QuitWindows();
}

bool
BApplication::_QuitWindows()
{
	// The list is copied because a window that quits unregisters itself, which takes fWindowLock;
	// holding that lock here would deadlock. With windows A, B and C, if B refuses, A has already
	// quit, B and C stay open and the application goes on.
	std::vector<BMessenger> windows;
	{
		std::lock_guard<std::mutex> guard(fWindowLock);
		for (const WindowEntry& entry : fWindows)
			windows.push_back(BMessenger(nullptr, entry.looper));
	}
	for (const BMessenger& messenger : windows) {
		// A window that went away meanwhile has nothing left to ask.
		if (!messenger.LockTarget())
			continue;
		BLooper* window;
		messenger.Target(&window);
		if (window == nullptr)
			continue;
		if (!window->QuitRequested()) {
			window->Unlock();
			return false;
		}
		// No Unlock follows: for a window running on its own thread, BLooper::Quit releases the
		// lock, joins the thread and deletes the object, so the pointer is dead afterwards.
		window->Quit();
	}
	return true;
}

void
BApplication::ReadyToRun()
{
}

void
BApplication::AboutRequested()
{
}

void
BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message == nullptr || handler != this) {
		BLooper::DispatchMessage(message, handler);
		return;
	}
	switch (message->what) {
	case B_READY_TO_RUN:
		ReadyToRun();
		break;
	case B_ABOUT_REQUESTED:
		AboutRequested();
		break;
	case B_QUIT_REQUESTED:
		if (QuitRequested())
			Quit();
		break;
	default:
		BLooper::DispatchMessage(message, handler);
		break;
	}
}

void
BApplication::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}

status_t
BApplication::GetAppInfo(app_info* info) const
{
	if (info == nullptr)
		return B_BAD_VALUE;
	if (fInitStatus != B_OK)
		return fInitStatus;
	*info = app_info();
	info->thread = Thread();
	info->team = current_team();
	info->flags = 0;
	strncpy(info->signature, fSignature.c_str(), sizeof(info->signature) - 1);

	char path[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length < 0)
		return status_from_errno(errno);
	// readlink writes no terminating zero; the size passed to it left one byte free for this.
	path[length] = '\0';
	BEntry entry(path);
	return entry.GetRef(&info->ref);
}

int32
BApplication::CountWindows() const
{
	std::lock_guard<std::mutex> guard(fWindowLock);
	return int32(fWindows.size());
}

BWindow*
BApplication::WindowAt(int32 index) const
{
	std::lock_guard<std::mutex> guard(fWindowLock);
	if (index < 0 || size_t(index) >= fWindows.size())
		return nullptr;
	// The lock covers only the lookup. Once it is released the window may unregister, and those
	// behind it move down by one index.
	return fWindows[size_t(index)].window;
}

void
BApplication::_RegisterWindow(BWindow* window, BLooper* looper)
{
	if (window == nullptr || looper == nullptr)
		return;
	std::lock_guard<std::mutex> applicationGuard(sApplicationLock);
	// A window registered while there is no application is not remembered for a later one.
	if (be_app == nullptr)
		return;
	std::lock_guard<std::mutex> guard(be_app->fWindowLock);
	for (const WindowEntry& entry : be_app->fWindows) {
		// A duplicate is ignored because _UnregisterWindow erases just the first match; a second
		// entry would outlive its window.
		if (entry.window == window)
			return;
	}
	be_app->fWindows.push_back({window, looper});
}

void
BApplication::_UnregisterWindow(BWindow* window)
{
	std::lock_guard<std::mutex> applicationGuard(sApplicationLock);
	if (be_app == nullptr)
		return;
	std::lock_guard<std::mutex> guard(be_app->fWindowLock);
	std::vector<WindowEntry>& windows = be_app->fWindows;
	for (auto it = windows.begin(); it != windows.end(); ++it) {
		if (it->window == window) {
			windows.erase(it);
			return;
		}
	}
}
