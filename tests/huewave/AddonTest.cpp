// The Huewave image loaded as the host loads it: the tool's titles and key, its window
// opened from the menu item and stopped, and its settings panel.
#include "AppTestSupport.h"
#include "HuewaveFixture.h"
#include "ToolAddon.h"

#include <addon/ToolEntryPoint.h>
#include <app/AppDefs.h>
#include <interface/Box.h>
#include <interface/Screen.h>
#include <interface/StringView.h>
#include <interface/TextView.h>

#include <dlfcn.h>

namespace {

const char* const PICKER_TITLES[] = {"Edit start color", "Edit end color"};

// Counts the windows in the driver's list whose title is exactly the given one. Each is locked
// while its title is read, because a window runs in a thread of its own; one that cannot be locked
// is left out of the count.
int32
CountWindows(const char* title)
{
	int32 count = 0;
	for (BWindow* window : TestDriver::Windows()) {
		if (window->Lock()) {
			count += strcmp(window->Title(), title) == 0;
			window->Unlock();
		}
	}
	return count;
}

// A copy of the image in a folder of its own, so that no attribute stored on the built
// image by someone else is seen, loaded with a host window that is never shown.
class AddonTest : public HuewaveTest
{
protected:
	void SetUp() override
	{
		HuewaveTest::SetUp();
		std::string image;
		// ASSERT_TRUE returns from SetUp at the first failure, and gtest still runs TearDown, so
		// the pointers start as null and TearDown checks each before using it.
		ASSERT_TRUE(ReadFileText(HUEWAVE_IMAGE, image));
		fImagePath = fFolder / "Huewave";
		ASSERT_TRUE(WriteFileText(fImagePath, image, 0755));
		// RTLD_NOW binds every symbol here, so an unresolved function fails the load with a
		// dlerror text rather than a later call; RTLD_LOCAL keeps the image's symbols from being
		// used to resolve other libraries.
		fHandle = dlopen(fImagePath.c_str(), RTLD_NOW | RTLD_LOCAL);
		ASSERT_NE(fHandle, nullptr) << dlerror();
		auto instantiate =
		        reinterpret_cast<instantiate_tool_func>(dlsym(fHandle, INSTANTIATE_TOOL_SYMBOL));
		ASSERT_NE(instantiate, nullptr) << dlerror();
		fHostWindow = new BWindow(BRect(50, 50, 249, 149), "Quillet", B_DOCUMENT_WINDOW, 0);
		fTool = instantiate(fHostWindow, fImagePath.c_str());
		ASSERT_NE(fTool, nullptr);
	}

	void TearDown() override
	{
		// The order matters: the tool's destructor is code in the image, so the tool is stopped
		// and deleted while the image is still mapped, and dlclose comes after the host window
		// too.
		if (fTool != nullptr) {
			fTool->Stop();
			delete fTool;
		}
		// Quit needs the window locked and deletes it, so neither an Unlock nor a delete follows.
		if (fHostWindow != nullptr && fHostWindow->Lock())
			fHostWindow->Quit();
		if (fHandle != nullptr)
			dlclose(fHandle);
		HuewaveTest::TearDown();
	}

	BWindow* ToolWindow()
	{
		BWindow* window = nullptr;
		EXPECT_EQ(TestDriver::WaitForWindow("Huewave", &window), B_OK);
		return window;
	}

	BTextView* ViewOf(BWindow* window, const char* name)
	{
		return Locked(window, [&] { return dynamic_cast<BTextView*>(window->FindView(name)); });
	}

	ScratchFolder fFolder;
	std::string fImagePath;
	void* fHandle = nullptr;
	BWindow* fHostWindow = nullptr;
	ToolAddOn* fTool = nullptr;
};

TEST_F(AddonTest, NamesItselfAndTakesFAsItsKey)
{
	EXPECT_STREQ(fTool->GetMenuTitle().String(), "Huewave");
	EXPECT_STREQ(fTool->GetTitle().String(), "Huewave");
	EXPECT_EQ(fTool->GetShortCutKey(), 'F');
	EXPECT_TRUE(fTool->Init());
}

TEST_F(AddonTest, StopBeforeAnyMenuClickDoesNothing)
{
	size_t before = TestDriver::Windows().size();
	fTool->Stop();
	EXPECT_EQ(TestDriver::Windows().size(), before);
	EXPECT_EQ(CountWindows("Huewave"), 0);
}

TEST_F(AddonTest, FirstClickOpensOneCentredWindowAndTheSecondBringsItForward)
{
	fTool->MenuClicked();
	BWindow* window = ToolWindow();
	ASSERT_NE(window, nullptr);
	Idle(window);
	EXPECT_FALSE(window->IsHidden());
	// Centred on the 1024 by 768 screen, on whole pixels.
	ASSERT_EQ(BScreen(B_MAIN_SCREEN_ID).Frame(), BRect(0, 0, 1023, 767));
	BRect frame = Locked(window, [&] { return window->Frame(); });
	// The window is 400 by 250: (1023 - 400) / 2 = 311.5 and (767 - 250) / 2 = 258.5, which round
	// up to 312 and 259.
	EXPECT_EQ(frame, BRect(312, 259, 712, 509));
	for (const char* title : PICKER_TITLES) {
		BWindow* picker = TestDriver::FindWindow(title);
		ASSERT_NE(picker, nullptr) << title;
		EXPECT_TRUE(picker->IsHidden()) << title;
	}

	// The host window is made active first; otherwise the tool window could still be active from
	// the first click and the wait below would prove nothing.
	TestDriver::ActivateWindow(fHostWindow);
	fTool->MenuClicked();
	ASSERT_EQ(TestDriver::WaitFor([&] { return window->IsActive(); }), B_OK);
	EXPECT_EQ(CountWindows("Huewave"), 1);
	EXPECT_FALSE(window->IsHidden());
}

TEST_F(AddonTest, AClosedWindowComesBackAsItWasLeft)
{
	fTool->MenuClicked();
	BWindow* window = ToolWindow();
	ASSERT_NE(window, nullptr);
	TestDriver::ActivateWindow(window);
	Idle(window);
	TestDriver::TypeText("a b");
	// Wrapping is on at the start, so this one choice turns it off: the space comes out as a space
	// in the HTML instead of a line break.
	ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"Edit", "Wrap line after space?"}), B_OK);
	Idle(window);
	BTextView* html = ViewOf(window, "TextViewHtml");
	std::string before = TextOf(window, html);
	EXPECT_EQ(before, Tag("ff0000", 'a') + " " + Tag("0000ff", 'b'));

	TestDriver::PressCloseBox(window);
	ASSERT_EQ(TestDriver::WaitFor([&] { return window->IsHidden(); }), B_OK);
	fTool->MenuClicked();
	ASSERT_EQ(TestDriver::WaitFor([&] { return !window->IsHidden(); }), B_OK);
	// The same pointer shows that the close box only hid the window, which is why html may still
	// be used below.
	EXPECT_EQ(ToolWindow(), window);
	EXPECT_EQ(TextOf(window, ViewOf(window, "TextViewColor")), "a b");
	EXPECT_EQ(TextOf(window, html), before);
}

