// Every kind of change of a text view reaches InsertText and DeleteText, whether it comes
// from the API or from the user's keys.
#include "TextViewFixture.h"

#include <app/Clipboard.h>
#include <app/Message.h>
#include <storage/File.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

// A real file with known bytes, removed afterwards.
class ScratchFile
{
public:
	// mkstemp writes the chosen name over the X's, so the path is a writable array and is copied
	// to fPath only after the call. The stream is a temporary that closes at the end of its
	// statement, so the bytes are in the file before the constructor returns.
	explicit ScratchFile(const std::string& bytes)
	{
		char path[] = "/tmp/textview-file-XXXXXX";
		int descriptor = mkstemp(path);
		fPath = path;
		std::ofstream(fPath, std::ios::binary) << bytes;
		close(descriptor);
	}
	~ScratchFile() { unlink(fPath.c_str()); }
	const char* Path() const { return fPath.c_str(); }

private:
	std::string fPath;
};

} // namespace

// Each row runs on its own view, which is in no window and so needs no locking. The row's calls
// are compared as one joined string, which checks their order and number as well as their
// arguments.
TEST(TextViewHooksTest, ApiChangesGoThroughTheHooks)
{
	ScratchFile file("0123456789");
	struct Row
	{
		const char* name;
		const char* initial;
		std::function<void(BTextView&)> action;
		const char* calls;
		const char* text;
	} rows[] = {
	        {"SetText replaces", "old", [](BTextView& view) { view.SetText("new"); },
	         "delete(0,3) insert(0,\"new\")", "new"},
	        {"SetText on an empty view", "", [](BTextView& view) { view.SetText("abc"); },
	         "insert(0,\"abc\")", "abc"},
	        {"SetText to nothing", "abc", [](BTextView& view) { view.SetText(""); }, "delete(0,3)",
	         ""},
	        {"SetText with a length", "x", [](BTextView& view) { view.SetText("abcdef", 2); },
	         "delete(0,1) insert(0,\"ab\")", "ab"},
	        {"SetText from a file", "old",
	         [&](BTextView& view) {
		         BFile source(file.Path(), B_READ_ONLY);
		         // Each digit of the file equals its offset, so five bytes from offset 2 must read
		         // 23456.
		         EXPECT_EQ(view.SetText(&source, 2, 5), B_OK);
	         },
	         "delete(0,3) insert(0,\"23456\")", "23456"},
	        {"SetText from a file past its end", "old",
	         [&](BTextView& view) {
		         BFile source(file.Path(), B_READ_ONLY);
		         // Offset 8 plus 5 bytes ends at 13, past the file's 10. The read has to fail
		         // before the old text is deleted, hence no recorded call.
		         EXPECT_NE(view.SetText(&source, 8, 5), B_OK);
	         },
	         "", "old"},
	        {"SetText from a file not open", "old",
	         [&](BTextView& view) {
		         BFile source("/nonexistent/textview", B_READ_ONLY);
		         EXPECT_NE(view.SetText(&source, 0, 3), B_OK);
	         },
	         "", "old"},
	        {"Insert at the selection", "abc",
	         [](BTextView& view) {
		         view.Select(1, 1);
		         view.Insert("XY");
	         },
	         "insert(1,\"XY\")", "aXYbc"},
	        {"Insert at an offset", "abc", [](BTextView& view) { view.Insert(3, "defgh", 2); },
	         "insert(3,\"de\")", "abcde"},
	        {"Insert past the end lands at the end", "abc",
	         [](BTextView& view) { view.Insert(99, "d", 1); }, "insert(3,\"d\")", "abcd"},
	        {"Delete a range", "abcdef", [](BTextView& view) { view.Delete(1, 3); }, "delete(1,3)",
	         "adef"},
	        {"Delete the selection", "abcdef",
	         [](BTextView& view) {
		         view.Select(2, 5);
		         view.Delete();
	         },
	         "delete(2,5)", "abf"},
	        {"Delete an empty range", "abc", [](BTextView& view) { view.Delete(2, 2); }, "", "abc"},
	        {"Insert past the byte limit keeps what fits", "abc",
	         [](BTextView& view) {
		         // Three of the five bytes are taken, so two of the four inserted ones fit. The
		         // recorder notes its arguments before the base cuts them, so the call shows defg
		         // while the text gains just de and the caret stops at 5.
		         view.SetMaxBytes(5);
		         view.Select(3, 3);
		         view.Insert("defg");
		         int32 start, end;
		         view.GetSelection(&start, &end);
		         EXPECT_EQ(start, 5);
		         EXPECT_EQ(end, 5);
	         },
	         "insert(3,\"defg\")", "abcde"},
	        {"Undo of what fitted under the byte limit", "abc",
	         [](BTextView& view) {
		         // Only XY fits beside abc, so undo must delete 1 to 3, the bytes that went in,
		         // and not 1 to 5 as the recorded insertion would suggest.
		         view.SetMaxBytes(5);
		         view.Insert(1, "XYZW", 4);
		         view.Undo();
	         },
	         "insert(1,\"XYZW\") delete(1,3)", "abc"},
	        {"Undo of an insertion", "abc",
	         [](BTextView& view) {
		         view.Insert(1, "XY", 2);
		         view.Undo();
	         },
	         "insert(1,\"XY\") delete(1,3)", "abc"},
	        {"Undo of a replacement", "abc",
	         [](BTextView& view) {
		         // The replacement was a delete and an insert, and one undo reverses both: the 8
		         // new bytes go, then abc comes back, each through its hook.
		         view.SetText("new text");
		         view.Undo();
	         },
	         "delete(0,3) insert(0,\"new text\") delete(0,8) insert(0,\"abc\")", "abc"},
	};
	for (const Row& row : rows) {
		RecordingTextView view;
		view.SetText(row.initial);
		// Setting the initial text went through the hooks too, so those calls are dropped before
		// the action runs.
		view.TakeCalls();
		row.action(view);
		EXPECT_EQ(JoinCalls(view.TakeCalls()), row.calls) << row.name;
		EXPECT_STREQ(view.Text(), row.text) << row.name;
		EXPECT_EQ(view.TextLength(), (int32)strlen(row.text)) << row.name;
	}
}

