// BString: searching, comparing, editing with clipped arguments, and direct buffer access.
#include <support/String.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks BString through tables of searches, comparisons and edits, then through step-by-step
// cases for null input, self-copies, buffer locking and moves. Where a method takes both a C
// string and a BString, the search and comparison loops run both forms against the same expected
// value, so the two cannot drift apart. Lengths are checked apart from the text where a comparison
// that stops at the first zero byte would miss an error.
struct FindCase
{
	const char* text;
	const char* needle;
	int32 offset; // -1: the form without an offset
	// A match may begin at the offset itself: "abc" in "abcabc" is found at 3 from offset 3, but
	// not from 4. Offsets below zero or past the end give B_ERROR.
	int32 first;
	// A match must begin below the bound but may run past it: with bound 2, "bc" in "abcabc" is
	// found at 1 although it ends at 3. A bound past the end, such as 99, is harmless, and an
	// empty needle is found at the length.
	int32 last;
};

TEST(StringTest, FindsStringsFromBothEnds)
{
	// For FindLast the offset is the "before" bound.
	const FindCase cases[] = {
	        {"abcabc", "bc", -1, 1, 4},
	        {"abcabc", "bc", 2, 4, 1},
	        {"abcabc", "abc", 3, 3, 0},
	        {"abcabc", "abc", 4, B_ERROR, 3},
	        {"abcabc", "abc", 0, 0, B_ERROR},
	        {"abcabc", "x", -1, B_ERROR, B_ERROR},
	        {"abcabc", "abcabcd", -1, B_ERROR, B_ERROR},
	        {"", "a", -1, B_ERROR, B_ERROR},
	        {"aaa", "aa", -1, 0, 1},
	        {"abc", "", -1, 0, 3},
	        {"abc", "c", 99, B_ERROR, 2},
	        {"abc", "a", -5, B_ERROR, B_ERROR},
	};
	for (const FindCase& row : cases) {
		BString text(row.text);
		SCOPED_TRACE(testing::Message() << "text \"" << row.text << "\" needle \"" << row.needle
		                                << "\" offset " << row.offset);
		// The -1 is a marker in this table and is not passed on; a real offset of -1 is tried in
		// the character test.
		if (row.offset == -1) {
			EXPECT_EQ(text.FindFirst(row.needle), row.first);
			EXPECT_EQ(text.FindLast(row.needle), row.last);
			EXPECT_EQ(text.FindFirst(BString(row.needle)), row.first);
			EXPECT_EQ(text.FindLast(BString(row.needle)), row.last);
		} else {
			EXPECT_EQ(text.FindFirst(row.needle, row.offset), row.first);
			EXPECT_EQ(text.FindLast(row.needle, row.offset), row.last);
			EXPECT_EQ(text.FindFirst(BString(row.needle), row.offset), row.first);
			EXPECT_EQ(text.FindLast(BString(row.needle), row.offset), row.last);
		}
	}
}

TEST(StringTest, FindsCharactersAndRefusesNullNeedles)
{
	BString text("a<b<c");
	EXPECT_EQ(text.FindFirst('<'), 1);
	EXPECT_EQ(text.FindFirst('<', 2), 3);
	EXPECT_EQ(text.FindFirst('<', 4), B_ERROR);
	EXPECT_EQ(text.FindFirst('<', -1), B_ERROR);
	EXPECT_EQ(text.FindLast('<'), 3);
	// The bound is exclusive here too: the '<' at 3 does not count, so the one at 1 is found.
	EXPECT_EQ(text.FindLast('<', 3), 1);
	EXPECT_EQ(text.FindLast('<', 1), B_ERROR);
	EXPECT_EQ(text.FindLast('a', 0), B_ERROR);
	// Null is not treated as an empty needle, which would have matched at 0.
	EXPECT_EQ(text.FindFirst((const char*)nullptr), B_ERROR);
	EXPECT_EQ(text.FindLast((const char*)nullptr), B_ERROR);
}

struct CompareCase
{
	const char* left;
	const char* right;
	int compare; // sign only
	int icompare;
};

