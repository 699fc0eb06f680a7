// Windows used from several threads at once: showing, hiding, posting, locking, drawing.
#include "AppTestSupport.h"
#include "WindowFixture.h"

#include <app/Application.h>
#include <app/Message.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Puts windows under load from several threads and checks that nothing is lost, that messages are
// handled on the window's own thread, and that windows can quit meanwhile. CountingView links the
// two sides: a posted 'TICK' raises its counter and invalidates it, and Draw turns the counter
// into a shade of green that can be read back as a pixel. Totals are compared only after the
// posting threads are joined and each window is idle.
class WindowThreadsTest : public WindowTest
{
};

// Counts what it is sent and redraws on each message, on its window's thread.
class CountingView : public BView
{
public:
	CountingView() : BView(BRect(0, 0, 49, 49), "counting", B_FOLLOW_ALL, B_WILL_DRAW) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != 'TICK') {
			BView::MessageReceived(message);
			return;
		}
		// Counted before Invalidate, so the redraw it causes shows this tick or a later one.
		// Updates may be merged without harm, since the last Draw shows the final count.
		fTicks++;
		fLastThread = find_thread(nullptr);
		Invalidate();
	}

	void Draw(BRect) override
	{
		SetHighColor(0, (uint8)(fTicks % 256), 0);
		FillRect(Bounds());
	}

	// Atomic because the test's thread reads it while the window's thread owns the view.
	std::atomic<int32> fTicks{0};
	std::atomic<thread_id> fLastThread{-1};
};

TEST_F(WindowThreadsTest, WindowsServeSeveralThreadsAtOnce)
{
	const int WINDOWS = 3;
	const int THREADS = 4;
	const int ROUNDS = 200;
	std::vector<BWindow*> windows;
	std::vector<CountingView*> views;
	for (int i = 0; i < WINDOWS; i++) {
		// The windows lie side by side, 10 to 69, 70 to 129 and 130 to 189, so none covers
		// another.
		BWindow* window = MakeWindow(BRect(10 + i * 60, 10, 69 + i * 60, 69), "Threads");
		CountingView* view = new CountingView;
		window->AddChild(view);
		window->Show();
		windows.push_back(window);
		views.push_back(view);
	}

	std::vector<std::thread> threads;
	for (int t = 0; t < THREADS; t++) {
		// The loop variable t is captured by value, because it changes while the threads run; the
		// rest is shared by reference and outlives them through the joins below.
		threads.emplace_back([&, t] {
			for (int round = 0; round < ROUNDS; round++) {
				BWindow* window = windows[(t + round) % WINDOWS];
				CountingView* view = views[(t + round) % WINDOWS];
				BMessage tick('TICK');
				window->PostMessage(&tick, view);
				if (round % 10 == 0) {
					// Hide and Show change a count, so pairs from several threads may interleave
					// and still leave the window shown at the end.
					window->Hide();
					window->Show();
				}
				if (round % 7 == 0 && window->Lock()) {
					view->Invalidate();
					window->Unlock();
				}
				if (round % 13 == 0)
					window->Activate();
				(void)window->IsHidden();
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();

	int32 total = 0;
	for (int i = 0; i < WINDOWS; i++) {
		ASSERT_EQ(TestDriver::WaitIdle(windows[i]), B_OK);
		EXPECT_FALSE(windows[i]->IsHidden()) << "every Hide was matched by a Show";
		EXPECT_EQ(views[i]->fLastThread, windows[i]->Thread());
		total += views[i]->fTicks;
		PixelImage image;
		ASSERT_EQ(TestDriver::ReadWindowPixels(windows[i], &image), B_OK);
		// Green holds only the low byte of the count. The first window gets 67 + 66 + 67 + 67 =
		// 267 ticks, which is drawn as 11.
		EXPECT_EQ(image.ColorAt(5, 5).green, views[i]->fTicks % 256)
		        << "the last tick was drawn in window " << i;
	}
	EXPECT_EQ(total, THREADS * ROUNDS);
}

TEST_F(WindowThreadsTest, QuitFromAnotherThreadWhileInputArrives)
{
	for (int round = 0; round < 5; round++) {
		BWindow* window = MakeWindow(BRect(500, 500, 599, 599), "Quitting");
		window->AddChild(new CountingView);
		window->Show();
		std::atomic<bool> stop{false};
		std::thread input([&] {
			while (!stop) {
				TestDriver::MoveMouse(BPoint(520 + round, 520));
				TestDriver::PressKey('a');
			}
		});
		ASSERT_EQ(TestDriver::WaitIdle(window), B_OK);
		ASSERT_TRUE(window->Lock());
		window->Quit();
		// Quit deleted the window. A later round may get the same address, which TearDown would
		// find alive and quit once for each entry.
		Forget(window);
		// Set only after Quit, so input keeps arriving while the window goes away. The join must
		// come before stop, which the thread reads by reference, leaves scope.
		stop = true;
		input.join();
		EXPECT_EQ(TestDriver::FindWindow("Quitting"), nullptr);
	}
}

TEST_F(WindowThreadsTest, AnApplicationEndsWhileItsWindowsQuitOnTheirOwnThreads)
{
	// Each window unregisters itself on its own thread as it goes, while the application is
	// being destroyed: none may meet it half destroyed.
	for (int round = 0; round < 100; round++) {
		auto* application = new BApplication("application/x-vnd.Quillet-Ending");
		ASSERT_EQ(application->InitCheck(), B_OK);
		std::vector<BWindow*> windows;
		for (int index = 0; index < 4; index++) {
			BWindow* window = new BWindow(BRect(0, 0, 49, 49), "Ending", B_TITLED_WINDOW, 0);
			window->Show();
			windows.push_back(window);
		}
		for (BWindow* window : windows)
			window->PostMessage(B_QUIT_REQUESTED);
		// The windows may still be handling their quit message here. They delete themselves, so
		// the pointers are not used again and the wait below goes by title.
		delete application;
		EXPECT_TRUE(WaitUntil([] { return TestDriver::FindWindow("Ending") == nullptr; }))
		        << "round " << round;
	}
}

} // namespace
