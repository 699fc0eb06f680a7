// The text view's model checked against plain reference copies: bytes, style runs and lines
// after random edits of the kinds a text view makes.
#include <interface/private/LineLayout.h>
#include <interface/private/StyleRunList.h>
#include <interface/private/TextBuffer.h>
#include <interface/private/TextUndoStack.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using BPrivate::LineLayout;
using BPrivate::StyleRunList;
using BPrivate::TextBuffer;
using BPrivate::TextUndoStack;

namespace {

// Edits drawn near the last one, the way typing moves, with jumps now and then.
struct EditStream
{
	// The fixed seed gives the same edits on each run, so the step number in a failure message is
	// enough to find the edit again.
	std::mt19937 random{12345};
	int32 cursor = 0;

	// Gives an offset from 0 to length, both included. One draw in eight jumps anywhere, the
	// others move by -3 to 3 from the last offset. The clamp also brings back a cursor left beyond
	// a text that has shrunk: cursor 10, a move of 2 and length 8 give 8.
	int32 Position(int32 length)
	{
		if (length == 0)
			return cursor = 0;
		if (random() % 8 == 0)
			cursor = random() % (length + 1);
		else
			cursor = std::clamp(cursor + (int32)(random() % 7) - 3, (int32)0, length);
		return cursor;
	}
	std::string Bytes()
	{
		// The two bytes of the accented letter are drawn separately, so the text also holds broken
		// UTF-8. Subtracting 1 from sizeof below keeps the terminating null out of the draw.
		static const char kAlphabet[] = "ab \n\xc3\xa9xyz\t";
		std::string bytes;
		int32 count = 1 + random() % (random() % 5 == 0 ? 30 : 3);
		for (int32 index = 0; index < count; index++)
			bytes += kAlphabet[random() % (sizeof(kAlphabet) - 1)];
		return bytes;
	}
};

// Writes each run as [offset+length:style], so [0+2:3] is two bytes of style 3 from offset 0.
// Serves both failure messages and short expected values.
std::string
RunsText(const StyleRunList& runs)
{
	std::string text;
	for (int32 index = 0; index < runs.CountRuns(); index++) {
		StyleRunList::Run run = runs.RunAt(index);
		text += "[" + std::to_string(run.offset) + "+" + std::to_string(run.length) + ":" +
		        std::to_string(run.style) + "]";
	}
	return text;
}

// Checks the list's rules as well as its styles: the runs start at 0, follow each other without
// gap or overlap, differ from their neighbours and add up to the text's length. An ASSERT here
// leaves just this helper, so a caller that loops has to ask HasFatalFailure().
void
ExpectRunsMatch(const StyleRunList& runs, const std::vector<uint32>& styles, int32 step)
{
	ASSERT_EQ(runs.TextLength(), (int32)styles.size()) << "step " << step;
	ASSERT_GE(runs.CountRuns(), 1);
	ASSERT_EQ(runs.RunAt(0).offset, 0) << "step " << step;
	int32 covered = 0;
	for (int32 index = 0; index < runs.CountRuns(); index++) {
		StyleRunList::Run run = runs.RunAt(index);
		ASSERT_EQ(run.offset, covered) << "step " << step << " " << RunsText(runs);
		if (index > 0) {
			// The byte by byte check below would accept two adjoining runs of one style, so
			// merging needs its own check.
			ASSERT_NE(run.style, runs.RunAt(index - 1).style)
			        << "equal neighbours not merged at step " << step << " " << RunsText(runs);
		}
		for (int32 offset = run.offset; offset < run.offset + run.length; offset++)
			ASSERT_EQ(run.style, styles[offset])
			        << "byte " << offset << " at step " << step << " " << RunsText(runs);
		covered += run.length;
		// An empty text still has one run, of length zero. In any other text a run without bytes
		// is an error.
		if (styles.size() > 0) {
			ASSERT_GT(run.length, 0) << "empty run at step " << step << " " << RunsText(runs);
		}
	}
	ASSERT_EQ(covered, (int32)styles.size());
}

} // namespace