// Reduces a comparison result to -1, 0 or 1, because only its sign is compared. Subtracting the
// two tests does it: 5 gives 1 - 0 and -5 gives 0 - 1.
int
Sign(int value)
{
	return (value > 0) - (value < 0);
}

TEST(StringTest, ComparesBytewiseAndFoldsAsciiOnly)
{
	// "Zeta" sorts before "alpha" by bytes, as 'Z' is 90 and 'a' is 97, but after it once folded
	// to 'z'. The 0xc3 rows need bytes compared as unsigned; as a signed char the value would be
	// negative and sort before "e".
	const CompareCase cases[] = {
	        {"abc", "abc", 0, 0},
	        {"ABC", "abc", -1, 0},
	        {"abc", "abd", -1, -1},
	        {"ab", "abc", -1, -1},
	        {"", "", 0, 0},
	        {"", "a", -1, -1},
	        {"Zeta", "alpha", -1, 1},
	        // Bytes above 127 sort after ASCII and are not folded.
	        {"\xc3\xa9", "e", 1, 1},
	        {"\xc3\x89", "\xc3\xa9", -1, -1},
	        {"[", "a", -1, -1},
	        // Folding goes to lower case, so "[" sorts before a folded "A".
	        {"[", "A", 1, -1},
	};
	for (const CompareCase& row : cases) {
		SCOPED_TRACE(testing::Message() << "\"" << row.left << "\" vs \"" << row.right << "\"");
		BString left(row.left);
		EXPECT_EQ(Sign(left.Compare(row.right)), row.compare);
		EXPECT_EQ(Sign(left.Compare(BString(row.right))), row.compare);
		EXPECT_EQ(Sign(left.ICompare(row.right)), row.icompare);
		EXPECT_EQ(Sign(left.ICompare(BString(row.right))), row.icompare);
		// The operators must agree with the sign that Compare gives.
		EXPECT_EQ(left == BString(row.right), row.compare == 0);
		EXPECT_EQ(left != row.right, row.compare != 0);
		EXPECT_EQ(left < BString(row.right), row.compare < 0);
	}
}

TEST(StringTest, ComparesLimitedLengthsAndNull)
{
	BString text("Hello world");
	// The first six bytes, "Hello ", are the same; the seventh is 'w' against 't'. A limit of 0
	// compares nothing and so gives equal.
	EXPECT_EQ(text.Compare("Hello there", 6), 0);
	EXPECT_NE(text.Compare("Hello there", 7), 0);
	EXPECT_EQ(text.ICompare("HELLO", 5), 0);
	EXPECT_EQ(text.Compare("Hello", 0), 0);
	// Null compares like an empty string: less than any text, equal to an empty one.
	EXPECT_GT(text.Compare((const char*)nullptr), 0);
	EXPECT_EQ(BString().Compare((const char*)nullptr), 0);
	EXPECT_EQ(BString().ICompare((const char*)nullptr), 0);
}

TEST(StringTest, NullGivesEmptyStringNeverNullPointer)
{
	BString fromNull(nullptr);
	ASSERT_NE(fromNull.String(), nullptr);
	EXPECT_STREQ(fromNull.String(), "");
	EXPECT_EQ(fromNull.Length(), 0);

	BString text("x");
	text = (const char*)nullptr;
	EXPECT_STREQ(text.String(), "");
	// A null source adds nothing, even when a length of 5 comes with it.
	text += (const char*)nullptr;
	text.Prepend((const char*)nullptr);
	text.Insert((const char*)nullptr, 0);
	text.Append((const char*)nullptr, 5);
	EXPECT_STREQ(text.String(), "");
	EXPECT_STREQ(BString().String(), "");
}

// One edit and the text it must leave. The lambdas capture nothing, so they convert to the plain
// function pointer, and they return by value because the string they edit is a temporary that ends
// with the call.
struct EditCase
{
	const char* name;
	BString (*edit)();
	const char* expected;
};

