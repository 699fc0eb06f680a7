// Editing a text view as a user does: keys that move and select, the mouse, the
// clipboard and undo, all through the display's input path.
#include "TextViewFixture.h"

#include <app/AppDefs.h>
#include <app/Clipboard.h>
#include <app/Message.h>

namespace {

std::string
ClipboardText()
{
	std::string text;
	if (!be_clipboard->Lock())
		return "<no lock>";
	const void* bytes;
	ssize_t size;
	if (be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &bytes, &size) == B_OK)
		text.assign((const char*)bytes, size);
	else
		text = "<none>";
	be_clipboard->Unlock();
	return text;
}

void
SetClipboardText(const std::string& text)
{
	ASSERT_TRUE(be_clipboard->Lock());
	be_clipboard->Clear();
	be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, text.data(), text.size());
	be_clipboard->Commit();
	be_clipboard->Unlock();
}

} // namespace

using TextViewEditTest = TextViewWindowTest;

TEST_F(TextViewEditTest, KeysMoveAndExtendTheSelection)
{
	Locked([&] { fView->SetText("one two\nthree\nfour"); });
	struct Row
	{
		const char* name;
		uint32 key;
		uint32 modifiers;
		int32 start; // selection before
		int32 end;
		int32 expectedStart;
		int32 expectedEnd;
	} rows[] = {
	        {"right", B_RIGHT_ARROW, 0, 0, 0, 1, 1},
	        {"left at the start", B_LEFT_ARROW, 0, 0, 0, 0, 0},
	        {"left collapses a selection", B_LEFT_ARROW, 0, 2, 5, 2, 2},
	        {"right collapses a selection", B_RIGHT_ARROW, 0, 2, 5, 5, 5},
	        {"shift right extends", B_RIGHT_ARROW, B_SHIFT_KEY, 2, 2, 2, 3},
	        {"shift left extends backwards", B_LEFT_ARROW, B_SHIFT_KEY, 2, 2, 1, 2},
	        {"end of the line", B_END, 0, 1, 1, 7, 7},
	        {"home of the second line", B_HOME, 0, 10, 10, 8, 8},
	        {"shift end selects to the line feed", B_END, B_SHIFT_KEY, 9, 9, 9, 13},
	        {"down keeps the column", B_DOWN_ARROW, 0, 1, 1, 9, 9},
	        {"down from the last line goes to the end", B_DOWN_ARROW, 0, 15, 15, 18, 18},
	        {"up from the first line goes to the start", B_UP_ARROW, 0, 3, 3, 0, 0},
	        {"up keeps the column", B_UP_ARROW, 0, 15, 15, 9, 9},
	        {"command home goes to the start", B_HOME, B_COMMAND_KEY, 10, 10, 0, 0},
	        {"command end goes to the end", B_END, B_COMMAND_KEY, 1, 1, 18, 18},
	        {"shift command end selects to the end", B_END, B_COMMAND_KEY | B_SHIFT_KEY, 9, 9, 9,
	         18},
	        {"shift command home selects to the start", B_HOME, B_COMMAND_KEY | B_SHIFT_KEY, 9, 9,
	         0, 9},
	        {"command right goes to the word's end", B_RIGHT_ARROW, B_COMMAND_KEY, 0, 0, 3, 3},
	        {"command right skips a space", B_RIGHT_ARROW, B_COMMAND_KEY, 3, 3, 7, 7},
	        {"command right crosses a line feed", B_RIGHT_ARROW, B_COMMAND_KEY, 7, 7, 13, 13},
	        {"command right at the end stays", B_RIGHT_ARROW, B_COMMAND_KEY, 18, 18, 18, 18},
	        {"command left goes to the word's start", B_LEFT_ARROW, B_COMMAND_KEY, 6, 6, 4, 4},
	        {"command left from a word's start", B_LEFT_ARROW, B_COMMAND_KEY, 4, 4, 0, 0},
	        {"command left crosses a line feed", B_LEFT_ARROW, B_COMMAND_KEY, 8, 8, 4, 4},
	        {"shift command left extends by a word", B_LEFT_ARROW, B_COMMAND_KEY | B_SHIFT_KEY, 13,
	         13, 8, 13},
	        {"shift command right extends by a word", B_RIGHT_ARROW, B_COMMAND_KEY | B_SHIFT_KEY, 0,
	         0, 0, 3},
	        {"page down past the last line goes to the end", B_PAGE_DOWN, 0, 1, 1, 18, 18},
	        {"shift page down selects to the end", B_PAGE_DOWN, B_SHIFT_KEY, 1, 1, 1, 18},
	        {"page up on the first line goes to the start", B_PAGE_UP, 0, 3, 3, 0, 0},
	};
	for (const Row& row : rows) {
		Locked([&] { fView->Select(row.start, row.end); });
		Press(row.key, row.modifiers);
		int32 start, end;
		Locked([&] { fView->GetSelection(&start, &end); });
		EXPECT_EQ(start, row.expectedStart) << row.name;
		EXPECT_EQ(end, row.expectedEnd) << row.name;
	}
}

