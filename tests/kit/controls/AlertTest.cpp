// Alerts answered by real clicks and keys: what Go returns, and that the alert is gone.
#include "ControlsFixture.h"

#include <app/Invoker.h>
#include <display/private/Display.h>
#include <interface/Alert.h>
#include <interface/Button.h>
#include <interface/TextView.h>
#include <interface/private/WindowState.h>
#include <kernel/OS.h>

#include <atomic>
#include <future>

namespace {

// Tells when it is deleted, which Go promises has happened by the time it returns.
class TrackedAlert : public BAlert
{
public:
	// A null label leaves that button out. The flag belongs to the caller and must outlive the
	// alert, whose destructor writes to it.
	TrackedAlert(std::atomic<bool>* deleted, const char* button0, const char* button1,
	             const char* button2)
	    : BAlert("Question", "Keep the changes to the colour set?", button0, button1, button2,
	             B_WIDTH_AS_USUAL, B_WARNING_ALERT),
	      fDeleted(deleted)
	{
	}
	// The flag is atomic because the alert is deleted while the test runs on another thread.
	~TrackedAlert() override { fDeleted->store(true); }

private:
	std::atomic<bool>* fDeleted;
};

class AlertTest : public ControlsTest
{
};

TEST_F(AlertTest, GoReturnsTheIndexOfTheClickedButtonAfterDeletingTheAlert)
{
	struct Case
	{
		std::vector<const char*> labels;
		int32 press;
	};
	const Case cases[] = {
	        {{"Oh!"}, 0},
	        {{"Cancel", "OK"}, 0},
	        {{"Cancel", "OK"}, 1},
	        {{"Don't save", "Cancel", "Save"}, 1},
	        {{"Don't save", "Cancel", "Save"}, 2},
	};
	for (const Case& row : cases) {
		std::atomic<bool> deleted{false};
		// Unused places stay null, so a row with the single label "Oh!" makes an alert of one
		// button.
		const char* labels[3] = {nullptr, nullptr, nullptr};
		for (size_t index = 0; index < row.labels.size(); index++)
			labels[index] = row.labels[index];
		// The alert deletes itself once it is answered, so this pointer must not be used after Go
		// has returned.
		TrackedAlert* alert = new TrackedAlert(&deleted, labels[0], labels[1], labels[2]);
		// Go blocks until the alert is answered, so it needs a thread of its own. Without
		// std::launch::async the call could be put off until get(), and AnswerNextAlert would wait
		// for an alert that never opens. The future is declared after deleted and alert, so its
		// destructor, which waits for the thread, runs before the variables captured by reference
		// are gone.
		std::future<int32> answer = std::async(std::launch::async, [&] {
			int32 index = alert->Go();
			// Go must not come back before the alert is gone.
			EXPECT_TRUE(deleted.load());
			return index;
		});
		AlertRecord record;
		ASSERT_EQ(TestDriver::AnswerNextAlert(row.press, &record), B_OK) << row.press;
		// A bounded wait turns a Go that never returns into a failed check, where get() alone
		// would block without end.
		ASSERT_EQ(
		        answer.wait_for(std::chrono::microseconds((bigtime_t)TestDriver::DEFAULT_TIMEOUT)),
		        std::future_status::ready);
		EXPECT_EQ(answer.get(), row.press);
		EXPECT_TRUE(deleted.load());
		EXPECT_EQ(record.text, "Keep the changes to the colour set?");
		EXPECT_EQ(record.title, "Question");
		// An assertion, because the loop below indexes record.buttons by the number of labels.
		ASSERT_EQ(record.buttons.size(), row.labels.size());
		for (size_t index = 0; index < row.labels.size(); index++)
			EXPECT_EQ(record.buttons[index], row.labels[index]);
	}
}

TEST_F(AlertTest, EnterPressesTheLastButton)
{
	std::atomic<bool> deleted{false};
	TrackedAlert* alert = new TrackedAlert(&deleted, "Cancel", "Revert", "Keep");
	// Asked before Go starts, while nothing can answer and delete the alert.
	EXPECT_TRUE(alert->ButtonAt(2)->IsDefault());
	EXPECT_FALSE(alert->ButtonAt(0)->IsDefault());
	std::future<int32> answer = std::async(std::launch::async, [&] { return alert->Go(); });
	BWindow* window = nullptr;
	// The order matters: the window has to exist, be visible and have handled its pending work
	// before it is activated, and it has to be active before the key is pressed, or the key could
	// go elsewhere.
	ASSERT_EQ(TestDriver::WaitForWindow("Question", &window), B_OK);
	ASSERT_EQ(TestDriver::WaitFor([&] { return !window->IsHidden(); }), B_OK);
	ASSERT_EQ(TestDriver::WaitIdle(window), B_OK);
	TestDriver::ActivateWindow(window);
	TestDriver::PressKey(B_ENTER);
	ASSERT_EQ(answer.wait_for(std::chrono::microseconds((bigtime_t)TestDriver::DEFAULT_TIMEOUT)),
	          std::future_status::ready);
	EXPECT_EQ(answer.get(), 2);
	EXPECT_TRUE(deleted.load());
}

TEST_F(AlertTest, AsynchronousGoSendsTheIndexToTheInvokersTarget)
{
	BAlert* alert = new BAlert("", "Sorry, I cannot write the temporary HTML-Preview-File.", "Oh!",
	                           "Retry", nullptr, B_WIDTH_FROM_WIDEST, B_STOP_ALERT);
	// Given an invoker, Go does not wait for the answer. The index is added to the 'ANSW' message
	// as "which" and sent to fLooper.
	BInvoker* invoker = new BInvoker(new BMessage('ANSW'), fLooper);
	EXPECT_EQ(alert->Go(invoker), B_OK);
	AlertRecord record;
	ASSERT_EQ(TestDriver::AnswerNextAlert(1, &record), B_OK);
	EXPECT_EQ(record.text, "Sorry, I cannot write the temporary HTML-Preview-File.");
	// The message arrives on the looper's own thread, so the log must be waited for before its
	// front is read.
	ASSERT_TRUE(fLooper->log.WaitForCount(1));
	BMessage answer = fLooper->log.Messages().front();
	EXPECT_EQ(answer.what, (uint32)'ANSW');
	// Starts at -1, which is no button's index, so a failed find cannot pass for an answer.
	int32 which = -1;
	EXPECT_EQ(answer.FindInt32("which", &which), B_OK);
	EXPECT_EQ(which, 1);
}

TEST_F(AlertTest, AnAnsweredAlertIsGoneOnlyOnceItsAnswerIsSent)
{
	// An invoker held up while it sends, as a loaded machine may hold the alert's thread.
	class SlowInvoker : public BInvoker
	{
	public:
		SlowInvoker(BMessage* message, BLooper* looper, std::atomic<bool>* sent)
		    : BInvoker(message, looper), fSent(sent)
		{
		}
		status_t Invoke(BMessage* message) override
		{
			// 50 milliseconds, long enough for an alert that closed before sending to be noticed.
			snooze(50000);
			status_t status = BInvoker::Invoke(message);
			// Set only after BInvoker::Invoke has returned, so true means that the message has
			// been sent.
			fSent->store(true);
			return status;
		}

	private:
		std::atomic<bool>* fSent;
	};
	// An ordinary window shown first, so that there is one for the activation to fall back to when
	// the alert goes.
	RecordingWindow* window = MakeWindow(BRect(40, 40, 239, 139));
	ShowAndWait(window);
	std::atomic<bool> sent{false};
	BAlert* alert = new BAlert("Replace file", "other.c already exists.", "Cancel", "Replace",
	                           nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	ASSERT_EQ(alert->Go(new SlowInvoker(new BMessage('ANSW'), fLooper, &sent)), B_OK);
	ASSERT_EQ(TestDriver::AnswerNextAlert(1), B_OK);
	// Read at once and without waiting: AnswerNextAlert may return only after the slow Invoke has
	// finished.
	EXPECT_TRUE(sent.load()) << "the alert counted as answered before its answer was sent";
	// The keys typed next go to the window below, not to the alert on its way out.
	EXPECT_EQ(BPrivate::Display::Default()->ActiveSurface(),
	          BPrivate::WindowRegistry::SurfaceOf(window));
	ASSERT_TRUE(fLooper->log.WaitForCount(1));
}

TEST_F(AlertTest, ButtonsSitInOrderAlongTheBottomRightAndTheTextIsShown)
{
	struct Case
	{
		button_width width;
		alert_type type;
	};
	const Case cases[] = {
	        {B_WIDTH_AS_USUAL, B_INFO_ALERT},
	        {B_WIDTH_FROM_WIDEST, B_EMPTY_ALERT},
	        {B_WIDTH_FROM_LABEL, B_STOP_ALERT},
	};
	for (const Case& row : cases) {
		// Go is never called, so the layout must already be complete when the constructor returns.
		BAlert* alert = new BAlert("Layout", "A line of text that the alert shows.", "No",
		                           "A much longer label", "Yes", row.width, row.type);
		BRect bounds = alert->Bounds();
		BRect frames[3];
		for (int32 index = 0; index < 3; index++)
			frames[index] = alert->ButtonAt(index)->Frame();
		EXPECT_EQ(alert->CountButtons(), 3);
		// One past the last button gives null instead of failing.
		EXPECT_EQ(alert->ButtonAt(3), nullptr);
		EXPECT_STREQ(alert->TextView()->Text(), "A line of text that the alert shows.");
		EXPECT_EQ(alert->Type(), row.type);
		EXPECT_LT(frames[0].right, frames[1].left) << row.width;
		EXPECT_LT(frames[1].right, frames[2].left) << row.width;
		// The last button ends 10 pixels from the right edge, give or take one for rounding.
		EXPECT_NEAR(bounds.right - frames[2].right, 10, 1) << row.width;
		EXPECT_GT(frames[0].top, alert->TextView()->Frame().bottom) << row.width;
		// With the width taken from the widest label all three buttons match. In the other two
		// modes "No" must stay narrower than the long label.
		if (row.width == B_WIDTH_FROM_WIDEST) {
			EXPECT_EQ(frames[0].Width(), frames[1].Width());
			EXPECT_EQ(frames[2].Width(), frames[1].Width());
		} else
			EXPECT_LT(frames[0].Width(), frames[1].Width()) << row.width;
		if (row.width == B_WIDTH_AS_USUAL) {
			// BRect::Width() is right minus left, one less than the pixels covered, so a button 75
			// pixels wide reports 74.
			EXPECT_GE(frames[0].Width() + 1, 75);
		}
		// An alert that is never shown is simply deleted; lock it first, as Quit asks.
		alert->Lock();
		// Quit also deletes the window, so the alert must not be touched afterwards.
		alert->Quit();
	}
}

TEST_F(AlertTest, LongTextWrapsAndPushesTheButtonsDown)
{
	std::string longText;
	// Twelve copies make a text far too long for one line of the alert.
	for (int32 index = 0; index < 12; index++)
		longText += "Error launching file: No such file or directory ";
	BAlert* shortAlert =
	        new BAlert("", "Short.", "Ups!", nullptr, nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
	BAlert* longAlert = new BAlert("", longText.c_str(), "Ups!", nullptr, nullptr, B_WIDTH_AS_USUAL,
	                               B_STOP_ALERT);
	EXPECT_EQ(shortAlert->TextView()->CountLines(), 1);
	EXPECT_GT(longAlert->TextView()->CountLines(), 3);
	// Equal widths show that the long text was wrapped and did not widen the alert.
	EXPECT_EQ(longAlert->Bounds().Width(), shortAlert->Bounds().Width());
	EXPECT_GT(longAlert->Bounds().Height(), shortAlert->Bounds().Height() + 30);
	EXPECT_GT(longAlert->ButtonAt(0)->Frame().top, longAlert->TextView()->Frame().bottom);
	EXPECT_LE(longAlert->ButtonAt(0)->Frame().bottom, longAlert->Bounds().bottom);
	for (BAlert* alert : {shortAlert, longAlert}) {
		alert->Lock();
		alert->Quit();
	}
}

TEST_F(AlertTest, DrawsItsTextAndTheIconOfItsKind)
{
	BAlert* alert =
	        new BAlert("Drawn", "Text", "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
	std::future<int32> answer = std::async(std::launch::async, [&] { return alert->Go(); });
	BWindow* window = nullptr;
	ASSERT_EQ(TestDriver::WaitForWindow("Drawn", &window), B_OK);
	ASSERT_EQ(TestDriver::WaitFor([&] { return !window->IsHidden(); }), B_OK);
	// Taken before the alert is answered, as the window is deleted after that.
	PixelImage image = WindowPixels(window);
	// The stop sign is red, in the top-left corner.
	EXPECT_GT(image.CountColor(make_color(210, 30, 30), BRect(10, 10, 41, 41)), 400);
	EXPECT_EQ(TestDriver::AnswerNextAlert(0), B_OK);
	EXPECT_EQ(answer.get(), 0);
}

// Shows the alert, answers it with the key (with the close box when 0) and gives the index
// of the button that answered, or -1 after a failure when it stayed open.
int32
AnswerWith(TrackedAlert* alert, uint32 key, const char* name)
{
	// The alert itself rather than one found by its title: the row before's may still be on
	// its way out.
	BWindow* window = alert;
	// Only the pointer is captured, by value, so the thread does not depend on this function's
	// parameters.
	std::future<int32> answer = std::async(std::launch::async, [alert] { return alert->Go(); });
	// The idle wait is tried only once the alert is visible; if either one fails, the row is given
	// up.
	if (TestDriver::WaitFor([&] { return !window->IsHidden(); }) != B_OK ||
	    TestDriver::WaitIdle(window) != B_OK) {
		// ADD_FAILURE records the failure and goes on. ASSERT cannot be used here, as the function
		// returns a value.
		ADD_FAILURE() << name << ": the alert did not show";
		// Leaving the function destroys answer, which waits for Go to return. Without an answer to
		// the alert that wait would not end.
		TestDriver::AnswerNextAlert(0);
		return -1;
	}
	TestDriver::ActivateWindow(window);
	if (key != 0)
		TestDriver::PressKey(key);
	else
		TestDriver::PressCloseBox(window);
	if (answer.wait_for(std::chrono::microseconds((bigtime_t)TestDriver::DEFAULT_TIMEOUT)) !=
	    std::future_status::ready) {
		ADD_FAILURE() << name << ": the alert is still open";
		// Answered by its button, so that the waiting Go ends and the test with it.
		TestDriver::AnswerNextAlert(0);
		return -1;
	}
	return answer.get();
}

} // namespace

TEST_F(AlertTest, EscapeAnswersASingleButtonAndTheCloseBoxMeansTheLastButton)
{
	struct Case
	{
		const char* name;
		std::vector<const char*> labels;
		// Escape, or else the close box.
		bool escape;
		int32 expected;
	};
	const Case cases[] = {
	        {"escape on a single button", {"Wow!"}, true, 0},
	        {"close box on a single button", {"Oh!"}, false, 0},
	        {"close box on two buttons", {"Cancel", "OK"}, false, 1},
	        {"close box on three buttons", {"Don't save", "Cancel", "Save"}, false, 2},
	};
	for (const Case& row : cases) {
		std::atomic<bool> deleted{false};
		const char* labels[3] = {nullptr, nullptr, nullptr};
		for (size_t index = 0; index < row.labels.size(); index++)
			labels[index] = row.labels[index];
		TrackedAlert* alert = new TrackedAlert(&deleted, labels[0], labels[1], labels[2]);
		int32 answer = AnswerWith(alert, row.escape ? B_ESCAPE : 0, row.name);
		// The failure has already been recorded by AnswerWith, so the remaining rows still run.
		if (answer < 0)
			continue;
		EXPECT_EQ(answer, row.expected) << row.name;
		EXPECT_TRUE(deleted.load()) << row.name;
	}
}

TEST_F(AlertTest, AButtonGivenAShortcutAnswersItsKeyAndEscapeAlsoTheCloseBox)
{
	struct Case
	{
		const char* name;
		std::vector<const char*> labels;
		int32 button;
		// Given to the button before the alert is shown. It may be a letter or B_ESCAPE.
		char shortcut;
		// The key pressed, or the close box when 0.
		uint32 key;
		int32 expected;
	};
	// The close box follows the button that has Escape: in "CloseBoxOnCancelOfTwo" it answers 0,
	// where without the shortcut it would mean the last button, 1. A letter does not change it, so
	// with 'd' on the first of three buttons the close box still answers 2.
	const Case cases[] = {
	        {"EscapeOnCancelOfTwo", {"Cancel", "Replace"}, 0, B_ESCAPE, B_ESCAPE, 0},
	        {"CloseBoxOnCancelOfTwo", {"Cancel", "Replace"}, 0, B_ESCAPE, 0, 0},
	        {"CloseBoxOnTheMiddleOfThree", {"Don't save", "Cancel", "Save"}, 1, B_ESCAPE, 0, 1},
	        {"ALetterOnTheFirstOfThree", {"Don't save", "Cancel", "Save"}, 0, 'd', 'd', 0},
	        {"CloseBoxWithALetterOnlyMeansTheLast", {"Don't save", "Cancel", "Save"}, 0, 'd', 0, 2},
	};
	for (const Case& row : cases) {
		std::atomic<bool> deleted{false};
		const char* labels[3] = {nullptr, nullptr, nullptr};
		for (size_t index = 0; index < row.labels.size(); index++)
			labels[index] = row.labels[index];
		TrackedAlert* alert = new TrackedAlert(&deleted, labels[0], labels[1], labels[2]);
		// Set before AnswerWith calls Go, so the shortcut is in place when the key arrives.
		alert->SetShortcut(row.button, row.shortcut);
		EXPECT_EQ(alert->Shortcut(row.button), row.shortcut) << row.name;
		int32 answer = AnswerWith(alert, row.key, row.name);
		if (answer < 0)
			continue;
		EXPECT_EQ(answer, row.expected) << row.name;
		EXPECT_TRUE(deleted.load()) << row.name;
	}
}

TEST_F(AlertTest, EscapeLeavesAnAlertOfSeveralButtonsOpen)
{
	std::atomic<bool> deleted{false};
	TrackedAlert* alert = new TrackedAlert(&deleted, "Cancel", "OK", nullptr);
	BWindow* window = alert;
	std::future<int32> answer = std::async(std::launch::async, [&] { return alert->Go(); });
	ASSERT_EQ(TestDriver::WaitFor([&] { return !window->IsHidden(); }), B_OK);
	ASSERT_EQ(TestDriver::WaitIdle(window), B_OK);
	TestDriver::ActivateWindow(window);
	TestDriver::PressKey(B_ESCAPE);
	// Lets the alert handle the Escape key first. Checked any sooner, deleted could be false
	// simply because the key had not arrived yet.
	ASSERT_EQ(TestDriver::WaitIdle(window), B_OK);
	EXPECT_FALSE(deleted.load());
	// Shows that the alert still takes keys after the ignored Escape, and ends the waiting Go.
	// Enter presses the last button, "OK", which is index 1.
	TestDriver::PressKey(B_ENTER);
	ASSERT_EQ(answer.wait_for(std::chrono::microseconds((bigtime_t)TestDriver::DEFAULT_TIMEOUT)),
	          std::future_status::ready);
	EXPECT_EQ(answer.get(), 1);
}
