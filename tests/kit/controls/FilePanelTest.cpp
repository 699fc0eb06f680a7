// The file panel through real input: its listing, going into and out of folders, a typed
// path with Tab completion, and what it sends.
#include "ControlsFixture.h"

#include <display/private/Display.h>
#include <interface/FilePanel.h>
#include <interface/TextView.h>
#include <interface/private/FolderListing.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Each test builds a small folder tree on disk, opens a file panel on it and works it with clicks,
// keys and the wheel. What the panel shows is read under its lock, and what it sends arrives at
// the fixture's looper. A panel that sends or cancels closes itself, so tests then wait on the
// looper's log or the window list and no longer on the panel. A table of path cases checks the
// folder listing's functions without a window.
const uint32 OPEN_WHAT = 'OPEN';

class FilePanelTest : public ControlsTest
{
protected:
	void SetUp() override
	{
		ControlsTest::SetUp();
		// mkdtemp writes the chosen name over the X's, so it needs a buffer it may change. Each
		// test gets a folder of its own.
		std::string pattern = testing::TempDir() + "kit-panel-XXXXXX";
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		fRoot = pattern;
		namespace fs = std::filesystem;
		// The entries are made out of name order, so a listing that merely followed creation order
		// would probably fail. The links add one that leads to a folder and one that leads
		// nowhere.
		fs::create_directory(fRoot + "/zdir");
		fs::create_directory(fRoot + "/adir");
		std::ofstream(fRoot + "/b.c") << "b";
		std::ofstream(fRoot + "/a.txt") << "a";
		std::ofstream(fRoot + "/.hidden") << "h";
		std::ofstream(fRoot + "/zdir/inner.c") << "i";
		fs::create_directory_symlink(fRoot + "/adir", fRoot + "/tolink");
		fs::create_symlink(fRoot + "/nowhere", fRoot + "/broken");
	}
	void TearDown() override
	{
		// The panel may have closed itself, so its pointer is only compared with the window found
		// by title before it is used. It was not made by MakeWindow, so the base TearDown would
		// not close it.
		if (fPanel != nullptr && TestDriver::FindWindow(fTitle) == fPanel) {
			fPanel->Lock();
			fPanel->Quit();
		}
		ControlsTest::TearDown();
		// With an error code remove_all reports failure without throwing, so cleaning up cannot
		// end the test run.
		std::error_code ignored;
		std::filesystem::remove_all(fRoot, ignored);
	}

	void OpenPanel(file_panel_mode mode, const char* name = nullptr)
	{
		// Must match the title the panel gives itself, because TearDown and the waits for closing
		// look it up by this title.
		fTitle = mode == B_OPEN_PANEL ? "Open" : "Save As";
		fPanel = new BFilePanel(mode, BMessenger(fLooper), fRoot.c_str(), new BMessage(OPEN_WHAT),
		                        name);
		ShowAndWait(fPanel);
	}
	std::vector<std::string> Entries()
	{
		return Locked(fPanel, [&] {
			std::vector<std::string> entries;
			for (int32 index = 0; index < fPanel->CountEntries(); index++)
				entries.push_back(fPanel->EntryAt(index));
			return entries;
		});
	}
	std::string Typed()
	{
		return Locked(fPanel, [&] {
			BTextView* field = fPanel->PathField();
			return std::string(field->Text(), size_t(field->TextLength()));
		});
	}
	// A click on the entry's row, twice for a double click; waits for the panel unless the
	// click closes it.
	void ClickEntry(int32 index, int32 clicks, bool closes = false)
	{
		BView* list = Locked(fPanel, [&] { return fPanel->EntryList(); });
		// This has to agree with the row height the list itself uses. With ascent 10 and descent 3
		// a row is 17 high, and the click for row 2 goes to y = 34 + 8.5 = 42.5. In a scrolled
		// list the index counts from the first row shown.
		float row = Locked(fPanel, [&] {
			font_height height;
			list->GetFontHeight(&height);
			return height.ascent + height.descent + 4;
		});
		TestDriver::Click(TestDriver::ScreenPoint(list, BPoint(20, row * float(index) + row / 2)),
		                  B_PRIMARY_MOUSE_BUTTON, clicks);
		if (!closes)
			Idle(fPanel);
	}

	std::string fRoot;
	const char* fTitle = "Open";
	BFilePanel* fPanel = nullptr;
};

} // namespace

