// BMallocIO and BPositionIO's stream operations: positions, gaps and bad arguments.
#include <support/MallocIO.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Drives BMallocIO, a stream kept in memory, and checks both what each call returns and what the
// buffer then holds. Contents copies the buffer by its length, so zero bytes take part in the
// comparison. Read, Write and Seek share one position, while ReadAt and WriteAt are given an
// offset.
std::string
Contents(const BMallocIO& stream)
{
	return std::string((const char*)stream.Buffer(), stream.BufferLength());
}

TEST(MallocIOTest, StreamReadsAndWritesAdvanceThePosition)
{
	BMallocIO stream;
	EXPECT_EQ(stream.Write("hello", 5), 5);
	EXPECT_EQ(stream.Write(" world", 6), 6);
	EXPECT_EQ(stream.Position(), 11);
	EXPECT_EQ(stream.Seek(0, SEEK_SET), 0);
	char buffer[8] = {};
	EXPECT_EQ(stream.Read(buffer, 5), 5);
	EXPECT_STREQ(buffer, "hello");
	EXPECT_EQ(stream.Position(), 5);
	// Five back from the end at 11 is 6. The next read asks for 8 bytes and gets the 5 that are
	// left, and the one after gets 0, which marks the end.
	EXPECT_EQ(stream.Seek(-5, SEEK_END), 6);
	EXPECT_EQ(stream.Read(buffer, sizeof(buffer)), 5);
	EXPECT_EQ(std::string(buffer, 5), "world");
	EXPECT_EQ(stream.Read(buffer, sizeof(buffer)), 0);
	off_t size = 0;
	EXPECT_EQ(stream.GetSize(&size), B_OK);
	EXPECT_EQ(size, 11);
	// The base class's size comes from the end and leaves the position alone.
	EXPECT_EQ(stream.Seek(3, SEEK_SET), 3);
	EXPECT_EQ(stream.BPositionIO::GetSize(&size), B_OK);
	EXPECT_EQ(size, 11);
	EXPECT_EQ(stream.Position(), 3);
}

TEST(MallocIOTest, WritingPastTheEndFillsTheGapWithZeros)
{
	BMallocIO stream;
	EXPECT_EQ(stream.WriteAt(4, "ab", 2), 2);
	// The length is given because a string built from the literal alone would stop at the first
	// zero.
	EXPECT_EQ(Contents(stream), std::string("\0\0\0\0ab", 6));
	EXPECT_EQ(stream.SetSize(3), B_OK);
	EXPECT_EQ(Contents(stream), std::string("\0\0\0", 3));
	// Growing again brings back bytes 3 and 4. Byte 4 held 'a' before the cut, so the old contents
	// must not show through.
	EXPECT_EQ(stream.SetSize(5), B_OK);
	EXPECT_EQ(Contents(stream), std::string(5, '\0'));
	std::string large(100000, 'x');
	EXPECT_EQ(stream.WriteAt(0, large.data(), large.size()), (ssize_t)large.size());
	EXPECT_EQ(Contents(stream), large);
}

TEST(MallocIOTest, BadArgumentsAreErrors)
{
	BMallocIO stream;
	stream.Write("abc", 3);
	char buffer[4];
	EXPECT_EQ(stream.ReadAt(-1, buffer, 1), B_BAD_VALUE);
	EXPECT_EQ(stream.WriteAt(-1, "x", 1), B_BAD_VALUE);
	EXPECT_EQ(stream.ReadAt(0, nullptr, 1), B_BAD_VALUE);
	EXPECT_EQ(stream.WriteAt(0, nullptr, 1), B_BAD_VALUE);
	// The length is 3, so this would land at -1.
	EXPECT_EQ(stream.Seek(-4, SEEK_END), B_BAD_VALUE);
	EXPECT_EQ(stream.Seek(0, 77), B_BAD_VALUE);
	EXPECT_EQ(stream.Seek(std::numeric_limits<off_t>::min(), SEEK_SET), B_BAD_VALUE);
	// The position is 3 here, so adding the largest off_t would overflow.
	EXPECT_EQ(stream.Seek(std::numeric_limits<off_t>::max(), SEEK_CUR), B_BAD_VALUE);
	EXPECT_EQ(stream.SetSize(-1), B_BAD_VALUE);
	EXPECT_EQ(stream.GetSize(nullptr), B_BAD_VALUE);
	// A wild offset is refused instead of trying to allocate it.
	EXPECT_EQ(stream.WriteAt((off_t)1 << 62, "x", 1), B_NO_MEMORY);
	// Reading past the end is not an error; it gives 0 bytes.
	EXPECT_EQ(stream.ReadAt(100, buffer, 1), 0);
	EXPECT_EQ(Contents(stream), "abc");
	EXPECT_EQ(stream.Position(), 3);
}

} // namespace