TEST(TextBufferTest, MatchesAStringThroughRandomEdits)
{
	TextBuffer buffer;
	std::string reference;
	EditStream stream;
	for (int32 step = 0; step < 3000; step++) {
		int32 position = stream.Position((int32)reference.size());
		// Two draws in three insert, so the text tends to grow. An empty text takes an insertion
		// whatever is drawn, as there is nothing to remove.
		if (stream.random() % 3 != 0 || reference.empty()) {
			std::string bytes = stream.Bytes();
			ASSERT_TRUE(buffer.Insert(position, bytes.data(), (int32)bytes.size()));
			reference.insert(position, bytes);
		} else {
			// At the end of the text this clips to an empty range: size 10 and position 10 give a
			// finish of 10, and the removal must then change nothing.
			int32 finish =
			        std::min((int32)reference.size(), position + 1 + (int32)(stream.random() % 4));
			buffer.Remove(position, finish);
			reference.erase(position, finish - position);
		}
		ASSERT_EQ(buffer.Length(), (int32)reference.size());
		// The whole text is compared only now and then, so long stretches of edits run without a
		// call to Text(). In between, the length and one byte are checked.
		if (step % 50 == 0) {
			ASSERT_EQ(std::string(buffer.Text()), reference) << "step " << step;
		}
		// The probe can be the length itself, where ByteAt() must answer 0.
		int32 probe = stream.random() % (reference.size() + 1);
		ASSERT_EQ(buffer.ByteAt(probe), probe < (int32)reference.size() ? reference[probe] : 0);
	}
	std::string copied(reference.size(), '\0');
	// Asks for ten bytes more than there are. The target has room for the text alone, so the copy
	// must stop at its end.
	ASSERT_EQ(buffer.Copy(0, (int32)reference.size() + 10, copied.data()), (int32)reference.size());
	EXPECT_EQ(copied, reference);
}

TEST(TextBufferTest, RemovesOnEverySideOfTheGap)
{
	// The gap sits after the last insertion, here after "abc" at 4; each removal takes a
	// span on one side of it, around it or touching it.
	struct Row
	{
		const char* name;
		int32 start;
		int32 finish;
	};
	// The text is "0123abc456789" and the gap is at 7. Removing 3 to 9, for example, takes
	// "3abc45" from both sides of it and leaves "0126789".
	const Row rows[] = {
	        {"before the gap", 0, 2},
	        {"ending at the gap", 2, 7},
	        {"holding the gap", 3, 9},
	        {"starting at the gap", 7, 10},
	        {"after the gap", 9, 12},
	        {"the whole text", 0, 13},
	        {"from the start to the gap", 0, 7},
	};
	for (const Row& row : rows) {
		TextBuffer buffer;
		buffer.Insert(0, "0123456789", 10);
		buffer.Insert(4, "abc", 3);
		std::string reference = "0123abc456789";
		buffer.Remove(row.start, row.finish);
		reference.erase(row.start, row.finish - row.start);
		std::string bytes;
		// Reading single bytes checks the state the removal left, before the first call to Text().
		for (int32 offset = 0; offset < buffer.Length(); offset++)
			bytes += buffer.ByteAt(offset);
		EXPECT_EQ(bytes, reference) << row.name;
		// Typing goes on where the removal was.
		buffer.Insert(row.start, "XY", 2);
		reference.insert(row.start, "XY");
		EXPECT_EQ(std::string(buffer.Text()), reference) << row.name;
	}
}

TEST(TextBufferTest, InsertsItsOwnBytes)
{
	// Inserting a piece of the buffer's own text must not read bytes the move overwrote.
	TextBuffer buffer;
	buffer.Insert(0, "abcdef", 6);
	for (int32 round = 0; round < 6; round++) {
		// The pointer is fetched anew each round, as an insertion may move the storage. The first
		// round makes "aabcdefbcdef" of "abcdef", and six doublings end at 6 * 64 = 384 bytes.
		const char* text = buffer.Text();
		ASSERT_TRUE(buffer.Insert(1, text, buffer.Length()));
	}
	std::string expected = "abcdef";
	for (int32 round = 0; round < 6; round++)
		expected.insert(1, expected);
	EXPECT_EQ(std::string(buffer.Text()), expected);
}