TEST_F(FilePanelTest, ListsFoldersFirstAndGoesIntoAndOutOfThem)
{
	OpenPanel(B_OPEN_PANEL);
	// Folders come first and carry a slash, and a link to a folder counts as one. The dangling
	// link is listed among the files, and .hidden is left out.
	EXPECT_EQ(Entries(),
	          (std::vector<std::string>{"adir/", "tolink/", "zdir/", "a.txt", "b.c", "broken"}));
	ClickEntry(2, 2);
	EXPECT_EQ(Locked(fPanel, [&] { return fPanel->Folder(); }), fRoot + "/zdir");
	EXPECT_EQ(Entries(), (std::vector<std::string>{"inner.c"}));

	BView* up = Locked(fPanel, [&] { return fPanel->FindView("up"); });
	TestDriver::ClickView(up);
	Idle(fPanel);
	EXPECT_EQ(Locked(fPanel, [&] { return fPanel->Folder(); }), fRoot);

	// A click on a file names it; a double click opens it.
	ClickEntry(4, 1);
	EXPECT_EQ(Typed(), "b.c");
	EXPECT_TRUE(Settled(fPanel, fLooper).empty()) << "a single click sent something";
	ClickEntry(4, 2, true);
	// The double click closes the panel, so the wait is on the looper. It must succeed before
	// sent[0] is read, since the list could otherwise be empty.
	ASSERT_TRUE(fLooper->log.WaitForCount(1));
	std::vector<BMessage> sent = fLooper->log.Messages();
	EXPECT_EQ(sent[0].what, OPEN_WHAT);
	const char* path = nullptr;
	ASSERT_EQ(sent[0].FindString(BFilePanel::PATH_FIELD, &path), B_OK);
	EXPECT_EQ(std::string(path), fRoot + "/b.c");
}

TEST_F(FilePanelTest, TabCompletesATypedPathAndEnterSendsIt)
{
	OpenPanel(B_OPEN_PANEL);
	struct Step
	{
		const char* typed;
		const char* field;
	};
	const Step steps[] = {
	        // Two entries start with "a": the common part only.
	        {"a", "a"},
	        {"z", "zdir/"},
	        {"zdir/in", "zdir/inner.c"},
	        {"nothing", "nothing"},
	};
	for (const Step& step : steps) {
		// Selects the whole field, so that the next text replaces what the last step left there.
		TestDriver::PressKey('a', B_COMMAND_KEY);
		Idle(fPanel);
		TestDriver::TypeText(step.typed);
		TestDriver::PressKey(B_TAB);
		Idle(fPanel);
		// A single match is completed in full, with a slash after a folder, also below a typed
		// folder. Text that matches nothing stays as it was.
		EXPECT_EQ(Typed(), step.field) << step.typed;
	}
	// A typed folder is gone into rather than sent.
	TestDriver::PressKey('a', B_COMMAND_KEY);
	Idle(fPanel);
	TestDriver::TypeText("zdir");
	TestDriver::PressKey(B_ENTER);
	Idle(fPanel);
	EXPECT_EQ(Locked(fPanel, [&] { return fPanel->Folder(); }), fRoot + "/zdir");
	EXPECT_TRUE(Settled(fPanel, fLooper).empty());

	// Typed without selecting the field first, so entering the folder must have left nothing in
	// the way. The name is taken relative to zdir, and it is sent although no such file exists.
	TestDriver::TypeText("new.c");
	TestDriver::PressKey(B_ENTER);
	ASSERT_TRUE(fLooper->log.WaitForCount(1));
	std::vector<BMessage> sent = fLooper->log.Messages();
	const char* path = nullptr;
	ASSERT_EQ(sent[0].FindString(BFilePanel::PATH_FIELD, &path), B_OK);
	EXPECT_EQ(std::string(path), fRoot + "/zdir/new.c");
	EXPECT_EQ(TestDriver::WaitFor([&] { return TestDriver::FindWindow("Open") == nullptr; }), B_OK)
	        << "the panel stayed";
	// The window is gone, so the pointer is dropped and TearDown skips it.
	fPanel = nullptr;
}

TEST_F(FilePanelTest, SavingOffersTheNameAndCancelSendsNothing)
{
	OpenPanel(B_SAVE_PANEL, "draft.c");
	EXPECT_EQ(Typed(), "draft.c");
	BView* cancel = Locked(fPanel, [&] { return fPanel->FindView("cancel"); });
	TestDriver::ClickView(cancel);
	EXPECT_EQ(TestDriver::WaitFor([&] { return TestDriver::FindWindow("Save As") == nullptr; }),
	          B_OK);
	fPanel = nullptr;
	// Anything the panel posted before closing is recorded after this, so an empty log really
	// means that nothing was sent.
	fLooper->Flush();
	EXPECT_TRUE(fLooper->log.Messages().empty());
}

