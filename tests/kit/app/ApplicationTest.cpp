// BApplication: the loop on the calling thread, default quit handling, its information.
#include "AppTestSupport.h"

#include <app/Application.h>
#include <app/Message.h>
#include <kernel/OS.h>
#include <storage/Entry.h>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Exercises BApplication's message loop, quitting, window list and application info through a
// TestApp whose hooks record message codes in the order they arrive. Run blocks its caller, so
// tests that need the loop give it a thread of its own, post messages from the test's thread and
// wait for the effect. That thread has to be joined before the application leaves scope.
// FakeWindow puts itself on the window list and agrees to or refuses a quit as told.
class TestApp : public BApplication
{
public:
	TestApp() : BApplication("application/x-vnd.kit-test") {}

	void ReadyToRun() override { Record('RDY!'); }
	void AboutRequested() override { Record('ABT!'); }
	void MessageReceived(BMessage* message) override { Record(message->what); }

	// Returns a copy made under the lock, so a test can compare it while the loop's thread goes on
	// appending.
	std::vector<uint32> Seen()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fSeen;
	}

	std::atomic<thread_id> fReadyOn{-1};

private:
	void Record(uint32 what)
	{
		// Stored before the code is appended, so a test that finds 'RDY!' in Seen() can already
		// read the thread's id.
		if (what == 'RDY!')
			fReadyOn = find_thread(nullptr);
		std::lock_guard<std::mutex> guard(fLock);
		fSeen.push_back(what);
	}

	std::mutex fLock;
	std::vector<uint32> fSeen;
};

// A looper that stands in for a window in the application's list of windows.
class FakeWindow : public BLooper
{
public:
	FakeWindow(bool agrees, std::atomic<int>* deletedCount)
	    : BLooper("fake window"), fAgrees(agrees), fDeletedCount(deletedCount)
	{
		BApplication::_RegisterWindow(AsWindow(), this);
	}
	~FakeWindow() override
	{
		// Leaves the list before the count rises, so a test that has waited for the count can
		// check CountWindows at once.
		BApplication::_UnregisterWindow(AsWindow());
		(*fDeletedCount)++;
	}
	bool QuitRequested() override
	{
		// Records whether the looper's lock was held during the question. A test waiting for
		// fAsked therefore fails if the window is asked without it.
		fAsked = IsLocked();
		return fAgrees;
	}

	// The application keeps the window pointer only to hand it back; it never uses it.
	BWindow* AsWindow() { return reinterpret_cast<BWindow*>(this); }

	// Atomic because the test changes the answer while the looper may be running on its own
	// thread.
	std::atomic<bool> fAgrees;
	std::atomic<bool> fAsked{false};
	std::atomic<int>* fDeletedCount;
};

} // namespace

TEST(Application, RunServesMessagesOnTheCallingThreadUntilQuit)
{
	TestApp app;
	ASSERT_EQ(app.InitCheck(), B_OK);
	EXPECT_EQ(be_app, &app);
	// Posted before Run starts, yet expected after 'RDY!' below: ReadyToRun comes ahead of
	// messages already queued.
	app.PostMessage('EARL');

	// The two start values differ, so the final comparison cannot pass with neither of them set.
	std::atomic<thread_id> runner{-1};
	std::atomic<thread_id> returned{0};
	std::thread thread([&] {
		runner = find_thread(nullptr);
		returned = app.Run();
	});
	ASSERT_TRUE(WaitUntil([&] { return app.Seen().size() == 2; }));
	app.PostMessage(B_ABOUT_REQUESTED);
	be_app_messenger.SendMessage('MSGR');
	ASSERT_TRUE(WaitUntil([&] { return app.Seen().size() == 4; }));
	EXPECT_EQ(app.Seen(), (std::vector<uint32>{'RDY!', 'EARL', 'ABT!', 'MSGR'}));
	EXPECT_EQ(app.fReadyOn.load(), runner.load());

	// No windows: the default handling quits, and Run returns on its thread.
	app.PostMessage(B_QUIT_REQUESTED);
	thread.join();
	EXPECT_EQ(returned.load(), runner.load());
}