TEST(TextBufferTest, CopyClipsToTheText)
{
	TextBuffer buffer;
	buffer.Insert(0, "hello", 5);
	char bytes[8] = {};
	struct Row
	{
		int32 offset;
		int32 length;
		const char* expected;
	} rows[] = {{0, 5, "hello"}, {3, 10, "lo"}, {5, 3, ""}, {-2, 3, "hel"}, {2, 0, ""}};
	// A negative offset is moved to 0 with the length kept: -2 with length 3 gives "hel", not "h".
	// A length past the end is cut, so 3 with 10 gives "lo".
	for (const Row& row : rows) {
		std::fill(bytes, bytes + sizeof(bytes), 0);
		int32 copied = buffer.Copy(row.offset, row.length, bytes);
		EXPECT_EQ(std::string(bytes, copied), row.expected)
		        << "offset " << row.offset << " length " << row.length;
	}
}

TEST(StyleRunListTest, MatchesPerByteStylesThroughRandomEdits)
{
	// Style 7 is not among the 0 to 2 the edits use, so a byte that wrongly took the list's first
	// style would be noticed.
	StyleRunList runs(7);
	std::vector<uint32> styles;
	EditStream stream;
	for (int32 step = 0; step < 4000; step++) {
		int32 length = (int32)styles.size();
		int32 position = stream.Position(length);
		uint32 style = stream.random() % 3;
		switch (stream.random() % 4) {
		case 0: {
			int32 count = 1 + stream.random() % 5;
			runs.Insert(position, count, style);
			styles.insert(styles.begin() + position, count, style);
			break;
		}
		case 1: {
			// The finish may equal the position, so empty ranges are tried as well. They must
			// leave the runs alone.
			int32 finish = std::min(length, position + (int32)(stream.random() % 5));
			runs.Remove(position, finish);
			styles.erase(styles.begin() + position, styles.begin() + finish);
			break;
		}
		case 2: {
			int32 finish = std::min(length, position + 1 + (int32)(stream.random() % 3));
			runs.Apply(position, finish, style);
			std::fill(styles.begin() + position, styles.begin() + finish, style);
			break;
		}
		default: {
			int32 finish = std::min(length, position + (int32)(stream.random() % 9));
			// Styles that differ still differ after this, so merges can arise just at the ends of
			// the range: restyling the first of two runs 0 and 1 makes it 1, and the two must
			// become one.
			auto bump = [](uint32 old) { return (old + 1) % 3; };
			runs.Restyle(position, finish, bump);
			for (int32 offset = position; offset < finish; offset++)
				styles[offset] = bump(styles[offset]);
			break;
		}
		}
		ExpectRunsMatch(runs, styles, step);
		// Without this the loop would go on after a mismatch and report it again at later steps.
		if (HasFatalFailure())
			return;
		if (!styles.empty()) {
			int32 probe = stream.random() % styles.size();
			ASSERT_EQ(runs.StyleAt(probe), styles[probe]) << "offset " << probe;
		}
	}
}

TEST(StyleRunListTest, EmptyTextKeepsTheStyleForTyping)
{
	StyleRunList runs(0);
	runs.Insert(0, 4, 5);
	// Removing all the text must keep the last style, 5, on the one empty run. The insertion that
	// follows replaces that run instead of leaving it beside the new one.
	runs.Remove(0, 4);
	ASSERT_EQ(runs.CountRuns(), 1);
	EXPECT_EQ(runs.StyleAt(0), 5u);
	runs.Insert(0, 2, 3);
	EXPECT_EQ(RunsText(runs), "[0+2:3]");
}

TEST(StyleRunListTest, ByteByByteRestyleOfASameStyleMergesIntoOneRun)
{
	StyleRunList runs(0);
	runs.Insert(0, 100, 0);
	// Each one-byte change has to join the run before it, or the list would end with 100 runs of
	// style 4. The alternating styles after it are the opposite case, where nothing may merge.
	for (int32 offset = 0; offset < 100; offset++)
		runs.Apply(offset, offset + 1, 4);
	EXPECT_EQ(RunsText(runs), "[0+100:4]");
	for (int32 offset = 0; offset < 100; offset++)
		runs.Apply(offset, offset + 1, offset % 2);
	EXPECT_EQ(runs.CountRuns(), 100);
}

