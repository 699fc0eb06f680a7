// Menus driven by real clicks, drags and Command-key shortcuts, and chosen by label path.
#include "ControlsFixture.h"

#include <interface/Button.h>
#include <interface/MenuBar.h>
#include <interface/TextView.h>

#include <cstring>

namespace {

// Builds one window with a menu bar, a File menu holding a submenu, an Edit menu and a button
// beneath, then checks what choosing, closing, deleting or moving menus does. SetUp does not show
// the window, so a test can still change targets or modes before it calls ShowAndWait. From there
// a test turns an item into a screen point, sends input through TestDriver, waits with Idle or
// Settled, and compares the message codes that arrived with the constants here. Menu bookkeeping
// that needs no window is tested on a bare BMenu.
const uint32 PREVIEW = 'BROW';
const uint32 HELP = 'HELP';
const uint32 QUIT = 'QUIT';
const uint32 RECENT_ONE = 'ONE1';
const uint32 COPY = 'COPY';
const uint32 WRAP = 'WRAP';
const uint32 DISABLED = 'DISA';
const uint32 UNDER = 'UNDR';

class MenuTest : public ControlsTest
{
protected:
	void SetUp() override
	{
		ControlsTest::SetUp();
		fWindow = MakeWindow(BRect(100, 100, 399, 299), "Menus");
		fBar = new BMenuBar(BRect(0, 0, 0, 0), "Menubar");
		fFile = new BMenu("File");
		// The tests rely on this order: Preview 0, separator 1, Help 2, Recent 3, separator 4,
		// Quit 5. Moving an item breaks the index check, the separator click and the arrow-key
		// walks.
		fFile->AddItem(new BMenuItem("Preview in browser...", new BMessage(PREVIEW), 'P'));
		fFile->AddSeparatorItem();
		fFile->AddItem(new BMenuItem("Help...", new BMessage(HELP), 'H'));
		BMenu* recent = new BMenu("Recent");
		recent->AddItem(new BMenuItem("One", new BMessage(RECENT_ONE), 'O'));
		fFile->AddItem(recent);
		fFile->AddSeparatorItem();
		fFile->AddItem(new BMenuItem("Quit", new BMessage(QUIT), 'Q'));
		fBar->AddItem(fFile);

		fEdit = new BMenu("Edit");
		fEdit->AddItem(new BMenuItem("Copy HTML-Sourcecode", new BMessage(COPY), 'C'));
		fWrap = new BMenuItem("Wrap line after space?", new BMessage(WRAP), 'W');
		fWrap->SetMarked(true);
		fEdit->AddItem(fWrap);
		// As the last item it is the first that the up arrow would meet, which the keyboard test
		// uses to see it passed over.
		BMenuItem* disabled = new BMenuItem("Disabled", new BMessage(DISABLED), 'D');
		disabled->SetEnabled(false);
		fEdit->AddItem(disabled);
		fBar->AddItem(fEdit);

		// Something under the menus, to see that a click that closes them goes no further.
		fUnder = new BButton(BRect(150, 150, 280, 180), "under", "Under", new BMessage(UNDER));
		fWindow->AddChild(fUnder);
		fWindow->AddChild(fBar);
	}

