// Finding, replacing and going to a line through the editor's keys and bars.
#include "EditorFixture.h"

#include "BarField.h"
#include "FindBar.h"
#include "LineBar.h"

#include <interface/CheckBox.h>

#include <cstring>
#include <utility>

namespace {

// Checks searching, replacing and line jumps against one short text whose offsets the tests spell
// out. "Count" is at 4, and "count" at 15, 29, 37 (inside "recount") and 43; the lines begin at 0,
// 11 and 35, with an empty last line at 51. Tests open a bar with its shortcut, type into
// whichever field has the focus, wait for the window, then read the document's selection and the
// status line. Changing the text moves nearly every number below.
const char* const FIND_TEXT = "int Count;\nint count = 0; // count\nrecount(count);\n";

} // namespace

class EditorFindTest : public EditorTest
{
protected:
	// Both ends are read under one lock, so they belong to the same moment. Equal ends mean a
	// caret with nothing selected.
	std::pair<int32, int32> Selection()
	{
		return Locked([&] {
			std::pair<int32, int32> range;
			fWindow->TextView()->GetSelection(&range.first, &range.second);
			return range;
		});
	}
	void SelectAt(int32 offset)
	{
		Locked([&] { fWindow->TextView()->Select(offset, offset); });
		Idle();
	}
	// Sets the box's value directly rather than by a click. If no such box exists, the assertion
	// leaves the lambda before the null pointer is used.
	void SetOption(const char* name, bool on)
	{
		Locked([&] {
			BCheckBox* box = dynamic_cast<BCheckBox*>(fWindow->FindView(name));
			ASSERT_NE(box, nullptr) << name;
			box->SetValue(on ? B_CONTROL_ON : B_CONTROL_OFF);
		});
	}
	std::string Status()
	{
		return Locked([&] { return fWindow->StatusText(); });
	}
};

TEST_F(EditorFindTest, FindsAsTypedAndAgainWithEnterAndF3)
{
	Open(WriteDocument("find.c", FIND_TEXT));
	SelectAt(0);
	TestDriver::PressKey('f', B_COMMAND_KEY);
	Idle();
	EXPECT_FALSE(Locked([&] { return fWindow->Finder()->IsHidden(); })) << "no find bar";
	EXPECT_TRUE(Locked([&] { return fWindow->CurrentFocus() == fWindow->Finder()->FindField(); }));

	// Each key typed finds again from the match's start, so the match grows in place.
	TestDriver::TypeText("co");
	Idle();
	// Case is ignored at first, so "co" matches the "Co" of "Count".
	EXPECT_EQ(Selection(), std::make_pair(4, 6));
	TestDriver::TypeText("unt");
	Idle();
	EXPECT_EQ(Selection(), std::make_pair(4, 9));

	struct Step
	{
		const char* name;
		uint32 key;
		uint32 modifiers;
		std::pair<int32, int32> selection;
	};
	// Each step starts from the selection the one before it left, so the order matters. The first
	// starts from {4, 9}, found by typing.
	const Step steps[] = {
	        {"Enter finds the next", B_ENTER, 0, {15, 20}},
	        {"F3 finds the next", B_F3_KEY, 0, {29, 34}},
	        {"F3 finds inside a word", B_F3_KEY, 0, {37, 42}},
	        {"F3 again", B_F3_KEY, 0, {43, 48}},
	        {"F3 wraps around to the start", B_F3_KEY, 0, {4, 9}},
	        {"Shift+F3 wraps back to the end", B_F3_KEY, B_SHIFT_KEY, {43, 48}},
	        {"Shift+F3 finds the previous", B_F3_KEY, B_SHIFT_KEY, {37, 42}},
	        {"Shift+Enter finds the previous", B_ENTER, B_SHIFT_KEY, {29, 34}},
	};
	for (const Step& step : steps) {
		// B_F3_KEY is a key code, not a character as B_ENTER is, so it needs the driver's function
		// key call.
		if (step.key == B_F3_KEY)
			TestDriver::PressFunctionKey(B_F3_KEY, step.modifiers);
		else
			TestDriver::PressKey(step.key, step.modifiers);
		Idle();
		EXPECT_EQ(Selection(), step.selection) << step.name;
	}

	// F3 finds from the document too, once the bar is closed with Escape.
	TestDriver::PressKey(B_ESCAPE);
	Idle();
	EXPECT_TRUE(Locked([&] { return fWindow->Finder()->IsHidden(); }));
	EXPECT_TRUE(Locked([&] { return fWindow->CurrentFocus() == fWindow->TextView(); }));
	// The last step left {29, 34}, so the next match is the one inside "recount". The pattern
	// outlives the closed bar.
	TestDriver::PressFunctionKey(B_F3_KEY);
	Idle();
	EXPECT_EQ(Selection(), std::make_pair(37, 42));
}