namespace {

// A layout over a string where every byte is one unit wide and a line is 10 high, or 20
// high when it holds a 'x'.
struct LayoutFixture
{
	// Declared before the layout because the layout's functions read it. They hold this fixture's
	// address, so a fixture must not be copied or moved.
	std::string text;
	LineLayout layout{LineLayout::Source{
	        [this](int32 offset) { return offset < (int32)text.size() ? text[offset] : '\0'; },
	        [this]() { return (int32)text.size(); },
	        [](int32 from, int32 to) { return (float)(to - from); },
	        [this](int32 from, int32 to) {
		        return text.substr(from, to - from).find('x') != std::string::npos ? 20.0f : 10.0f;
	        }}};

	void Insert(int32 offset, const std::string& bytes)
	{
		// The layout reads the string through its source, so the string changes first and the
		// layout is told afterwards.
		text.insert(offset, bytes);
		layout.TextInserted(offset, (int32)bytes.size());
	}
	void Remove(int32 start, int32 finish)
	{
		text.erase(start, finish - start);
		// Both offsets are those from before the removal, although the bytes are already gone from
		// the string.
		layout.TextRemoved(start, finish);
	}
	std::vector<int32> Starts()
	{
		std::vector<int32> starts;
		for (int32 line = 0; line < layout.CountLines(); line++)
			starts.push_back(layout.LineStart(line));
		return starts;
	}
};

// Lines laid out from scratch, greedily: a word that crosses the width goes to the next
// line, a word longer than a line is cut between characters.
std::vector<int32>
ReferenceStarts(const std::string& text, int32 width)
{
	// The first line starts at 0 even when there is no text, so there is never a layout without
	// lines.
	std::vector<int32> starts{0};
	int32 length = (int32)text.size();
	int32 lineStart = 0;
	int32 position = 0;
	auto isSpace = [](char byte) { return byte == ' ' || byte == '\t'; };
	while (position < length) {
		// A line feed belongs to the line it ends. One at the very end still opens an empty line
		// after it: "one\n" gives 0 and 4.
		if (text[position] == '\n') {
			position++;
			lineStart = position;
			if (position <= length && (position < length || text[length - 1] == '\n'))
				starts.push_back(position);
			continue;
		}
		// Spaces and tabs don't break a line, even past the width; only the next word does. With
		// width 3, "ab", four spaces and "cd" give lines at 0 and 6.
		if (isSpace(text[position])) {
			position++;
			continue;
		}
		int32 wordEnd = position;
		while (wordEnd < length && !isSpace(text[wordEnd]) && text[wordEnd] != '\n')
			wordEnd++;
		// A width of 0 turns wrapping off. The distance runs from the line's start and so includes
		// the spaces before the word: at width 5 "ab cde" reaches 6, and "cde" moves to a line at
		// 3.
		if (width > 0 && wordEnd - lineStart > width) {
			// The word first gets a line of its own and is measured again there. Just a word that
			// already begins its line goes on to be cut.
			if (position > lineStart) {
				lineStart = position;
				starts.push_back(lineStart);
				continue;
			}
			// Cut after as many characters as fit, at least one, at a character boundary.
			int32 cut = position + 1;
			// Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut never falls in front
			// of one.
			while (cut < wordEnd && (text[cut] & 0xC0) == 0x80)
				cut++;
			// Takes whole characters while they fit. With width 3, "abcdefgh" is cut at 3 and
			// again at 6, and the remaining "gh" fits.
			while (cut < wordEnd) {
				int32 next = cut + 1;
				while (next < wordEnd && (text[next] & 0xC0) == 0x80)
					next++;
				if (next - lineStart > width)
					break;
				cut = next;
			}
			// The cut reaches the word's end when the rest is a single character wider than the
			// line. It can't be divided, so it stays whole and runs over.
			if (cut < wordEnd) {
				lineStart = position = cut;
				starts.push_back(lineStart);
				continue;
			}
		}
		position = wordEnd;
	}
	return starts;
}

} // namespace