TEST_F(TextViewEditTest, ClipboardRoundTrips)
{
	Type("copy me");
	Locked([&] { fView->Select(0, 4); });
	Press('c', B_COMMAND_KEY);
	EXPECT_EQ(ClipboardText(), "copy");
	EXPECT_EQ(ViewText(), "copy me");

	Press(B_END);
	Press('v', B_COMMAND_KEY);
	EXPECT_EQ(ViewText(), "copy mecopy");

	// The messages do what the keys do.
	Locked([&] { fView->Select(4, 7); });
	fWindow->PostMessage(B_CUT, fView);
	Idle();
	EXPECT_EQ(ClipboardText(), " me");
	EXPECT_EQ(ViewText(), "copycopy");
	fWindow->PostMessage(B_SELECT_ALL, fView);
	Idle();
	SetClipboardText("from elsewhere");
	fWindow->PostMessage(B_PASTE, fView);
	Idle();
	EXPECT_EQ(ViewText(), "from elsewhere");
	int32 start, end;
	Locked([&] { fView->GetSelection(&start, &end); });
	EXPECT_EQ(start, 14);
	EXPECT_EQ(end, 14);

	// Copying nothing leaves the clipboard alone; a view that is not editable copies but
	// neither cuts nor pastes.
	Press('c', B_COMMAND_KEY);
	EXPECT_EQ(ClipboardText(), "from elsewhere");
	Locked([&] {
		fView->MakeEditable(false);
		fView->Select(0, 4);
	});
	Press('x', B_COMMAND_KEY);
	EXPECT_EQ(ClipboardText(), "from elsewhere");
	Press('c', B_COMMAND_KEY);
	EXPECT_EQ(ClipboardText(), "from");
	Press('v', B_COMMAND_KEY);
	Type("typed");
	EXPECT_EQ(ViewText(), "from elsewhere");
}

TEST_F(TextViewEditTest, UndoTakesBackTypingAndReplacements)
{
	Type("hello world");
	Press(B_BACKSPACE);
	Press(B_BACKSPACE);
	EXPECT_EQ(ViewText(), "hello wor");
	// A run of backspaces goes back in one step, then the run of typing.
	Press('z', B_COMMAND_KEY);
	EXPECT_EQ(ViewText(), "hello world");
	// Typing goes back a word at a time, the space with the word before it.
	Press('z', B_COMMAND_KEY);
	EXPECT_EQ(ViewText(), "hello ");
	Press('z', B_COMMAND_KEY);
	EXPECT_EQ(ViewText(), "");
	Press('z', B_COMMAND_KEY | B_SHIFT_KEY);
	EXPECT_EQ(ViewText(), "hello ");
	// Command-Y redoes too.
	Press('y', B_COMMAND_KEY);
	EXPECT_EQ(ViewText(), "hello world");

	// A whole-text replacement, as a tool makes it, is one step too.
	Locked([&] { fView->SetText("<p>tidied</p>"); });
	fView->TakeCalls();
	fWindow->PostMessage(B_UNDO, fView);
	Idle();
	EXPECT_EQ(ViewText(), "hello world");
	EXPECT_EQ(JoinCalls(fView->TakeCalls()), "delete(0,13) insert(0,\"hello world\")");

	// Moving the caret ends a run of typing.
	Type("ab");
	Press(B_LEFT_ARROW);
	Type("c");
	Press('z', B_COMMAND_KEY);
	EXPECT_EQ(ViewText(), "hello worldab");
	bool canUndo = Locked([&] { return fView->CanUndo(); });
	EXPECT_TRUE(canUndo);
}

TEST_F(TextViewEditTest, TheMouseSelects)
{
	Locked([&] { fView->SetText("first line\nsecond line"); });
	BPoint lineTwo = Locked([&] { return fView->PointAt(11); });
	float height = Locked([&] { return fView->LineHeight(0); });
	BPoint start = Locked([&] { return fView->PointAt(2); });
	BPoint end = Locked([&] { return fView->PointAt(17); });
	auto selection = [&] {
		std::pair<int32, int32> range;
		Locked([&] { fView->GetSelection(&range.first, &range.second); });
		return range;
	};
	auto screen = [&](BPoint point) {
		return TestDriver::ScreenPoint(fView, BPoint(point.x + 1, point.y + height / 2));
	};

	TestDriver::Click(screen(start));
	Idle();
	EXPECT_EQ(selection(), std::make_pair(2, 2));

	TestDriver::Drag(screen(start), screen(end));
	Idle();
	EXPECT_EQ(selection(), std::make_pair(2, 17));

	// A click elsewhere drops the selection.
	TestDriver::Click(screen(end));
	Idle();
	EXPECT_EQ(selection(), std::make_pair(17, 17));

	// Shift-click extends from where the selection was anchored; holding shift is a key
	// event whose modifiers the clicks after it carry.
	TestDriver::Click(screen(start));
	TestDriver::KeyDown(B_ESCAPE, B_SHIFT_KEY);
	TestDriver::Click(screen(end));
	TestDriver::KeyUp(B_ESCAPE, 0);
	Idle();
	EXPECT_EQ(selection(), std::make_pair(2, 17));

	// A double click selects the word under the pointer.
	TestDriver::Click(screen(end), B_PRIMARY_MOUSE_BUTTON, 2);
	Idle();
	EXPECT_EQ(selection(), std::make_pair(11, 17));

	// A triple click selects the line with its line feed; on the last line, to the end.
	TestDriver::Click(screen(start), B_PRIMARY_MOUSE_BUTTON, 3);
	Idle();
	EXPECT_EQ(selection(), std::make_pair(0, 11));
	TestDriver::Click(screen(end), B_PRIMARY_MOUSE_BUTTON, 3);
	Idle();
	EXPECT_EQ(selection(), std::make_pair(11, 22));

	// Typing replaces what the mouse selected.
	TestDriver::Drag(screen(start), screen(lineTwo));
	Idle();
	Type("X");
	EXPECT_EQ(ViewText(), "fiXsecond line");
}
