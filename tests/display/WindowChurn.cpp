// window-churn: opens and closes windows on the screen one after another while other threads
// keep the screen's thread busy with drawing; prints "done" when all went, and the count.
#include <app/AppDefs.h>
#include <app/Application.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <kernel/OS.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

const int32 DRAWERS = 4;

class ChurnApplication : public BApplication
{
public:
	explicit ChurnApplication(int32 windows)
	    : BApplication("application/x-vnd.kit-window-churn"), fWindows(windows)
	{
	}

	void ReadyToRun() override
	{
		fSteady = new BWindow(BRect(20, 20, 219, 119), "Steady", B_TITLED_WINDOW, 0);
		fView = new BView(fSteady->Bounds(), "drawn", B_FOLLOW_ALL, B_WILL_DRAW);
		fSteady->AddChild(fView);
		fSteady->Show();
		std::thread([this] { _Churn(); }).detach();
	}

private:
	void _Churn()
	{
		// Each redraw wakes the screen's thread from another thread, while it is closing
		// the windows that come and go.
		std::atomic<bool> stop{false};
		std::vector<std::thread> drawers;
		for (int32 index = 0; index < DRAWERS; index++) {
			drawers.emplace_back([this, &stop] {
				while (!stop) {
					if (fSteady->Lock()) {
						fView->Invalidate();
						fSteady->Unlock();
					}
					snooze(200);
				}
			});
		}
		for (int32 index = 0; index < fWindows; index++) {
			BWindow* window = new BWindow(BRect(260, 20, 359, 99), "Churn", B_TITLED_WINDOW, 0);
			window->Show();
			if (window->Lock())
				window->Quit();
		}
		stop = true;
		for (std::thread& drawer : drawers)
			drawer.join();
		printf("done %d\n", (int)fWindows);
		fflush(stdout);
		if (fSteady->Lock())
			fSteady->Quit();
		PostMessage(B_QUIT_REQUESTED);
	}

	int32 fWindows;
	BWindow* fSteady = nullptr;
	BView* fView = nullptr;
};

} // namespace

int
main(int argc, char** argv)
{
	if (argc != 2 || atoi(argv[1]) <= 0) {
		fprintf(stderr, "usage: window-churn COUNT\n");
		return 2;
	}
	ChurnApplication application(atoi(argv[1]));
	application.Run();
	return 0;
}