TEST(LineLayoutTest, MatchesAFreshLayoutThroughRandomEdits)
{
	for (int32 width : {0, 7, 3}) {
		LayoutFixture fixture;
		fixture.layout.SetWrapWidth((float)width);
		// The seed is the same for each width and no draw depends on the width, so all three
		// widths go through the same edits.
		EditStream stream;
		for (int32 step = 0; step < 1500; step++) {
			int32 length = (int32)fixture.text.size();
			int32 position = stream.Position(length);
			if (stream.random() % 3 != 0 || length == 0)
				fixture.Insert(position, stream.Bytes());
			else
				fixture.Remove(position,
				               std::min(length, position + 1 + (int32)(stream.random() % 4)));
			// Asking only now and then lets several edits pile up unlaid.
			if (stream.random() % 3 != 0)
				continue;
			std::vector<int32> starts = ReferenceStarts(fixture.text, width);
			ASSERT_EQ(fixture.Starts(), starts)
			        << "width " << width << " step " << step << " text \"" << fixture.text << "\"";
			// Each line's top is the sum of the heights above it.
			float top = 0;
			for (size_t line = 0; line < starts.size(); line++) {
				ASSERT_EQ(fixture.layout.LineTop((int32)line), top)
				        << "line " << line << " width " << width << " step " << step;
				size_t end = line + 1 < starts.size() ? starts[line + 1] : fixture.text.size();
				bool tall = fixture.text.substr(starts[line], end - starts[line]).find('x') !=
				            std::string::npos;
				top += tall ? 20 : 10;
			}
			ASSERT_EQ(fixture.layout.TotalHeight(), top) << "step " << step;
		}
	}
}

TEST(LineLayoutTest, HeightsAndTopsFollowTheTallestPieceOfEachLine)
{
	LayoutFixture fixture;
	fixture.Insert(0, "ab\nxy\n\ncd");
	// No wrap width is set, so the line feeds alone make the lines, which start at 0, 3, 6 and 7.
	// The second holds the x and is 20 high, giving 10 + 20 + 10 + 10 = 50.
	ASSERT_EQ(fixture.layout.CountLines(), 4);
	struct Row
	{
		int32 line;
		float top;
		float height;
	} rows[] = {{0, 0, 10}, {1, 10, 20}, {2, 30, 10}, {3, 40, 10}};
	for (const Row& row : rows) {
		EXPECT_EQ(fixture.layout.LineTop(row.line), row.top) << "line " << row.line;
		EXPECT_EQ(fixture.layout.LineHeight(row.line), row.height) << "line " << row.line;
	}
	EXPECT_EQ(fixture.layout.TotalHeight(), 50);
	EXPECT_EQ(fixture.layout.LineAtY(-5), 0);
	EXPECT_EQ(fixture.layout.LineAtY(29.5f), 1);
	EXPECT_EQ(fixture.layout.LineAtY(30), 2);
	EXPECT_EQ(fixture.layout.LineAtY(500), 3);
	// Taking the x out makes its line short again, and moves the lines below up.
	fixture.Remove(3, 4);
	EXPECT_EQ(fixture.layout.LineTop(3), 30);
	EXPECT_EQ(fixture.layout.LineAt(fixture.text.size()), 3);
}

TEST(LineLayoutTest, TrailingLineFeedStartsAnEmptyLastLine)
{
	LayoutFixture fixture;
	fixture.Insert(0, "one\n");
	EXPECT_EQ(fixture.Starts(), (std::vector<int32>{0, 4}));
	EXPECT_EQ(fixture.layout.LineAt(4), 1);
	fixture.Remove(3, 4);
	EXPECT_EQ(fixture.Starts(), (std::vector<int32>{0}));
	fixture.Remove(0, 3);
	// An empty text keeps one line, and that line still has a height.
	EXPECT_EQ(fixture.Starts(), (std::vector<int32>{0}));
	EXPECT_EQ(fixture.layout.LineHeight(0), 10);
}

namespace {

// Leaves the field after the removed text empty and uses the offset for both of the last fields,
// since these tests compare just the texts and the offset.
TextUndoStack::Change
MakeChange(TextUndoStack::Kind kind, int32 offset, const char* removed, const char* inserted)
{
	return TextUndoStack::Change{kind, offset, removed, {}, inserted, offset, offset};
}

} // namespace

