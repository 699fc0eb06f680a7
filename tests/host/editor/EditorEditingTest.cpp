// Editing actions through the editor's real input, each with the text, the selection and the
// colours it must leave.
#include "EditorFixture.h"

#include <utility>

namespace {

// Drives one document window through a table of keystrokes, typing and clicks, then through an
// undo and a redo. Each row resets the text and the selection, waits for the window to settle,
// performs one action as user input, waits again, and reads the state back. The text, the
// selection and one byte's colour are compared separately, so a row can show that an edit worked
// while its recolouring did not. Rows share the window but not their text, since each begins with
// its own.
const rgb_color PLAIN = {0, 0, 0, 255};

enum action_kind { ACTION_KEY, ACTION_TYPE, ACTION_CLICKS, ACTION_SHIFT_CLICK };

} // namespace

TEST_F(EditorTest, EditingActionsLeaveTheirTextSelectionAndColours)
{
	// A row fills in what its kind reads and leaves the rest 0 or nullptr. Both pairs are byte
	// offsets, start then end, and equal ends mean a bare caret.
	struct Case
	{
		const char* name;
		const char* before;
		std::pair<int32, int32> selection;
		action_kind kind;
		// A key with its modifiers, text to type, or clicks at an offset.
		uint32 key;
		uint32 modifiers;
		const char* typed;
		const char* after;
		std::pair<int32, int32> selected;
		// One byte's colour afterwards.
		int32 colorAt;
		rgb_color color;
	};
	// The first line takes bytes 0 to 5 with its line feed at 6, the second bytes 7 to 12, and the
	// text ends at 13. So {7, 10} is the second "int", 11 is the "b", and {13, 13} is a caret at
	// the very end.
	const char* const TWO_LINES = "int a;\nint b;";
	const Case cases[] = {
	        {"typing a keyword",
	         "",
	         {0, 0},
	         ACTION_TYPE,
	         0,
	         0,
	         "int",
	         "int",
	         {3, 3},
	         0,
	         KEYWORD_COLOR},
	        {"typing onto a keyword unmakes it",
	         "int",
	         {3, 3},
	         ACTION_TYPE,
	         0,
	         0,
	         "x",
	         "intx",
	         {4, 4},
	         0,
	         PLAIN},
	        {"backspace unmakes a keyword",
	         "intx",
	         {4, 4},
	         ACTION_KEY,
	         B_BACKSPACE,
	         0,
	         nullptr,
	         "int",
	         {3, 3},
	         0,
	         KEYWORD_COLOR},
	        {"delete joins a keyword",
	         "in t",
	         {2, 2},
	         ACTION_KEY,
	         B_DELETE,
	         0,
	         nullptr,
	         "int",
	         {2, 2},
	         0,
	         KEYWORD_COLOR},
	        {"typing over a selection",
	         TWO_LINES,
	         {7, 10},
	         ACTION_TYPE,
	         0,
	         0,
	         "char",
	         "int a;\nchar b;",
	         {11, 11},
	         7,
	         KEYWORD_COLOR},
	        {"Ctrl+Home",
	         TWO_LINES,
	         {10, 10},
	         ACTION_KEY,
	         B_HOME,
	         B_COMMAND_KEY,
	         nullptr,
	         TWO_LINES,
	         {0, 0},
	         0,
	         KEYWORD_COLOR},
	        {"Ctrl+End",
	         TWO_LINES,
	         {1, 1},
	         ACTION_KEY,
	         B_END,
	         B_COMMAND_KEY,
	         nullptr,
	         TWO_LINES,
	         {13, 13},
	         7,
	         KEYWORD_COLOR},
	        {"Ctrl+Right",
	         TWO_LINES,
	         {0, 0},
	         ACTION_KEY,
	         B_RIGHT_ARROW,
	         B_COMMAND_KEY,
	         nullptr,
	         TWO_LINES,
	         {3, 3},
	         0,
	         KEYWORD_COLOR},
	        {"Shift+Ctrl+Left",
	         TWO_LINES,
	         {13, 13},
	         ACTION_KEY,
	         B_LEFT_ARROW,
	         B_COMMAND_KEY | B_SHIFT_KEY,
	         nullptr,
	         TWO_LINES,
	         {11, 13},
	         11,
	         PLAIN},
	        {"Home",
	         TWO_LINES,
	         {10, 10},
	         ACTION_KEY,
	         B_HOME,
	         0,
	         nullptr,
	         TWO_LINES,
	         {7, 7},
	         7,
	         KEYWORD_COLOR},
	        {"Shift+End",
	         TWO_LINES,
	         {8, 8},
	         ACTION_KEY,
	         B_END,
	         B_SHIFT_KEY,
	         nullptr,
	         TWO_LINES,
	         {8, 13},
	         7,
	         KEYWORD_COLOR},
	        {"Page Down",
	         TWO_LINES,
	         {1, 1},
	         ACTION_KEY,
	         B_PAGE_DOWN,
	         0,
	         nullptr,
	         TWO_LINES,
	         {13, 13},
	         0,
	         KEYWORD_COLOR},
	        {"double click a word",
	         TWO_LINES,
	         {0, 0},
	         ACTION_CLICKS,
	         2,
	         0,
	         nullptr,
	         TWO_LINES,
	         {7, 10},
	         7,
	         KEYWORD_COLOR},
	        {"triple click a line",
	         TWO_LINES,
	         {0, 0},
	         ACTION_CLICKS,
	         3,
	         0,
	         nullptr,
	         TWO_LINES,
	         {7, 13},
	         7,
	         KEYWORD_COLOR},
	        {"shift click extends",
	         TWO_LINES,
	         {2, 2},
	         ACTION_SHIFT_CLICK,
	         1,
	         0,
	         nullptr,
	         TWO_LINES,
	         {2, 8},
	         7,
	         KEYWORD_COLOR},
	};
	// The rows expect C keywords to be coloured, so the name ends in .c; the content is replaced
	// before it matters.
	Open(WriteDocument("editing.c", ""));
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		Locked([&] {
			fWindow->TextView()->SetText(row.before);
			fWindow->TextView()->Select(row.selection.first, row.selection.second);
		});
		// Without this wait the input could arrive while the window is still handling the new text
		// and selection.
		Idle();
		switch (row.kind) {
		case ACTION_TYPE:
			TestDriver::TypeText(row.typed);
			break;
		case ACTION_KEY:
			TestDriver::PressKey(row.key, row.modifiers);
			break;
		case ACTION_CLICKS:
		case ACTION_SHIFT_CLICK: {
			// On the second line's second byte.
			BTextView* view = fWindow->TextView();
			// Offset 8 is the "n" of the second "int". One pixel right of its left edge and half
			// the line height down puts the point inside that letter, yet near enough to its left
			// edge that the Shift click ends the selection at 8.
			BPoint point = Locked([&] {
				float height = 0;
				BPoint at = view->PointAt(8, &height);
				return BPoint(at.x + 1, at.y + height / 2);
			});
			// Click is given no modifiers here, so Shift is held by a key pressed before it and
			// released after it. The release passes 0 so that Shift does not carry over into the
			// next row.
			if (row.kind == ACTION_SHIFT_CLICK)
				TestDriver::KeyDown(B_ESCAPE, B_SHIFT_KEY);
			TestDriver::Click(TestDriver::ScreenPoint(view, point), B_PRIMARY_MOUSE_BUTTON,
			                  int32(row.key));
			if (row.kind == ACTION_SHIFT_CLICK)
				TestDriver::KeyUp(B_ESCAPE, 0);
			break;
		}
		}
		Idle();
		EXPECT_EQ(Text(), row.after);
		std::pair<int32, int32> selected = Locked([&] {
			std::pair<int32, int32> range;
			fWindow->TextView()->GetSelection(&range.first, &range.second);
			return range;
		});
		EXPECT_EQ(selected, row.selected);
		std::vector<rgb_color> colors = ByteColors();
		// The offset refers to the text after the action. This check ends the test before the
		// lines below could index past the last byte.
		ASSERT_GT(colors.size(), size_t(row.colorAt));
		EXPECT_TRUE(SameRgb(colors[size_t(row.colorAt)], row.color))
		        << "byte " << row.colorAt << ": " << ColorText(colors[size_t(row.colorAt)])
		        << ", expected " << ColorText(row.color);
	}

	// Typing goes back a word at a time, and Ctrl+Y brings it back.
	Locked([&] {
		// Starts from an empty text, so that what undo leaves can come only from the typing below.
		fWindow->TextView()->SetText("");
		fWindow->TextView()->Select(0, 0);
	});
	TestDriver::TypeText("int count");
	Idle();
	TestDriver::PressKey('z', B_COMMAND_KEY);
	Idle();
	// Undo takes back "count" alone and leaves the space typed before it, so the nine characters
	// are neither one step nor nine.
	EXPECT_EQ(Text(), "int ");
	TestDriver::PressKey('y', B_COMMAND_KEY);
	Idle();
	EXPECT_EQ(Text(), "int count");
	// Redo has to leave the keyword coloured as well as bring the text back.
	EXPECT_TRUE(SameRgb(ByteColors()[0], KEYWORD_COLOR));
}