	// Takes the middle of a bar title, 0 for File and 1 for Edit. The frame is in the bar's own
	// coordinates, so it still has to be converted.
	BPoint TitlePoint(int32 index)
	{
		BRect frame = Locked(fWindow, [&] { return fBar->ItemAt(index)->Frame(); });
		return TestDriver::ScreenPoint(
		        fBar, BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
	}
	// The menu has to be open, or its coordinates have no place on the screen. The label must
	// exist, since the found item is used at once. Pass the menu that directly holds the item: a
	// search also enters submenus, whose frames belong to another view.
	BPoint ItemPoint(BMenu* menu, const char* label)
	{
		BRect frame = Locked(fWindow, [&] { return menu->FindItem(label)->Frame(); });
		return TestDriver::ScreenPoint(
		        menu, BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
	}
	// True whichever menu is open, because it asks the bar. Tests that care which one is showing
	// look at that menu's Window(), which is null while it is closed.
	bool Open()
	{
		return Locked(fWindow, [&] { return fBar->IsTracking(); });
	}
	// Waits after the click, so that a check on the next line sees its effect on the menus.
	void Click(BPoint where)
	{
		TestDriver::Click(where);
		Idle(fWindow);
	}

	// The helpers lock this window, so a test that moves the bar has to point it at the new window
	// first.
	RecordingWindow* fWindow = nullptr;
	// The window owns the bar, the bar its menus and the menus their items, so deleting the bar
	// leaves fFile, fEdit and fWrap stale.
	BMenuBar* fBar = nullptr;
	BMenu* fFile = nullptr;
	BMenu* fEdit = nullptr;
	BMenuItem* fWrap = nullptr;
	BButton* fUnder = nullptr;
};

TEST_F(MenuTest, ClickOnATitleOpensItsMenuAndAClickOnAnItemChoosesIt)
{
	ShowAndWait(fWindow);
	Click(TitlePoint(0));
	ASSERT_TRUE(Open()) << "the File menu did not open";
	Click(ItemPoint(fFile, "Help..."));
	EXPECT_FALSE(Open());
	EXPECT_EQ(Settled(fWindow), (std::vector<uint32>{HELP}));

	BMessage sent = fWindow->log.Messages().back();
	// Starts at -1 so that a missing field cannot pass for a position. Separators count too, which
	// makes Help 2 and not 1.
	int32 index = -1;
	EXPECT_EQ(sent.FindInt32("index", &index), B_OK);
	EXPECT_EQ(index, 2);
}

TEST_F(MenuTest, PressDragAndReleaseChoosesTheItemUnderThePointer)
{
	ShowAndWait(fWindow);
	TestDriver::MoveMouse(TitlePoint(1));
	// Opening is checked with the button still down. The item's point can be worked out only after
	// this press has opened the menu.
	TestDriver::PressButtons();
	Idle(fWindow);
	ASSERT_TRUE(Open());
	TestDriver::MoveMouse(ItemPoint(fEdit, "Copy HTML-Sourcecode"));
	TestDriver::ReleaseButtons();
	Idle(fWindow);
	EXPECT_FALSE(Open());
	EXPECT_EQ(Settled(fWindow), (std::vector<uint32>{COPY}));
}

TEST_F(MenuTest, SubmenuOpensFromItsItemAndItsItemsCanBeChosen)
{
	ShowAndWait(fWindow);
	Click(TitlePoint(0));
	BMenu* recent = Locked(fWindow, [&] { return fFile->FindItem("Recent")->Submenu(); });
	Click(ItemPoint(fFile, "Recent"));
	ASSERT_TRUE(Locked(fWindow, [&] { return recent->Window() != nullptr; }))
	        << "the submenu did not open";
	Click(ItemPoint(recent, "One"));
	EXPECT_EQ(Settled(fWindow), (std::vector<uint32>{RECENT_ONE}));
	EXPECT_FALSE(Open());
}

TEST_F(MenuTest, ClickBesideAnOpenMenuClosesItAndGoesNoFurther)
{
	ShowAndWait(fWindow);
	struct Case
	{
		const char* name;
		bool onTitleAgain;
	};
	const Case cases[] = {{"click on the same title", true}, {"click beside the menus", false}};
	for (const Case& row : cases) {
		Click(TitlePoint(0));
		ASSERT_TRUE(Open()) << row.name;
		// The button starts at (150, 150), so (100, 20) in it is (250, 170) in the window. The
		// click lands on the button and may close the menu, but must not press the button.
		Click(row.onTitleAgain ? TitlePoint(0) : TestDriver::ScreenPoint(fUnder, BPoint(100, 20)));
		EXPECT_FALSE(Open()) << row.name;
	}
	EXPECT_TRUE(Settled(fWindow).empty()) << WhatsText(fWindow->log.Whats());

	// Closed again, the view under the menus is clickable as before.
	Click(TestDriver::ScreenPoint(fUnder, BPoint(100, 20)));
	// The same point now sends the message, so the silence above was due to the open menu and not
	// to a missed button.
	EXPECT_EQ(Settled(fWindow), (std::vector<uint32>{UNDER}));
}

TEST_F(MenuTest, DisabledItemsAndSeparatorsAreNotChosen)
{
	ShowAndWait(fWindow);
	Click(TitlePoint(1));
	Click(ItemPoint(fEdit, "Disabled"));
	EXPECT_TRUE(Open()) << "a click on a disabled item closed the menu";
	BRect separator = Locked(fWindow, [&] { return fFile->ItemAt(1)->Frame(); });
	// Hovering over another title while a menu is open switches to its menu.
	TestDriver::MoveMouse(TitlePoint(0));
	Idle(fWindow);
	EXPECT_TRUE(Locked(fWindow, [&] { return fFile->Window() != nullptr; }));
	EXPECT_FALSE(Locked(fWindow, [&] { return fEdit->Window() != nullptr; }));
	Click(TestDriver::ScreenPoint(fFile, BPoint(20, (separator.top + separator.bottom) / 2)));
	EXPECT_TRUE(Open());
	EXPECT_TRUE(Settled(fWindow).empty()) << WhatsText(fWindow->log.Whats());
}

TEST_F(MenuTest, ItemsSendToTheirOwnTargetsOrTheWindow)
{
	Locked(fWindow, [&] {
		fFile->FindItem("Quit")->SetTarget(fLooper);
		fEdit->SetTargetForItems(fLooper);
	});
	ShowAndWait(fWindow);
	struct Case
	{
		std::vector<const char*> path;
		bool toLooper;
	};
	const Case cases[] = {
	        {{"File", "Help..."}, false},
	        {{"File", "Quit"}, true},
	        {{"Edit", "Copy HTML-Sourcecode"}, true},
	};
	std::vector<uint32> window, looper;
	for (const Case& row : cases) {
		Click(TitlePoint(std::strcmp(row.path[0], "File") == 0 ? 0 : 1));
		Click(ItemPoint(std::strcmp(row.path[0], "File") == 0 ? fFile : fEdit, row.path[1]));
		// The bar searches its menus for the label. The rows leave HELP in window, and QUIT then
		// COPY in looper.
		uint32 what = Locked(fWindow, [&] { return fBar->FindItem(row.path[1])->Command(); });
		(row.toLooper ? looper : window).push_back(what);
	}
	// Has to come first: the next line reads the window's log directly, with no waiting of its
	// own.
	EXPECT_EQ(Settled(fWindow, fLooper), looper);
	EXPECT_EQ(fWindow->log.Whats(), window);
}

TEST_F(MenuTest, CommandKeyShortcutsInvokeTheirItems)
{
	ShowAndWait(fWindow);
	struct Case
	{
		char key;
		uint32 modifiers;
		std::vector<uint32> expected;
	};
	// A lower-case key matches the item's capital, an extra Control does not stop Quit, and One
	// answers although its submenu was never opened. Nothing is sent for a disabled item, for P
	// without Command, for C with Shift added, or for a key without an item.
	const Case cases[] = {
	        {'p', B_COMMAND_KEY, {PREVIEW}},
	        {'q', B_COMMAND_KEY | B_CONTROL_KEY, {QUIT}},
	        {'o', B_COMMAND_KEY, {RECENT_ONE}},
	        {'d', B_COMMAND_KEY, {}},
	        {'p', 0, {}},
	        {'c', B_COMMAND_KEY | B_SHIFT_KEY, {}},
	        {'z', B_COMMAND_KEY, {}},
	};
	for (const Case& row : cases) {
		fWindow->log.Clear();
		TestDriver::PressKey(row.key, row.modifiers);
		std::vector<uint32> whats = Settled(fWindow);
		EXPECT_EQ(whats, row.expected) << "key '" << row.key << "' modifiers " << row.modifiers
		                               << ": " << WhatsText(whats);
	}
}

TEST_F(MenuTest, ChoosingByLabelPathSendsLikeAClick)
{
	ShowAndWait(fWindow);
	struct Case
	{
		// An initializer_list does not own its labels; they stay valid because the backing arrays
		// live as long as the cases array.
		std::initializer_list<const char*> path;
		bool chosen;
		uint32 expected;
	};
	// A path fails on an unknown label, on a submenu as its last step, on a disabled item, and on
	// an unknown title even though another menu has a Help... item.
	const Case cases[] = {
	        {{"File", "Help..."}, true, HELP}, {{"File", "Recent", "One"}, true, RECENT_ONE},
	        {{"File", "Nothing"}, false, 0},   {{"File", "Recent"}, false, 0},
	        {{"Edit", "Disabled"}, false, 0},  {{"View", "Help..."}, false, 0},
	};
	std::vector<uint32> expected;
	for (const Case& row : cases) {
		status_t result = TestDriver::ChooseMenuItem(fWindow, row.path);
		EXPECT_EQ(result == B_OK, row.chosen)
		        << *(row.path.begin() + (row.path.size() - 1)) << ": " << strerror_status(result);
		if (row.chosen)
			expected.push_back(row.expected);
	}
	EXPECT_EQ(Settled(fWindow), expected);
}

TEST_F(MenuTest, CheckMarkIsDrawnAndClearedWithSetMarked)
{
	ShowAndWait(fWindow);
	Click(TitlePoint(1));
	ASSERT_TRUE(Open());
	BRect wrap = Locked(fWindow, [&] { return fWrap->Frame(); });
	BRect copy = Locked(fWindow, [&] { return fEdit->FindItem("Copy HTML-Sourcecode")->Frame(); });
	rgb_color text = ui_color(B_MENU_ITEM_TEXT_COLOR);
	// Counts text-coloured pixels in the item's leftmost 13 columns, where the mark goes. Each
	// call takes a new image, so a changed mark shows while the menu stays open. A count of 0 for
	// Copy shows that label text does not reach these columns.
	auto markPixels = [&](BRect item) {
		PixelImage image = ViewPixels(fEdit);
		return image.CountColor(text, BRect(item.left, item.top, item.left + 12, item.bottom));
	};
	EXPECT_GT(markPixels(wrap), 4) << "no check mark beside the marked item";
	EXPECT_EQ(markPixels(copy), 0) << "a check mark beside an unmarked item";

	Locked(fWindow, [&] { fWrap->SetMarked(false); });
	EXPECT_FALSE(Locked(fWindow, [&] { return fWrap->IsMarked(); }));
	EXPECT_EQ(markPixels(wrap), 0);
	Locked(fWindow, [&] { fWrap->SetMarked(true); });
	EXPECT_TRUE(Locked(fWindow, [&] { return fWrap->IsMarked(); }));
	EXPECT_GT(markPixels(wrap), 4);
}

TEST_F(MenuTest, RadioModeMarksTheChosenItemOnly)
{
	Locked(fWindow, [&] { fEdit->SetRadioMode(true); });
	ShowAndWait(fWindow);
	ASSERT_EQ(TestDriver::ChooseMenuItem(fWindow, {"Edit", "Copy HTML-Sourcecode"}), B_OK);
	Idle(fWindow);
	BMenuItem* marked = Locked(fWindow, [&] { return fEdit->FindMarked(); });
	ASSERT_NE(marked, nullptr);
	EXPECT_STREQ(marked->Label(), "Copy HTML-Sourcecode");
	// FindMarked returns a single item and Copy stands before Wrap, so a mark left on Wrap has to
	// be asked for separately.
	EXPECT_FALSE(Locked(fWindow, [&] { return fWrap->IsMarked(); }));
}

TEST_F(MenuTest, BarTakesItsWindowsWidthAndFollowsIt)
{
	ShowAndWait(fWindow);
	BRect bar = Locked(fWindow, [&] { return fBar->Frame(); });
	BRect window = Locked(fWindow, [&] { return fWindow->Bounds(); });
	EXPECT_EQ(bar.left, 0);
	EXPECT_EQ(bar.top, 0);
	EXPECT_EQ(bar.right, window.right);
	font_height height;
	Locked(fWindow, [&] { fBar->GetFontHeight(&height); });
	EXPECT_GE(bar.Height() + 1, height.ascent + height.descent) << "a bar lower than its text";

	Locked(fWindow, [&] { fWindow->ResizeTo(449, 249); });
	Idle(fWindow);
	bar = Locked(fWindow, [&] { return fBar->Frame(); });
	// Coordinates start at 0 and include the last pixel, so a width of 449 puts the right edge at
	// 449.
	EXPECT_EQ(bar.right, 449);
	EXPECT_EQ(Locked(fWindow, [&] { return fBar->Frame().Height(); }), bar.Height());
}

TEST_F(MenuTest, BarDeletedWhileItsMenuIsOpenTakesTheMenusAlong)
{
	ShowAndWait(fWindow);
	Click(TitlePoint(0));
	Click(ItemPoint(fFile, "Recent"));
	ASSERT_TRUE(Open());
	// One lock covers both steps, so the window handles no event between them. The menus and items
	// are destroyed with the bar, and the rest of the test uses only fWindow and fUnder.
	Locked(fWindow, [&] {
		fWindow->RemoveChild(fBar);
		delete fBar;
	});
	// Where the menus were, the window takes clicks as before, and the shortcuts are gone.
	Click(TestDriver::ScreenPoint(fWindow, BPoint(30, 40)));
	TestDriver::PressKey('p', B_COMMAND_KEY);
	Click(TestDriver::ScreenPoint(fUnder, BPoint(10, 10)));
	EXPECT_EQ(Settled(fWindow), (std::vector<uint32>{UNDER}));
}

TEST_F(MenuTest, BarMovedToAnotherWindowOpensItsMenusThere)
{
	ShowAndWait(fWindow);
	Click(TitlePoint(0));
	ASSERT_TRUE(Open());
	Locked(fWindow, [&] { fWindow->RemoveChild(fBar); });
	EXPECT_FALSE(Locked(fWindow, [&] { return fFile->Window() != nullptr; }));

	RecordingWindow* second = MakeWindow(BRect(500, 100, 799, 299), "Second");
	second->AddChild(fBar);
	ShowAndWait(second);
	// TitlePoint, ItemPoint, Open and Click work through fWindow, so it is switched to the second
	// window and the first is kept for the last check.
	BWindow* first = fWindow;
	fWindow = second;
	Click(TitlePoint(0));
	ASSERT_TRUE(Open());
	EXPECT_EQ(Locked(second, [&] { return fFile->Window(); }), second);
	Click(ItemPoint(fFile, "Help..."));
	EXPECT_EQ(Settled(second), (std::vector<uint32>{HELP}));
	EXPECT_TRUE(Settled(static_cast<RecordingWindow*>(first)).empty());
}

TEST_F(MenuTest, SubmenuDeletedWhileOpenClosesAndTheRestStaysUsable)
{
	ShowAndWait(fWindow);
	Click(TitlePoint(0));
	Click(ItemPoint(fFile, "Recent"));
	BMenu* recent = Locked(fWindow, [&] { return fFile->FindItem("Recent")->Submenu(); });
	ASSERT_TRUE(Locked(fWindow, [&] { return recent->Window() != nullptr; }));
	// Worked out while the submenu still exists, since deleting its item below deletes the submenu
	// and leaves recent stale.
	BPoint wasThere = ItemPoint(recent, "One");
	Locked(fWindow, [&] {
		BMenuItem* item = fFile->FindItem("Recent");
		fFile->RemoveItem(item);
		delete item;
	});
	TestDriver::MoveMouse(wasThere);
	Idle(fWindow);
	ASSERT_TRUE(Open());
	Click(ItemPoint(fFile, "Help..."));
	EXPECT_EQ(Settled(fWindow), (std::vector<uint32>{HELP}));
}

TEST_F(MenuTest, BarDeletedWhileAttachedNoLongerAnswersShortcuts)
{
	ShowAndWait(fWindow);
	// There is no RemoveChild first, so the bar has to leave the window and stop being its key
	// menu bar during its own destruction.
	Locked(fWindow, [&] { delete fBar; });
	EXPECT_EQ(Locked(fWindow, [&] { return fWindow->KeyMenuBar(); }), nullptr);
	TestDriver::PressKey('h', B_COMMAND_KEY);
	EXPECT_EQ(TestDriver::ChooseMenuItem(fWindow, {"File", "Help..."}), B_NAME_NOT_FOUND);
	EXPECT_TRUE(Settled(fWindow).empty()) << WhatsText(fWindow->log.Whats());
}

TEST_F(MenuTest, WindowQuitWhileAMenuIsOpen)
{
	ShowAndWait(fWindow);
	Click(TitlePoint(0));
	Click(ItemPoint(fFile, "Recent"));
	ASSERT_TRUE(Open());
	// The window deletes its views in its own order; the open menus must not be deleted
	// twice nor touched afterwards.
	fWindow->Lock();
	fWindow->Quit();
	// Quit() destroys the window object, so the check goes by title and fWindow is not used again.
	EXPECT_EQ(TestDriver::FindWindow("Menus"), nullptr);
}

TEST(MenuItems, FindRemoveAndCount)
{
	BMenu menu("Menu");
	BMenuItem* alpha = new BMenuItem("Alpha", new BMessage('ALPH'));
	menu.AddItem(alpha);
	menu.AddSeparatorItem();
	BMenu* sub = new BMenu("Sub");
	BMenuItem* beta = new BMenuItem("Beta", new BMessage('BETA'));
	sub->AddItem(beta);
	menu.AddItem(sub);
	BMenuItem* gamma = new BMenuItem("Gamma", nullptr);
	// Inserting at 0 moves the others down: Gamma 0, Alpha 1, separator 2, Sub 3. Beta is inside
	// Sub and adds nothing to the count of 4.
	EXPECT_TRUE(menu.AddItem(gamma, 0));

	struct Case
	{
		const char* label;
		uint32 command;
		BMenuItem* expected;
	};
	// Beta is found from the parent menu, so both searches enter submenus. Gamma has no message,
	// and its 0 skips the search by command.
	const Case cases[] = {
	        {"Alpha", 'ALPH', alpha},
	        {"Beta", 'BETA', beta},
	        {"Gamma", 0, gamma},
	        {"Delta", 'DELT', nullptr},
	};
	for (const Case& row : cases) {
		EXPECT_EQ(menu.FindItem(row.label), row.expected) << row.label;
		if (row.command != 0) {
			EXPECT_EQ(menu.FindItem(row.command), row.expected) << row.label;
		}
	}
	EXPECT_EQ(menu.CountItems(), 4);
	EXPECT_EQ(menu.IndexOf(alpha), 1);
	EXPECT_EQ(menu.IndexOf(sub), 3);
	EXPECT_EQ(menu.SubmenuAt(3), sub);
	EXPECT_EQ(sub->Supermenu(), &menu);
	EXPECT_FALSE(menu.AddItem(alpha)) << "an item cannot be in a menu twice";

	// Removal does not delete the item; the caller owns it from here. Gamma, the separator and Sub
	// remain, so index 5 is out of range and gives null.
	EXPECT_TRUE(menu.RemoveItem(alpha));
	EXPECT_EQ(alpha->Menu(), nullptr);
	EXPECT_EQ(menu.FindItem("Alpha"), nullptr);
	EXPECT_EQ(menu.RemoveItem(5), nullptr);
	delete alpha;
	EXPECT_TRUE(menu.RemoveItem(sub));
	EXPECT_EQ(sub->Superitem(), nullptr);
	EXPECT_EQ(menu.CountItems(), 2);
	delete sub;

	uint32 modifiers = 0;
	BMenuItem shortcut("Shortcut", nullptr, 'S', B_SHIFT_KEY);
	EXPECT_EQ(shortcut.Shortcut(&modifiers), 'S');
	EXPECT_EQ(modifiers, (uint32)(B_SHIFT_KEY | B_COMMAND_KEY));
}

} // namespace

TEST_F(MenuTest, EscapeClosesTheOpenMenusAndChoosesNothing)
{
	ShowAndWait(fWindow);
	struct Case
	{
		const char* name;
		bool submenu;
	};
	const Case cases[] = {{"a menu", false}, {"a menu with its submenu", true}};
	for (const Case& row : cases) {
		Click(TitlePoint(0));
		ASSERT_TRUE(Open()) << row.name;
		if (row.submenu)
			Click(ItemPoint(fFile, "Recent"));
		// A single Escape closes the submenu and its parent together, while the left arrow closes
		// just the submenu.
		TestDriver::PressKey(B_ESCAPE);
		Idle(fWindow);
		EXPECT_FALSE(Open()) << row.name;
	}
	EXPECT_TRUE(Settled(fWindow).empty()) << WhatsText(fWindow->log.Whats());
}

TEST_F(MenuTest, KeysMoveThroughAnOpenMenuAndEnterChooses)
{
	ShowAndWait(fWindow);
	struct Case
	{
		const char* name;
		int32 title;
		std::vector<uint32> keys;
		uint32 chosen;
	};
	// A menu opened by a click has nothing highlighted, so Down goes to its first item and Up to
	// its last. In File, a second Up passes the separator to Recent, and Right opens the submenu
	// with One highlighted. Left returns to Recent, from where Down reaches Quit. With no submenu
	// involved, Right and Left change titles, going round at the end, and the new menu starts with
	// its first item highlighted, here Copy.
	const Case cases[] = {
	        {"DownPassesTheSeparator", 0, {B_DOWN_ARROW, B_DOWN_ARROW, B_ENTER}, HELP},
	        {"UpGoesRoundToTheLast", 0, {B_UP_ARROW, B_ENTER}, QUIT},
	        {"RightOpensTheSubmenu",
	         0,
	         {B_UP_ARROW, B_UP_ARROW, B_RIGHT_ARROW, B_ENTER},
	         RECENT_ONE},
	        {"LeftClosesTheSubmenuOnly",
	         0,
	         {B_UP_ARROW, B_UP_ARROW, B_RIGHT_ARROW, B_LEFT_ARROW, B_DOWN_ARROW, B_SPACE},
	         QUIT},
	        {"RightGoesToTheNextTitle", 0, {B_RIGHT_ARROW, B_ENTER}, COPY},
	        {"LeftGoesRoundToTheLastTitle", 0, {B_LEFT_ARROW, B_ENTER}, COPY},
	        {"ADisabledItemIsPassed", 1, {B_UP_ARROW, B_ENTER}, WRAP},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		Click(TitlePoint(row.title));
		ASSERT_TRUE(Open());
		for (uint32 key : row.keys)
			TestDriver::PressKey(key);
		Idle(fWindow);
		EXPECT_FALSE(Open()) << "the menu stayed open";
		EXPECT_EQ(Settled(fWindow), (std::vector<uint32>{row.chosen}))
		        << WhatsText(fWindow->log.Whats());
		fWindow->log.Clear();
	}
}

TEST_F(MenuTest, KeysTypedWhileAMenuIsOpenNeverReachTheFocusedView)
{
	BTextView* text = new BTextView(BRect(10, 40, 140, 90), "text", BRect(0, 0, 120, 40),
	                                B_FOLLOW_NONE, B_WILL_DRAW);
	Locked(fWindow, [&] {
		fWindow->AddChild(text);
		text->MakeFocus(true);
	});
	ShowAndWait(fWindow);
	Click(TitlePoint(0));
	ASSERT_TRUE(Open());
	// Enter with no item highlighted chooses nothing, and the menu stays open.
	TestDriver::TypeText("typed");
	TestDriver::PressKey(B_ENTER);
	TestDriver::PressKey(B_BACKSPACE);
	Idle(fWindow);
	EXPECT_TRUE(Open());
	TestDriver::PressKey(B_ESCAPE);
	TestDriver::TypeText("after");
	Idle(fWindow);
	EXPECT_FALSE(Open());
	// Copied under the lock, as Text() points into the view. Exactly "after" means the earlier
	// keys were dropped, not held back, and the view still had the focus.
	EXPECT_EQ(Locked(fWindow, [&] { return std::string(text->Text()); }), "after");
	EXPECT_TRUE(Settled(fWindow).empty()) << WhatsText(fWindow->log.Whats());
}