TEST_F(EditorFindTest, OptionsDecideWhatMatches)
{
	struct Case
	{
		const char* name;
		const char* pattern;
		bool matchCase;
		bool wholeWord;
		bool wrap;
		int32 caret;
		// The selection found, or {caret, caret} with "not found" in the status line.
		std::pair<int32, int32> selection;
	};
	// The carets are chosen so that the option decides the result. From 35, "count" would first
	// match at 37 inside "recount", and whole word moves it to 43. From 20 there is no "int"
	// ahead, so only wrapping reaches {0, 3}.
	const Case cases[] = {
	        {"any case finds the capital", "count", false, false, true, 0, {4, 9}},
	        {"match case skips the capital", "count", true, false, true, 0, {15, 20}},
	        {"match case finds the capital only", "Count", true, false, true, 5, {4, 9}},
	        {"whole word skips recount", "count", false, true, true, 35, {43, 48}},
	        {"whole word with case", "Count", true, true, true, 10, {4, 9}},
	        {"no wrap stops at the end", "int", false, false, false, 20, {20, 20}},
	        {"wrap finds before the caret", "int", false, false, true, 20, {0, 3}},
	        {"no match", "while", false, false, true, 7, {7, 7}},
	};
	Open(WriteDocument("options.c", FIND_TEXT));
	TestDriver::PressKey('f', B_COMMAND_KEY);
	Idle();
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		SetOption("match case", row.matchCase);
		SetOption("whole word", row.wholeWord);
		SetOption("wrap around", row.wrap);
		// Emptied before the caret is placed, so that the pattern typed below starts afresh from
		// row.caret rather than adding to the last row's.
		Locked([&] { fWindow->Finder()->FindField()->SetText(""); });
		SelectAt(row.caret);
		// The same wait as in Idle, but a failed assertion there leaves only Idle, while here it
		// ends the test.
		ASSERT_EQ(TestDriver::WaitIdle(fWindow), B_OK);
		// The typed keys go to the focused view, which has to be the find field and not the
		// document.
		Locked([&] { fWindow->Finder()->FocusFind(); });
		TestDriver::TypeText(row.pattern);
		Idle();
		EXPECT_EQ(Selection(), row.selection);
		bool found = row.selection.first != row.selection.second;
		// Both sides are booleans: the message must be absent when a match is expected and present
		// when it is not.
		EXPECT_EQ(Status().find("not found") == std::string::npos, found) << Status();
	}
}