TEST(TextViewHooksTest, SetTextKeepsCharactersThatTypingRefuses)
{
	RecordingTextView view;
	// The refusal applies to typed input; SetText and Insert called from code still put the line
	// feed in.
	view.DisallowChar('\n');
	view.SetText("one\ntwo");
	EXPECT_STREQ(view.Text(), "one\ntwo");
	EXPECT_EQ(view.CountLines(), 2);
	view.Insert(3, "\n", 1);
	EXPECT_STREQ(view.Text(), "one\n\ntwo");
}

using TextViewInputHooksTest = TextViewWindowTest;

TEST_F(TextViewInputHooksTest, TypedChangesGoThroughTheHooks)
{
	Type("ab");
	EXPECT_EQ(JoinCalls(fView->TakeCalls()), "insert(0,\"a\") insert(1,\"b\")");

	Press(B_BACKSPACE);
	EXPECT_EQ(JoinCalls(fView->TakeCalls()), "delete(1,2)");

	// One character is left with the caret after it, so the caret has to move to 0 before Delete
	// has something in front of it to remove.
	Press(B_LEFT_ARROW);
	Press(B_DELETE);
	EXPECT_EQ(JoinCalls(fView->TakeCalls()), "delete(0,1)");
	EXPECT_EQ(ViewText(), "");

	// Offsets count bytes: the two-byte character at 0 puts t at 2 and the next character at 3,
	// ending at 5.
	Type("\xc3\xa9t\xc3\xa9");
	Press(B_BACKSPACE);
	// One character, both of its bytes.
	EXPECT_EQ(JoinCalls(fView->TakeCalls()),
	          "insert(0,\"\xc3\xa9\") insert(2,\"t\") insert(3,\"\xc3\xa9\") delete(3,5)");

	Press(B_ENTER);
	Press(B_TAB);
	EXPECT_EQ(JoinCalls(fView->TakeCalls()), "insert(3,\"\n\") insert(4,\"\t\")");
	EXPECT_EQ(ViewText(), "\xc3\xa9t\n\t");
}

TEST_F(TextViewInputHooksTest, CutAndPasteGoThroughTheHooks)
{
	Type("hello");
	// Drops the five insertions of the typing, so that what follows shows the cut alone.
	fView->TakeCalls();
	Press('a', B_COMMAND_KEY);
	Press('x', B_COMMAND_KEY);
	EXPECT_EQ(JoinCalls(fView->TakeCalls()), "delete(0,5)");
	// The cut leaves the caret at 0 and the first paste moves it to 5, where the second one goes
	// in.
	Press('v', B_COMMAND_KEY);
	Press('v', B_COMMAND_KEY);
	EXPECT_EQ(JoinCalls(fView->TakeCalls()), "insert(0,\"hello\") insert(5,\"hello\")");
	// A paste over a selection replaces it.
	Locked([&] { fView->Select(2, 8); });
	// Taking bytes 2 to 8 out of hellohello leaves he and lo, and the pasted word lands between
	// them.
	Press('v', B_COMMAND_KEY);
	EXPECT_EQ(JoinCalls(fView->TakeCalls()), "delete(2,8) insert(2,\"hello\")");
	EXPECT_EQ(ViewText(), "hehellolo");
}

TEST_F(TextViewInputHooksTest, DisallowedCharactersAreRefusedAsTypedInput)
{
	Locked([&] {
		fView->DisallowChar('\n');
		fView->DisallowChar('q');
	});
	// The refused q reaches no hook and takes up no offset, so b is inserted at 1.
	Type("aqb");
	Press(B_ENTER);
	EXPECT_EQ(ViewText(), "ab");
	EXPECT_EQ(JoinCalls(fView->TakeCalls()), "insert(0,\"a\") insert(1,\"b\")");
	Locked([&] { fView->AllowChar('q'); });
	Type("q");
	EXPECT_EQ(ViewText(), "abq");
}
