// Flattened messages: round trips through buffers and files, and refusal of bad data.
#include "AppTestSupport.h"

#include <app/Message.h>
#include <storage/File.h>
#include <support/MallocIO.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A message with every kind of field, nested two levels deep.
BMessage
RichMessage()
{
	BMessage message('pref');
	message.AddBool("bool", true);
	message.AddInt8("int8", -8);
	message.AddInt16("int16", 1600);
	// Two items share this name, so the round trip has to keep an item count above one.
	message.AddInt32("int32", -32);
	message.AddInt32("int32", 32);
	message.AddInt64("int64", int64(1) << 40);
	message.AddFloat("float", 0.25f);
	message.AddDouble("double", 1e-300);
	message.AddString("string", "with spaces and \"quotes\"");
	// The second item under this name is an empty string, which still counts as an item and must
	// not be dropped.
	message.AddString("string", "");
	message.AddPoint("point", BPoint(-1, 2));
	message.AddRect("rect", BRect(0, 0, 25, 25));
	// The data begins with a zero byte, so its length of 2 is given explicitly. The false marks
	// the items as not of a fixed size.
	message.AddData("raw", B_RAW_TYPE, "\0\xff", 2, false);

	BMessage colours('PSTE');
	const char* keys[] = {"BG", "Text", "String", "Comment", "1", "2"};
	// Every key gets its own colour. "Comment" is the fourth key, so its shade is 3 * 40 = 120 and
	// its colour 120, 121, 122, which the round trip test looks for. The last key reaches 200 to
	// 202, still within a uint8.
	uint8 shade = 0;
	for (const char* key : keys) {
		rgb_color colour = make_color(shade, uint8(shade + 1), uint8(shade + 2), 255);
		colours.AddData(key, B_RGB_COLOR_TYPE, &colour, sizeof(colour));
		shade += 40;
	}
	BMessage deepest('DEEP');
	deepest.AddString("leaf", "bottom");
	colours.AddMessage("deeper", &deepest);
	message.AddMessage("Colors", &colours);
	return message;
}

// Sizes the buffer by FlattenedSize and offers Flatten exactly that much, so the two have to
// agree. The checks are EXPECT because ASSERT can only stand in a function that returns void.
std::vector<char>
Flat(const BMessage& message)
{
	ssize_t size = message.FlattenedSize();
	EXPECT_GT(size, 0);
	std::vector<char> bytes(static_cast<size_t>(size));
	EXPECT_EQ(message.Flatten(bytes.data(), size), B_OK);
	return bytes;
}

// A stream that hands out at most a few bytes per read and counts how far it was read.
class TrickleIO : public BDataIO
{
public:
	// The bytes are taken by value, so the stream reads its own copy and the caller may go on
	// using the vector.
	TrickleIO(std::vector<char> bytes, size_t chunk) : fBytes(std::move(bytes)), fChunk(chunk) {}

	ssize_t Read(void* buffer, size_t size) override
	{
		// The smallest of the request, the chunk and what is left. With a chunk of 5, a request of
		// 8 and 3 bytes left it gives 3; once all is read it gives 0, the end of the data.
		size_t count = std::min({size, fChunk, fBytes.size() - fPosition});
		// An empty vector may have a null data(), which memcpy must not be given even for zero
		// bytes.
		if (count > 0)
			memcpy(buffer, fBytes.data() + fPosition, count);
		fPosition += count;
		return ssize_t(count);
	}
	ssize_t Write(const void*, size_t) override { return B_NOT_ALLOWED; }

	size_t Position() const { return fPosition; }

private:
	std::vector<char> fBytes;
	size_t fChunk;
	// Never passes fBytes.size(), as Read adds no more than what was left, so the subtraction
	// there cannot wrap around.
	size_t fPosition = 0;
};

} // namespace