TEST_F(EditorFindTest, ReplacesOneAtATimeAndAllInOneUndoStep)
{
	std::string path = WriteDocument("replace.c", FIND_TEXT);
	Open(path);
	SelectAt(0);
	TestDriver::PressKey('h', B_COMMAND_KEY);
	Idle();
	EXPECT_TRUE(Locked([&] { return fWindow->Finder()->IsReplacing(); }));
	TestDriver::TypeText("count");
	Idle();
	EXPECT_EQ(Selection(), std::make_pair(4, 9));
	Locked([&] { fWindow->Finder()->ReplaceField()->MakeFocus(true); });
	TestDriver::TypeText("total");

	// Enter in the replacement replaces the match selected and finds the next.
	TestDriver::PressKey(B_ENTER);
	Idle();
	std::string once = FIND_TEXT;
	// "count" and "total" are both five letters, so every later match keeps its offset and the
	// next one is still at 15.
	once.replace(4, 5, "total");
	EXPECT_EQ(Text(), once);
	EXPECT_EQ(Selection(), std::make_pair(15, 20));

	// Replace All: every match, undone in one step, redone in one.
	BView* all = Locked([&] { return fWindow->FindView("replace all"); });
	TestDriver::ClickView(all);
	Idle();
	EXPECT_EQ(Text(), "int total;\nint total = 0; // total\nretotal(total);\n");
	// One of the five matches was already replaced with Enter, which leaves those at 15, 29, 37
	// and 43.
	EXPECT_NE(Status().find("4 replaced"), std::string::npos) << Status();
	// The replaced words are coloured as the module colours them.
	std::string text = Text();
	std::vector<rgb_color> expected = ExpectedColors(text, path.c_str());
	std::vector<rgb_color> got = ByteColors();
	size_t comment = text.find("// total");
	// Three bytes past the slashes is the "t" of "total" inside the comment, while byte 15 starts
	// the "total" in code.
	EXPECT_TRUE(SameRgb(got[comment + 3], COMMENT_COLOR)) << ColorText(got[comment + 3]);
	EXPECT_TRUE(SameRgb(got[15], expected[15])) << ColorText(got[15]);

	// Undo has to reach the document, so the focus is moved there first.
	Locked([&] { fWindow->TextView()->MakeFocus(true); });
	TestDriver::PressKey('z', B_COMMAND_KEY);
	Idle();
	// Undo returns to the text after the single replacement, not to the original, so the two
	// commands are separate steps.
	EXPECT_EQ(Text(), once) << "Replace All took more than one undo";
	TestDriver::PressKey('y', B_COMMAND_KEY);
	Idle();
	EXPECT_EQ(Text(), "int total;\nint total = 0; // total\nretotal(total);\n");
}

TEST_F(EditorFindTest, ReplaceAllWithNothingFoundChangesNothing)
{
	Open(WriteDocument("none.c", FIND_TEXT));
	TestDriver::PressKey('h', B_COMMAND_KEY);
	Idle();
	TestDriver::TypeText("while");
	BView* all = Locked([&] { return fWindow->FindView("replace all"); });
	TestDriver::ClickView(all);
	Idle();
	EXPECT_EQ(Text(), FIND_TEXT);
	// The text alone would not show a replacement that changed nothing yet marked the document as
	// modified.
	EXPECT_FALSE(Locked([&] { return fWindow->IsModified(); }));
	EXPECT_NE(Status().find("not found"), std::string::npos) << Status();
}

TEST_F(EditorFindTest, GoesToTheLineTyped)
{
	struct Case
	{
		const char* typed;
		int32 caret;
		bool barCloses;
	};
	const Case cases[] = {
	        {"2", 11, true},
	        {"1", 0, true},
	        // Past the end: the last line, which is the empty one after the last line feed.
	        {"99", 51, true},
	        {"x", 0, false},
	        {"0", 0, false},
	};
	Open(WriteDocument("lines.c", FIND_TEXT));
	for (const Case& row : cases) {
		SCOPED_TRACE(row.typed);
		SelectAt(0);
		TestDriver::PressKey('l', B_COMMAND_KEY);
		Idle();
		EXPECT_TRUE(
		        Locked([&] { return fWindow->CurrentFocus() == fWindow->LineChooser()->Field(); }));
		TestDriver::TypeText(row.typed);
		TestDriver::PressKey(B_ENTER);
		Idle();
		EXPECT_EQ(Selection(), std::make_pair(row.caret, row.caret));
		EXPECT_EQ(Locked([&] { return fWindow->LineChooser()->IsHidden(); }), row.barCloses);
		if (!row.barCloses) {
			EXPECT_NE(Status().find("not a line number"), std::string::npos) << Status();
			// A rejected entry leaves the bar open, so it is closed by hand before the next row
			// opens it again.
			TestDriver::PressKey(B_ESCAPE);
			Idle();
		}
	}
	// The status line follows the caret.
	SelectAt(17);
	EXPECT_EQ(Status().substr(0, 18), "Line 2, Column 7  ") << Status();
}
