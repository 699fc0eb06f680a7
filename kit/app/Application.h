// BApplication: the process's application object, whose loop runs on the main thread.
#ifndef _APPLICATION_H
#define _APPLICATION_H

#include <app/Looper.h>
#include <app/Roster.h>

#include <mutex>
#include <string>
#include <vector>

class BWindow;

// One per process; be_app points at it from construction to destruction. Run() runs the
// loop on the calling thread and returns once the application quits; Quit() from the
// application's thread ends the loop after the current message, and from another thread
// (which must hold the lock) ends it as soon as possible. Unlike other loopers the object
// is not deleted by Quit(): whoever created it deletes it after Run() returns.
//
// Windows register themselves (kit-internal, any thread) so that the default QuitRequested
// can ask each of them in turn, each under its own lock.
class BApplication : public BLooper
{
public:
	explicit BApplication(const char* signature);
	BApplication(const char* signature, status_t* error);
	virtual ~BApplication();

	// B_ALREADY_RUNNING when another application object exists, B_BAD_VALUE for a null
	// signature.
	status_t InitCheck() const;
	const char* Signature() const;

	thread_id Run() override;
	void Quit() override;
	// Asks each window's QuitRequested under its lock and quits those that agree; answers
	// false as soon as one refuses.
	bool QuitRequested() override;

	// Hooks: B_READY_TO_RUN when Run starts, B_ABOUT_REQUESTED.
	virtual void ReadyToRun();
	virtual void AboutRequested();

	void DispatchMessage(BMessage* message, BHandler* handler) override;
	void MessageReceived(BMessage* message) override;

	status_t GetAppInfo(app_info* info) const;

	int32 CountWindows() const;
	BWindow* WindowAt(int32 index) const;

	// Kit-internal: a window registers itself with be_app, if there is one, when created and
	// unregisters when deleted, on its own thread: the application is not destroyed while
	// either is under way. Both pointers name the same object, seen as a window and as a
	// looper.
	static void _RegisterWindow(BWindow* window, BLooper* looper);
	static void _UnregisterWindow(BWindow* window);

private:
	struct WindowEntry
	{
		BWindow* window;
		BLooper* looper;
	};

	void _Init(const char* signature, status_t* error);
	bool _QuitWindows();

	std::string fSignature;
	status_t fInitStatus = B_NO_INIT;
	mutable std::mutex fWindowLock;
	std::vector<WindowEntry> fWindows;
};

extern BApplication* be_app;
extern BMessenger be_app_messenger;

#endif // _APPLICATION_H