TEST(StringTest, EditsClipTheirArguments)
{
	// Positions are moved into the string: 50 in "ab" acts as 2 and -4 acts as 0. Remove works on
	// the overlap instead, so (-2, 3) covers -2 to 0 and takes only the 'a'. Negative lengths
	// change nothing, but Truncate(-1) empties the text. Changes of case leave bytes above 127
	// alone.
	const EditCase cases[] = {
	        {"append and +=", [] { return BString("ab").Append("cd") += 'e'; }, "abcde"},
	        {"append prefix", [] { return BString("ab").Append("cdef", 2); }, "abcd"},
	        {"append long length", [] { return BString("ab").Append("cd", 99); }, "abcd"},
	        {"append negative length", [] { return BString("ab").Append("cd", -1); }, "ab"},
	        {"append chars", [] { return BString("ab").Append('-', 3); }, "ab---"},
	        {"append chars negative", [] { return BString("ab").Append('-', -3); }, "ab"},
	        {"prepend", [] { return BString("cd").Prepend("ab"); }, "abcd"},
	        {"prepend string", [] { return BString("cd").Prepend(BString("abz"), 2); }, "abcd"},
	        {"insert middle", [] { return BString("ad").Insert("bc", 1); }, "abcd"},
	        {"insert past end", [] { return BString("ab").Insert("cd", 50); }, "abcd"},
	        {"insert before start", [] { return BString("cd").Insert("ab", -4); }, "abcd"},
	        {"insert length", [] { return BString("ad").Insert("bcxx", 2, 1); }, "abcd"},
	        {"insert chars", [] { return BString("ad").Insert('z', 2, 1); }, "azzd"},
	        {"remove", [] { return BString("abcdef").Remove(1, 2); }, "adef"},
	        {"remove past end", [] { return BString("abcdef").Remove(4, 100); }, "abcd"},
	        {"remove from negative", [] { return BString("abcdef").Remove(-2, 3); }, "bcdef"},
	        {"remove outside", [] { return BString("abc").Remove(5, 1); }, "abc"},
	        {"remove negative length", [] { return BString("abc").Remove(1, -1); }, "abc"},
	        {"truncate", [] { return BString("abcdef").Truncate(3); }, "abc"},
	        {"truncate longer", [] { return BString("abc").Truncate(10); }, "abc"},
	        {"truncate negative", [] { return BString("abc").Truncate(-1); }, ""},
	        {"set to prefix", [] { return BString().SetTo("abcdef", 3); }, "abc"},
	        {"set to chars", [] { return BString("x").SetTo('q', 3); }, "qqq"},
	        {"assign char", [] { return BString("xyz") = 'q'; }, "q"},
	        {"lower", [] { return BString("MiXeD 1\xc3\x89").ToLower(); }, "mixed 1\xc3\x89"},
	        {"upper", [] { return BString("MiXeD 1\xc3\xa9").ToUpper(); }, "MIXED 1\xc3\xa9"},
	        {"plus", [] { return BString("ab") + "cd" + BString("ef"); }, "abcdef"},
	};
	for (const EditCase& row : cases) {
		BString result = row.edit();
		EXPECT_STREQ(result.String(), row.expected) << row.name;
		// The text comparison stops at the first zero byte, so a wrong stored length would pass it
		// unnoticed.
		EXPECT_EQ(result.Length(), (int32)strlen(row.expected)) << row.name;
	}
}

TEST(StringTest, EditsWithItselfAsSource)
{
	BString text("ab");
	// The source lies in the very buffer being changed, so its bytes must survive any move or
	// resize of that buffer.
	text.Append(text);
	EXPECT_STREQ(text.String(), "abab");
	// From position 1 of "abab" the two bytes are "ba", which go in front to give "baabab".
	text.Insert(text.String() + 1, 2, 0);
	EXPECT_STREQ(text.String(), "baabab");
	text.SetTo(text.String() + 2);
	EXPECT_STREQ(text.String(), "abab");
	text.Prepend(text);
	EXPECT_STREQ(text.String(), "abababab");
	text.CopyInto(text, 2, 3);
	EXPECT_STREQ(text.String(), "aba");
}