TEST(MessageFlatten, RoundTripKeepsEveryFieldAndWritesTheSameBytes)
{
	BMessage original = RichMessage();
	std::vector<char> bytes = Flat(original);

	BMessage copy;
	ASSERT_EQ(copy.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	EXPECT_EQ(copy.what, uint32('pref'));
	// Comparing the bytes also covers the values, which the loop below does not look at.
	EXPECT_EQ(Flat(copy), bytes) << "flattening what was read gives the same bytes";

	// Field order, types and item counts survive.
	ASSERT_EQ(copy.CountNames(B_ANY_TYPE), original.CountNames(B_ANY_TYPE));
	for (int32 index = 0; index < original.CountNames(B_ANY_TYPE); index++) {
		const char *name, *copyName;
		type_code type, copyType;
		int32 count, copyCount;
		ASSERT_EQ(original.GetInfo(B_ANY_TYPE, index, &name, &type, &count), B_OK);
		ASSERT_EQ(copy.GetInfo(B_ANY_TYPE, index, &copyName, &copyType, &copyCount), B_OK);
		EXPECT_STREQ(copyName, name);
		EXPECT_EQ(copyType, type) << name;
		EXPECT_EQ(copyCount, count) << name;
	}

	BMessage colours, deepest;
	ASSERT_EQ(copy.FindMessage("Colors", &colours), B_OK);
	// FindData hands out a pointer into colours rather than a copy, so colours has to stay alive
	// and unchanged while it is used.
	const void* data;
	ssize_t size;
	ASSERT_EQ(colours.FindData("Comment", B_RGB_COLOR_TYPE, &data, &size), B_OK);
	EXPECT_EQ(size, 4);
	EXPECT_EQ(*static_cast<const rgb_color*>(data), make_color(120, 121, 122, 255));
	ASSERT_EQ(colours.FindMessage("deeper", &deepest), B_OK);
	const char* leaf;
	ASSERT_EQ(deepest.FindString("leaf", &leaf), B_OK);
	EXPECT_STREQ(leaf, "bottom");
}

TEST(MessageFlatten, EmptyMessageRoundTrips)
{
	BMessage empty('pref');
	std::vector<char> bytes = Flat(empty);
	// Starts with another what and a field of its own, so that a read which merged instead of
	// replacing would show.
	BMessage copy('xxxx');
	copy.AddInt32("old", 1);
	ASSERT_EQ(copy.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	EXPECT_EQ(copy.what, uint32('pref'));
	EXPECT_TRUE(copy.IsEmpty()) << "reading replaces the whole content";
}

TEST(MessageFlatten, RoundTripThroughAFileLeavesTheTailUnread)
{
	ScratchFolder folder;
	std::string path = folder / "prefs";

	// A long message first, then a shorter one over it without truncating the file.
	BMessage longer = RichMessage();
	BMessage shorter('pref');
	shorter.AddString("only", "this");
	{
		BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE);
		ASSERT_EQ(file.InitCheck(), B_OK);
		ssize_t written = 0;
		ASSERT_EQ(longer.Flatten(&file, &written), B_OK);
		EXPECT_EQ(written, longer.FlattenedSize());
	}
	{
		// Opened without B_ERASE_FILE, so the end of the longer message stays in the file behind
		// the shorter one.
		BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE);
		ASSERT_EQ(shorter.Flatten(&file), B_OK);
	}
	// Makes sure the old tail is really there. Without it the position check below would also pass
	// for a reader that simply ran to the end of the file.
	EXPECT_EQ(ReadFileText(path).size(), size_t(longer.FlattenedSize()));

	BFile file(path.c_str(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	BMessage read;
	ASSERT_EQ(read.Unflatten(&file), B_OK);
	EXPECT_EQ(file.Position(), shorter.FlattenedSize()) << "not one byte past the message";
	EXPECT_EQ(read.CountNames(B_ANY_TYPE), 1);
	const char* only;
	ASSERT_EQ(read.FindString("only", &only), B_OK);
	EXPECT_STREQ(only, "this");
}

TEST(MessageFlatten, TrailingBytesAreIgnoredByEveryReader)
{
	std::vector<char> bytes = Flat(RichMessage());
	size_t messageSize = bytes.size();
	// The extra bytes start with the same four that open a flattened message, so a reader that
	// went on too far would meet what looks like another one.
	bytes.insert(bytes.end(), {'Q', 'M', 'F', '1', 'j', 'u', 'n', 'k'});

	BMessage fromSized, fromUnsized, fromStream;
	EXPECT_EQ(fromSized.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	// With no length given, only the size stored in the header can tell where the message ends.
	EXPECT_EQ(fromUnsized.Unflatten(bytes.data()), B_OK);
	// One byte at a time, a few bytes, and far more than the message needs: a short read must not
	// be taken for the end of the data. fromStream is reused, so each read also has to replace the
	// one before.
	for (size_t chunk : {size_t(1), size_t(7), size_t(1 << 20)}) {
		TrickleIO stream(bytes, chunk);
		EXPECT_EQ(fromStream.Unflatten(&stream), B_OK) << "chunk " << chunk;
		EXPECT_EQ(stream.Position(), messageSize) << "chunk " << chunk;
	}
	EXPECT_EQ(Flat(fromSized).size(), messageSize);
}

TEST(MessageFlatten, EveryTruncationIsRefusedAndLeavesTheMessageAlone)
{
	std::vector<char> bytes = Flat(RichMessage());
	// Runs from no bytes at all to one byte short of the whole message.
	for (size_t length = 0; length < bytes.size(); length++) {
		// An exact-size copy, so that the sanitizer sees any read past its end.
		std::vector<char> cut(bytes.begin(), bytes.begin() + ssize_t(length));
		BMessage message('KEEP');
		message.AddInt32("kept", 1);
		EXPECT_NE(message.Unflatten(cut.data(), ssize_t(cut.size())), B_OK) << "length " << length;
		EXPECT_EQ(message.what, uint32('KEEP')) << "length " << length;
		EXPECT_TRUE(message.HasInt32("kept")) << "length " << length;

		// Five bytes per read, so the data runs out in the middle of reading and not at the first
		// call.
		TrickleIO stream(cut, 5);
		EXPECT_NE(message.Unflatten(&stream), B_OK) << "stream of length " << length;
	}
}

TEST(MessageFlatten, FlippedBitsAreRefusedOrReadSoundly)
{
	std::vector<char> bytes = Flat(RichMessage());
	for (size_t position = 0; position < bytes.size(); position++) {
		for (int bit = 0; bit < 8; bit++) {
			std::vector<char> damaged = bytes;
			damaged[position] = char(damaged[position] ^ (1 << bit));
			BMessage message;
			status_t status = message.Unflatten(damaged.data(), ssize_t(damaged.size()));
			// The first four bytes are the magic and the next four the total size, which here
			// equals the data length. A flipped size therefore either reaches past the data or
			// cuts the fields short, and both must be refused.
			if (position < 8) {
				EXPECT_EQ(status, B_BAD_DATA) << "magic or size, byte " << position;
				continue;
			}
			if (status != B_OK)
				continue;
			// A flip inside a value is still a well-formed message: it must write back
			// exactly what it read, and its nested messages must read too.
			EXPECT_EQ(Flat(message),
			          std::vector<char>(damaged.begin(), damaged.begin() + message.FlattenedSize()))
			        << "byte " << position << " bit " << bit;
			BMessage colours;
			// A flip in the field's name or type can leave a sound message without this field, so
			// its absence is no failure.
			if (message.HasMessage("Colors")) {
				EXPECT_EQ(message.FindMessage("Colors", &colours), B_OK)
				        << "byte " << position << " bit " << bit;
			}
		}
	}
}

TEST(MessageFlatten, LyingCountsAndSizesAreRefusedWithoutHugeAllocations)
{
	// Builds a bare header of 16 bytes: the magic, then total size, what and field count as 32-bit
	// numbers, lowest byte first. A total size of 16 becomes the bytes 16, 0, 0, 0.
	auto header = [](uint32 totalSize, uint32 fieldCount) {
		std::vector<char> bytes = {'Q', 'M', 'F', '1'};
		for (uint32 value : {totalSize, uint32('what'), fieldCount}) {
			for (int shift = 0; shift < 32; shift += 8)
				bytes.push_back(char((value >> shift) & 0xff));
		}
		return bytes;
	};
	// Each row is 16 bytes long. The rows with a bad field count or a bad magic give the true size
	// of 16, so that nothing but the named value can be the reason for the refusal.
	struct Row
	{
		const char* label;
		std::vector<char> bytes;
	} rows[] = {
	        {"size beyond the data", header(0x7fffffff, 0)},
	        {"size below the header", header(8, 0)},
	        {"size over the limit", header(0xffffffff, 0)},
	        {"field count beyond the data", header(16, 0xffffffff)},
	        {"bad magic", {'Q', 'M', 'F', '2', 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
	};
	for (const Row& row : rows) {
		BMessage message;
		EXPECT_EQ(message.Unflatten(row.bytes.data(), ssize_t(row.bytes.size())), B_BAD_DATA)
		        << row.label;
		// The chunk is larger than a row, so a refusal comes from the header's values and not from
		// reads cut short.
		TrickleIO stream(row.bytes, 1 << 20);
		EXPECT_EQ(message.Unflatten(&stream), B_BAD_DATA) << row.label;
	}
}

TEST(MessageFlatten, NestingIsBoundedOnRead)
{
	// Each level is added as a nested message of the next; somewhere the kit refuses.
	BMessage level('L000');
	// Counts the nestings that were accepted; it reaches 200 only when none was refused.
	int depth = 0;
	for (; depth < 200; depth++) {
		BMessage outer('LVL_');
		if (outer.AddMessage("inner", &level) != B_OK)
			break;
		// Only an accepted outer message is kept, so after the loop level is the deepest one the
		// kit allows.
		level = outer;
	}
	EXPECT_LT(depth, 200) << "nesting must stop somewhere";
	EXPECT_GT(depth, 16) << "real settings nest a few levels";
	// What could be built can be read back.
	std::vector<char> bytes = Flat(level);
	BMessage copy;
	EXPECT_EQ(copy.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
}

TEST(MessageFlatten, FlattenRefusesAShortBufferAndNullArguments)
{
	BMessage message = RichMessage();
	std::vector<char> bytes(size_t(message.FlattenedSize()));
	EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size()) - 1), B_BAD_VALUE);
	// The casts choose the overload, as a bare nullptr would fit both the buffer and the stream
	// version.
	EXPECT_EQ(message.Flatten((char*)nullptr, 100), B_BAD_VALUE);
	EXPECT_EQ(message.Flatten((BDataIO*)nullptr), B_BAD_VALUE);
	EXPECT_EQ(message.Unflatten((const char*)nullptr), B_BAD_VALUE);
	EXPECT_EQ(message.Unflatten((BDataIO*)nullptr), B_BAD_VALUE);

	BMallocIO memory;
	ASSERT_EQ(message.Flatten(&memory), B_OK);
	EXPECT_EQ(memory.BufferLength(), bytes.size());
}
