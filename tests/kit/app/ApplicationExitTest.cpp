// BApplication's end while its windows end on their own threads: the application object is
// deleted as soon as Run returns, and no window thread may reach it afterwards.
#include "AppTestSupport.h"

#include <app/Application.h>
#include <app/Message.h>
#include <interface/Window.h>
#include <testing/TestDriver.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

namespace {

// Counts its deletion, which runs on its own thread when it quits itself.
class CountedWindow : public BWindow
{
public:
	explicit CountedWindow(std::atomic<int>* deleted)
	    : BWindow(BRect(0, 0, 19, 19), "exit", B_TITLED_WINDOW, 0), fDeleted(deleted)
	{
	}
	~CountedWindow() override { (*fDeleted)++; }

private:
	std::atomic<int>* fDeleted;
};

// Asks every window to quit, lets some of them get into their deletion, then quits while
// the others are still on their way out.
class QuittingApp : public BApplication
{
public:
	QuittingApp(const std::vector<BWindow*>* windows, const std::atomic<int>* deleted)
	    : BApplication("application/x-vnd.kit-exit-test"), fWindows(windows), fDeleted(deleted)
	{
	}

	void ReadyToRun() override
	{
		for (BWindow* window : *fWindows)
			window->PostMessage(B_QUIT_REQUESTED);
		const int half = int(fWindows->size()) / 2;
		WaitUntil([this, half] { return fDeleted->load() >= half; }, std::chrono::seconds(5));
		Quit();
	}

private:
	const std::vector<BWindow*>* fWindows;
	const std::atomic<int>* fDeleted;
};

bool
AnyAlive(const std::vector<BWindow*>& windows)
{
	std::vector<BWindow*> alive = TestDriver::Windows();
	return std::any_of(windows.begin(), windows.end(), [&alive](BWindow* window) {
		return std::find(alive.begin(), alive.end(), window) != alive.end();
	});
}

} // namespace

TEST(ApplicationExit, WindowsQuittingOnTheirThreadsWhileTheApplicationIsDeleted)
{
	const int ROUNDS = 200;
	const int WINDOWS = 12;
	for (int round = 0; round < ROUNDS; round++) {
		std::atomic<int> deleted{0};
		std::vector<BWindow*> windows;
		auto* app = new QuittingApp(&windows, &deleted);
		ASSERT_EQ(app->InitCheck(), B_OK) << "round " << round;
		for (int i = 0; i < WINDOWS; i++) {
			BWindow* window = new CountedWindow(&deleted);
			window->Show();
			windows.push_back(window);
		}
		ASSERT_EQ(app->CountWindows(), WINDOWS) << "round " << round;

		app->Run();
		delete app;
		ASSERT_EQ(be_app, nullptr) << "round " << round;

		// Each window finishes its own deletion; none is left behind, none runs twice.
		ASSERT_TRUE(WaitUntil([&] { return deleted.load() == WINDOWS && !AnyAlive(windows); }))
		        << "round " << round << ": " << deleted.load() << " of " << WINDOWS
		        << " windows deleted";
		EXPECT_EQ(deleted.load(), WINDOWS) << "round " << round;
	}
}

// A window made and deleted after the application is gone finds none to register with.
TEST(ApplicationExit, WindowOutlivingTheApplicationQuitsAlone)
{
	std::atomic<int> deleted{0};
	auto* app = new BApplication("application/x-vnd.kit-exit-test");
	ASSERT_EQ(app->InitCheck(), B_OK);
	BWindow* window = new CountedWindow(&deleted);
	window->Show();
	EXPECT_EQ(app->CountWindows(), 1);
	delete app;

	ASSERT_TRUE(window->Lock());
	window->Quit();
	EXPECT_EQ(deleted.load(), 1);
}

// The next application is made at once, while the windows of the one just deleted still end
// on their own threads and look for an application to leave.
TEST(ApplicationExit, NextApplicationMadeWhileTheLastOnesWindowsEnd)
{
	const int ROUNDS = 200;
	const int WINDOWS = 4;
	std::atomic<int> deleted{0};
	for (int round = 0; round < ROUNDS; round++) {
		auto* app = new BApplication("application/x-vnd.kit-exit-test");
		ASSERT_EQ(app->InitCheck(), B_OK) << "round " << round;
		for (int i = 0; i < WINDOWS; i++) {
			BWindow* window = new CountedWindow(&deleted);
			window->Show();
			window->PostMessage(B_QUIT_REQUESTED);
		}
		delete app;
	}
	EXPECT_TRUE(WaitUntil([&] { return deleted.load() == ROUNDS * WINDOWS; }))
	        << deleted.load() << " of " << ROUNDS * WINDOWS << " windows deleted";
}