TEST(Application, QuitFromAnotherThreadEndsRun)
{
	TestApp app;
	std::thread thread([&] { app.Run(); });
	ASSERT_TRUE(WaitUntil([&] { return app.Seen().size() == 1; }));
	// Quit is called with the application locked. The object lives on this test's stack and
	// outlasts Quit, so the lock is given back afterwards.
	ASSERT_TRUE(app.Lock());
	app.Quit();
	app.Unlock();
	thread.join();
	EXPECT_EQ(app.Seen(), std::vector<uint32>{'RDY!'});
}

TEST(Application, DefaultQuitAsksEachWindowUnderItsLock)
{
	TestApp app;
	std::atomic<int> deleted{0};
	// Made first, so it holds index 0 and the refusing one index 1; once it is gone, the refusing
	// one moves down to 0. The test never deletes either window: each goes when it quits.
	auto* agreeing = new FakeWindow(true, &deleted);
	auto* refusing = new FakeWindow(false, &deleted);
	agreeing->Run();
	refusing->Run();
	EXPECT_EQ(app.CountWindows(), 2);
	EXPECT_EQ(app.WindowAt(1), refusing->AsWindow());
	EXPECT_EQ(app.WindowAt(2), nullptr);

	std::thread thread([&] { app.Run(); });
	app.PostMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(WaitUntil([&] { return refusing->fAsked.load(); }));
	// The agreeing window went; the refusing one stopped the quit.
	ASSERT_TRUE(WaitUntil([&] { return deleted.load() == 1; }));
	EXPECT_EQ(app.CountWindows(), 1);
	EXPECT_EQ(app.WindowAt(0), refusing->AsWindow());

	// With the last window now willing, the same request goes through and Run returns; otherwise
	// the join would wait forever.
	refusing->fAgrees = true;
	app.PostMessage(B_QUIT_REQUESTED);
	thread.join();
	EXPECT_EQ(deleted.load(), 2);
	EXPECT_EQ(app.CountWindows(), 0);
}

TEST(Application, OnlyOneApplicationAtATime)
{
	status_t error = B_OK;
	{
		// While first exists, second only reports the error: its Run returns at once and be_app
		// stays with first. The inner scope ends both, so the null check after it sees no
		// application left.
		TestApp first;
		BApplication second("application/x-vnd.second", &error);
		EXPECT_EQ(error, B_ALREADY_RUNNING);
		EXPECT_EQ(second.Run(), B_ALREADY_RUNNING);
		EXPECT_EQ(be_app, &first);
	}
	EXPECT_EQ(be_app, nullptr);
	// A null signature is refused with B_BAD_VALUE, and the failed object does not become be_app.
	BApplication unsigned_(nullptr, &error);
	EXPECT_EQ(error, B_BAD_VALUE);
	EXPECT_EQ(be_app, nullptr);
}

TEST(Application, AppInfoNamesTheRunningExecutable)
{
	TestApp app;
	app_info info;
	ASSERT_EQ(app.GetAppInfo(&info), B_OK);
	EXPECT_STREQ(info.signature, "application/x-vnd.kit-test");
	EXPECT_EQ(info.team, current_team());

	char expected[PATH_MAX];
	// Resolves the link to the executable's real path, the form the ref is expected to hold.
	ASSERT_NE(realpath("/proc/self/exe", expected), nullptr);
	ASSERT_NE(info.ref.Path(), nullptr);
	EXPECT_STREQ(info.ref.Path(), expected);
	BEntry entry(&info.ref);
	EXPECT_TRUE(entry.Exists());
	EXPECT_EQ(app.GetAppInfo(nullptr), B_BAD_VALUE);
}