TEST_F(FilePanelTest, EscapeCancelsFromTheFieldAndTheList)
{
	struct Case
	{
		const char* name;
		file_panel_mode mode;
		// A file of the list is clicked first, which gives the list the focus.
		bool fromList;
	};
	const Case cases[] = {
	        {"SaveFromTheField", B_SAVE_PANEL, false},
	        {"OpenFromTheList", B_OPEN_PANEL, true},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		OpenPanel(row.mode, "draft.c");
		// Entry 4 is b.c, after three folders and a.txt.
		if (row.fromList)
			ClickEntry(4, 1);
		TestDriver::PressKey(B_ESCAPE);
		EXPECT_EQ(TestDriver::WaitFor([&] { return TestDriver::FindWindow(fTitle) == nullptr; }),
		          B_OK)
		        << "the panel is still open";
		fPanel = nullptr;
		fLooper->Flush();
		EXPECT_TRUE(fLooper->log.Messages().empty());
	}
}

TEST(FolderListingTest, ResolvesAndGoesUp)
{
	using BPrivate::FolderListing;
	// Set before the table, because the results in it are computed while the array is being
	// initialised. It makes "~/b" come out as "/h/b" on any machine.
	setenv("HOME", "/h", 1);
	struct Case
	{
		const char* name;
		std::string got;
		const char* expected;
	};
	const Case cases[] = {
	        {"absolute", FolderListing::Resolve("/a", "/b/c"), "/b/c"},
	        {"relative", FolderListing::Resolve("/a", "b"), "/a/b"},
	        {"relative in the root", FolderListing::Resolve("/", "b"), "/b"},
	        {"home", FolderListing::Resolve("/a", "~/b"), "/h/b"},
	        {"parent", FolderListing::Parent("/a/b"), "/a"},
	        {"parent with a slash", FolderListing::Parent("/a/b/"), "/a"},
	        {"parent of a top folder", FolderListing::Parent("/a"), "/"},
	        {"parent of the root", FolderListing::Parent("/"), "/"},
	};
	for (const Case& row : cases)
		EXPECT_EQ(row.got, row.expected) << row.name;
}

TEST_F(FilePanelTest, TheWheelMovesAListLongerThanThePanel)
{
	// The zero in front keeps name order equal to number order: file02.c sorts before file10.c,
	// while file2.c would not.
	auto fileName = [](int32 index) {
		return std::string("file") + (index < 10 ? "0" : "") + std::to_string(index) + ".c";
	};
	for (int32 index = 0; index < 60; index++)
		std::ofstream(fRoot + "/" + fileName(index)) << "x";
	OpenPanel(B_OPEN_PANEL);
	BView* list = Locked(fPanel, [&] { return fPanel->EntryList(); });
	struct Case
	{
		const char* name;
		float notches;
		// What a click on the first row shown then names.
		const char* first;
	};
	// Three folders, a.txt, b.c and broken come before the 60 files.
	const Case cases[] = {
	        {"TwoDown", 2, "file00.c"},
	        {"PastTheEndStopsAtTheLastRows", 100, nullptr},
	        {"BackUpToTheTop", -100, "a.txt"},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		// The event goes straight to the display in screen coordinates, and its place over the
		// list decides which view gets it.
		BPrivate::DisplayEvent wheel;
		wheel.kind = BPrivate::DisplayEvent::WHEEL;
		wheel.where = TestDriver::ScreenPoint(list, BPoint(40, 40));
		wheel.deltaY = row.notches;
		BPrivate::Display::Default()->DeliverInput(wheel);
		Idle(fPanel);
		// The first row shown, after the folders when at the top.
		ClickEntry(row.notches < 0 ? 3 : 0, 1);
		// Two notches bring entry 6, file00.c, to the first row, so one notch moves three rows.
		// Back at the top, row 3 is clicked, since rows 0 to 2 are folders.
		if (row.first != nullptr) {
			EXPECT_EQ(Typed(), row.first);
			continue;
		}
		// At the end the last file sits on the last whole row.
		int32 rows = Locked(fPanel, [&] {
			font_height height;
			list->GetFontHeight(&height);
			return int32(list->Bounds().Height() / (height.ascent + height.descent + 4));
		});
		// There are 66 entries, 6 of them before file00.c. With 10 whole rows shown, the first is
		// entry 56, which is file50.c, and the last is file59.c.
		EXPECT_EQ(Typed(), fileName(66 - rows - 6)) << rows << " rows shown";
	}
}