TEST(StringTest, CopyIntoTakesAClippedRange)
{
	// A negative start becomes 0 with the length kept, so (-1, 2) still copies two bytes, "<a".
	// Ranges past the end and negative lengths give an empty result.
	const struct
	{
		int32 from;
		int32 length;
		const char* expected;
	} cases[] = {
	        {0, 3, "<ab"}, {2, 2, "b>"}, {3, 10, ">"}, {-1, 2, "<a"}, {9, 2, ""}, {1, -4, ""},
	};
	BString source("<ab>");
	for (const auto& row : cases) {
		SCOPED_TRACE(testing::Message() << "from " << row.from << " length " << row.length);
		BString into("old");
		source.CopyInto(into, row.from, row.length);
		EXPECT_STREQ(into.String(), row.expected);

		// The char* form writes only the bytes it copies.
		char buffer[8];
		// The filler shows what was written: the byte just after the copied ones must still be
		// '#', so no ending null is added.
		memset(buffer, '#', sizeof(buffer));
		source.CopyInto(buffer, row.from, row.length);
		size_t count = strlen(row.expected);
		EXPECT_EQ(std::string(buffer, count), row.expected);
		EXPECT_EQ(buffer[count], '#');
	}
	// A null destination must be ignored; returning at all is the check.
	source.CopyInto((char*)nullptr, 0, 2);
}

TEST(StringTest, ByteAtIsZeroOutsideTheString)
{
	BString text("ab");
	EXPECT_EQ(text.ByteAt(0), 'a');
	EXPECT_EQ(text[1], 'b');
	// Index 2 equals the length and already counts as outside.
	EXPECT_EQ(text.ByteAt(2), 0);
	EXPECT_EQ(text.ByteAt(-1), 0);
	EXPECT_EQ(text[100], 0);
}

TEST(StringTest, KeepsEmbeddedBytesWhenCopied)
{
	BString text("ab");
	char* buffer = text.LockBuffer(4);
	buffer[2] = '\0';
	buffer[3] = 'z';
	// The length is given because counting up to the first zero would stop at 2.
	text.UnlockBuffer(4);
	EXPECT_EQ(text.Length(), 4);
	// The copy must go by length too, or the 'z' behind the zero would be lost.
	BString copy(text);
	EXPECT_EQ(copy.Length(), 4);
	EXPECT_EQ(copy.ByteAt(3), 'z');
	EXPECT_EQ(copy, text);
}

TEST(StringTest, LockBufferGivesRoomAndUnlockSetsLength)
{
	BString text("abc");
	char* buffer = text.LockBuffer(10);
	ASSERT_NE(buffer, nullptr);
	EXPECT_STREQ(buffer, "abc");
	// A second lock while locked is refused rather than handing out the same buffer twice.
	EXPECT_EQ(text.LockBuffer(10), nullptr);
	// Ten digits and the ending null take eleven bytes, so the size passed to LockBuffer leaves
	// out the null.
	strcpy(buffer, "0123456789");
	text.UnlockBuffer();
	EXPECT_STREQ(text.String(), "0123456789");
	EXPECT_EQ(text.Length(), 10);

	// Asking for 0 keeps the present text and its room. The null written at 4 then shortens it, as
	// UnlockBuffer without a length measures up to the first zero.
	buffer = text.LockBuffer(0);
	buffer[4] = '\0';
	text.UnlockBuffer();
	EXPECT_STREQ(text.String(), "0123");

	// No null is written here, so UnlockBuffer(2) must end the text itself.
	text.LockBuffer(8);
	text.UnlockBuffer(2);
	EXPECT_STREQ(text.String(), "01");
	EXPECT_EQ(text.Length(), 2);
	// Unlocking an unlocked string changes nothing.
	text.UnlockBuffer(0);
	EXPECT_STREQ(text.String(), "01");
}

TEST(StringTest, MovedFromStringIsEmpty)
{
	BString source("moved");
	BString target(std::move(source));
	EXPECT_STREQ(target.String(), "moved");
	EXPECT_STREQ(source.String(), "");
	// A moved-from string stays usable and can be given new text; the second move then replaces
	// what the target already held.
	source = "again";
	target = std::move(source);
	EXPECT_STREQ(target.String(), "again");
	EXPECT_EQ(source.Length(), 0);
}

} // namespace