TEST_F(AddonTest, StopQuitsTheWindowAndBothPickersShownOrHidden)
{
	enum State { ALL_SHOWN, PICKER_SHOWN_WINDOW_CLOSED, ALL_HIDDEN };
	// One tool serves all rounds, so each MenuClicked after the first also shows that a window can
	// be built again after Stop.
	for (State state : {ALL_SHOWN, PICKER_SHOWN_WINDOW_CLOSED, ALL_HIDDEN}) {
		fTool->MenuClicked();
		BWindow* window = ToolWindow();
		ASSERT_NE(window, nullptr);
		Idle(window);
		// In the ALL_HIDDEN round only the pickers are hidden; the main window stays open as
		// MenuClicked left it.
		if (state != ALL_HIDDEN) {
			window->PostMessage('CRST');
			window->PostMessage('CREN');
			Idle(window);
		}
		if (state == PICKER_SHOWN_WINDOW_CLOSED) {
			TestDriver::PressCloseBox(window);
			ASSERT_EQ(TestDriver::WaitFor([&] { return window->IsHidden(); }), B_OK);
		}
		// The windows are counted right after the call with no wait, so Stop has to return only
		// once they are gone.
		fTool->Stop();
		EXPECT_EQ(CountWindows("Huewave"), 0) << "state " << state;
		for (const char* title : PICKER_TITLES)
			EXPECT_EQ(CountWindows(title), 0) << title << ", state " << state;
		// A second Stop has no window left to stop.
		fTool->Stop();
	}
}

TEST_F(AddonTest, AboutAndQuitGoToTheHostsApplication)
{
	fTool->MenuClicked();
	BWindow* window = ToolWindow();
	ASSERT_NE(window, nullptr);
	Idle(window);
	ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"File", "About..."}), B_OK);
	ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"File", "Quit"}), B_OK);
	ASSERT_EQ(TestDriver::WaitFor([&] { return fApp->Seen().size() >= 2; }), B_OK);
	EXPECT_EQ(fApp->Seen(), (std::vector<uint32>{B_ABOUT_REQUESTED, B_QUIT_REQUESTED}));
}

TEST_F(AddonTest, ThePanelHoldsTwoLabelsAndABoxOverTheWholeView)
{
	ASSERT_TRUE(fHostWindow->Lock());
	BView* panel = new BView(BRect(10, 10, 309, 209), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
	fHostWindow->AddChild(panel);
	fTool->StartConfig(panel);
	ASSERT_EQ(panel->CountChildren(), 3);
	auto* title = dynamic_cast<BStringView*>(panel->ChildAt(0));
	auto* credit = dynamic_cast<BStringView*>(panel->ChildAt(1));
	auto* box = dynamic_cast<BBox*>(panel->ChildAt(2));
	ASSERT_NE(title, nullptr);
	ASSERT_NE(credit, nullptr);
	ASSERT_NE(box, nullptr);
	// Frames are in the panel's own coordinates: its bounds are (0, 0) to (299, 199), so both
	// labels reach its right edge and the box covers it.
	EXPECT_EQ(title->Frame(), BRect(5, 15, 299, 25));
	EXPECT_STREQ(title->Text(), "Huewave V1.0");
	EXPECT_STREQ(title->Name(), "StringView");
	EXPECT_EQ(credit->Frame(), BRect(5, 29, 299, 43));
	EXPECT_STREQ(credit->Name(), "StringView");
	EXPECT_GT(strlen(credit->Text()), 0u);
	EXPECT_EQ(box->Frame(), BRect(0, 0, 299, 199));
	EXPECT_EQ(box->Border(), B_FANCY_BORDER);
	EXPECT_EQ(title->ResizingMode(), B_FOLLOW_LEFT | B_FOLLOW_TOP);
	EXPECT_EQ(box->Flags(), B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP);
	fTool->StopConfig();
	// StopConfig leaves the three views in place; they belong to the panel and go with the host
	// window.
	EXPECT_EQ(panel->CountChildren(), 3);
	fHostWindow->Unlock();
}

} // namespace