TEST(TextUndoStackTest, RunsOfKeystrokesBecomeOneChange)
{
	// Typing joins when it starts where the last change ended. Backspaces move towards the start,
	// so "d" at 4 and then "c" at 3 become "cd" at 3, with the later byte put in front. Forward
	// deletes stay at one offset, and the later byte goes behind.
	struct Row
	{
		const char* name;
		std::vector<TextUndoStack::Change> changes;
		bool breakBetween;
		int32 expectedUndos;
		const char* topRemoved;
		const char* topInserted;
		int32 topOffset;
	} rows[] = {
	        {"typing on",
	         {MakeChange(TextUndoStack::TYPING, 0, "", "a"),
	          MakeChange(TextUndoStack::TYPING, 1, "", "b")},
	         false,
	         1,
	         "",
	         "ab",
	         0},
	        {"typing elsewhere",
	         {MakeChange(TextUndoStack::TYPING, 0, "", "a"),
	          MakeChange(TextUndoStack::TYPING, 5, "", "b")},
	         false,
	         2,
	         "",
	         "b",
	         5},
	        {"typing after a break",
	         {MakeChange(TextUndoStack::TYPING, 0, "", "a"),
	          MakeChange(TextUndoStack::TYPING, 1, "", "b")},
	         true,
	         2,
	         "",
	         "b",
	         1},
	        {"backspaces",
	         {MakeChange(TextUndoStack::BACKSPACE, 4, "d", ""),
	          MakeChange(TextUndoStack::BACKSPACE, 3, "c", "")},
	         false,
	         1,
	         "cd",
	         "",
	         3},
	        {"forward deletes",
	         {MakeChange(TextUndoStack::FORWARD_DELETE, 2, "c", ""),
	          MakeChange(TextUndoStack::FORWARD_DELETE, 2, "d", "")},
	         false,
	         1,
	         "cd",
	         "",
	         2},
	        {"other changes stay apart",
	         {MakeChange(TextUndoStack::OTHER, 0, "", "a"),
	          MakeChange(TextUndoStack::OTHER, 1, "", "b")},
	         false,
	         2,
	         "",
	         "b",
	         1},
	};
	for (const Row& row : rows) {
		TextUndoStack stack;
		for (const TextUndoStack::Change& change : row.changes) {
			stack.Record(change);
			if (row.breakBetween)
				stack.Break();
		}
		int32 undos = 0;
		// The first change taken back is the newest, the one the row describes. The loop just
		// counts the others.
		TextUndoStack::Change top = stack.TakeUndo();
		undos++;
		while (stack.CanUndo()) {
			stack.TakeUndo();
			undos++;
		}
		EXPECT_EQ(undos, row.expectedUndos) << row.name;
		EXPECT_EQ(top.removed, row.topRemoved) << row.name;
		EXPECT_EQ(top.inserted, row.topInserted) << row.name;
		EXPECT_EQ(top.offset, row.topOffset) << row.name;
		EXPECT_TRUE(stack.CanRedo()) << row.name;
	}
}

TEST(TextUndoStackTest, KeepsTheLatestChangesWithinItsBudget)
{
	// A text replaced whole on every keystroke, 100 bytes each time, in a 1000-byte budget.
	TextUndoStack stack(1000);
	std::string text(100, 'a');
	for (int32 round = 0; round < 50; round++) {
		std::string next(100, (char)('a' + round % 26));
		// Each change holds 100 bytes removed and 100 inserted, so five of them fill the 1000.
		// Their kind keeps them from being joined, which would spoil the count.
		stack.Record(MakeChange(TextUndoStack::OTHER, 0, text.c_str(), next.c_str()));
		text = next;
	}
	int32 undos = 0;
	std::string newest = stack.TakeUndo().inserted;
	undos++;
	while (stack.CanUndo()) {
		stack.TakeUndo();
		undos++;
	}
	EXPECT_EQ(undos, 5);
	// The newest change must be the one from the last round, which shows that the oldest were
	// dropped.
	EXPECT_EQ(newest, text);
	// A new change drops what could have been redone.
	stack.Record(MakeChange(TextUndoStack::OTHER, 0, "", "x"));
	EXPECT_FALSE(stack.CanRedo());
}
