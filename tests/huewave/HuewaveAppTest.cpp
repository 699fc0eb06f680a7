// The standalone application: it opens its window, answers About, and ends on Quit or when
// its window is closed, taking the pickers with it.
#include "HuewaveApp.h"
#include "HuewaveFixture.h"
#include "MainWnd.h"

#include <interface/Window.h>

namespace {

int32
CountHuewaveWindows()
{
	int32 count = 0;
	for (BWindow* window : TestDriver::Windows()) {
		if (!window->Lock())
			continue;
		std::string title = window->Title();
		count += title == "Huewave" || title == "Edit start color" || title == "Edit end color";
		window->Unlock();
	}
	return count;
}

TEST(HuewaveApp, OpensItsWindowAndAnswersAbout)
{
	CHuewaveApp application;
	EXPECT_STREQ(application.Signature(), "application/x-vnd.Zorvane-Huewave");
	AppRunner runner(&application);
	BWindow* window = nullptr;
	ASSERT_EQ(TestDriver::WaitForWindow("Huewave", &window), B_OK);
	EXPECT_EQ(window, application.MainWindow());
	ASSERT_EQ(TestDriver::WaitFor([&] { return !window->IsHidden(); }), B_OK);
	EXPECT_EQ(CountHuewaveWindows(), 3);

	ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"File", "About..."}), B_OK);
	AlertRecord alert;
	ASSERT_EQ(TestDriver::AnswerNextAlert(0, &alert), B_OK);
	EXPECT_EQ(alert.title, "AboutBox");
	EXPECT_EQ(alert.buttons, std::vector<std::string>{"Wow!"});
	EXPECT_NE(alert.text.find("Huewave"), std::string::npos) << alert.text;

	// About leaves the application running; Quit then ends it with its windows.
	EXPECT_FALSE(window->IsHidden());
	ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"File", "Quit"}), B_OK);
	EXPECT_TRUE(runner.WaitForEnd());
}

TEST(HuewaveApp, EndsOnQuitOrWhenItsWindowIsClosed)
{
	enum Ending { QUIT_ITEM, QUIT_KEY, CLOSE_BOX };
	for (Ending ending : {QUIT_ITEM, QUIT_KEY, CLOSE_BOX}) {
		CHuewaveApp application;
		AppRunner runner(&application);
		BWindow* window = nullptr;
		ASSERT_EQ(TestDriver::WaitForWindow("Huewave", &window), B_OK);
		TestDriver::ActivateWindow(window);
		ASSERT_EQ(TestDriver::WaitIdle(window), B_OK);
		// A shown picker goes too.
		window->PostMessage('CRST');
		ASSERT_EQ(TestDriver::WaitIdle(window), B_OK);
		// The picker took the focus; the user comes back to the main window.
		TestDriver::ActivateWindow(window);
		ASSERT_EQ(TestDriver::WaitIdle(window), B_OK);

		switch (ending) {
		case QUIT_ITEM:
			ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"File", "Quit"}), B_OK);
			break;
		case QUIT_KEY:
			TestDriver::PressKey('q', B_COMMAND_KEY);
			break;
		case CLOSE_BOX:
			TestDriver::PressCloseBox(window);
			break;
		}
		EXPECT_TRUE(runner.WaitForEnd()) << "ending " << ending;
		EXPECT_EQ(TestDriver::WaitFor([] { return CountHuewaveWindows() == 0; }), B_OK)
		        << "ending " << ending;
	}
}

} // namespace
