// The contiguous copy against a plain string, through edits at both ends, in the middle and
// past its room on either side.
#include "TextCopy.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

void
ExpectSame(const TextCopy& copy, const std::string& expected, const std::string& what)
{
	ASSERT_EQ(copy.Length(), int32(expected.size())) << what;
	// The NUL follows the last byte, which is what the colorer reads up to.
	ASSERT_EQ(copy.Text()[copy.Length()], '\0') << what;
	ASSERT_EQ(std::string(copy.Text(), size_t(copy.Length())), expected) << what;
}

} // namespace

TEST(TextCopyTest, FollowsEditsAtEveryPlace)
{
	struct Edit
	{
		const char* name;
		bool insert;
		int32 offset;
		int32 length;
	};
	const Edit edits[] = {
	        {"insert at the start", true, 0, 3},      {"insert at the end", true, -1, 2},
	        {"insert in the middle", true, -2, 5},    {"delete at the start", false, 0, 2},
	        {"delete at the end", false, -1, 2},      {"delete in the middle", false, -2, 4},
	        {"delete everything", false, 0, 1 << 30}, {"insert into nothing", true, 0, 4},
	};
	TextCopy copy;
	std::string expected = "0123456789";
	copy.SetText(expected.data(), int32(expected.size()));
	ExpectSame(copy, expected, "set");
	for (const Edit& edit : edits) {
		int32 length = int32(expected.size());
		int32 offset = edit.offset == -1 ? length : edit.offset == -2 ? length / 2 : edit.offset;
		if (edit.insert) {
			std::string bytes(size_t(edit.length), 'a' + char(&edit - edits));
			copy.Insert(offset, bytes.data(), edit.length);
			expected.insert(size_t(offset), bytes);
		} else {
			if (edit.offset == -1)
				offset = std::max(0, length - edit.length);
			int32 finish = std::min(length, offset + edit.length);
			copy.Delete(offset, finish);
			expected.erase(size_t(offset), size_t(finish - offset));
		}
		ExpectSame(copy, expected, edit.name);
	}
}

TEST(TextCopyTest, OutlastsItsRoomOnBothSides)
{
	// Typing at the start and at the end, byte by byte, long past the room first laid out,
	// and many random edits between: the copy must equal the string after each.
	std::mt19937 random(7);
	TextCopy copy;
	std::string expected(1000, 'x');
	copy.SetText(expected.data(), int32(expected.size()));
	for (int round = 0; round < 40000; round++) {
		int32 length = int32(expected.size());
		int32 offset;
		switch (round % 4) {
		case 0:
			offset = 0;
			break;
		case 1:
			offset = length;
			break;
		default:
			offset = int32(random() % uint32(length + 1));
		}
		if (round % 5 == 4 && length > 0) {
			int32 finish = std::min(length, offset + int32(random() % 8) + 1);
			offset = std::min(offset, finish - 1);
			copy.Delete(offset, finish);
			expected.erase(size_t(offset), size_t(finish - offset));
		} else {
			char byte = char('a' + round % 26);
			copy.Insert(offset, &byte, 1);
			expected.insert(expected.begin() + offset, byte);
		}
		if (round % 997 == 0)
			ExpectSame(copy, expected, "round " + std::to_string(round));
	}
	ExpectSame(copy, expected, "the end");
}

TEST(TextCopyTest, IgnoresEditsOutsideTheText)
{
	TextCopy copy;
	copy.SetText("abc", 3);
	copy.Insert(4, "x", 1);
	copy.Insert(-1, "x", 1);
	copy.Insert(1, "x", 0);
	copy.Delete(2, 1);
	copy.Delete(-1, 2);
	ExpectSame(copy, "abc", "after edits outside");
	copy.Delete(1, 99);
	ExpectSame(copy, "a", "a deletion past the end stops at it");
}
