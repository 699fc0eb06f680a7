// BNode attributes on a real file system: the stored form, type codes, offsets, short reads.
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/Node.h>

// The kit tests share one scratch folder helper.
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/xattr.h>
#include <vector>

namespace {

// Checks that BNode keeps typed attributes in the extended attributes of a real file. The fixture
// makes one file for each test and opens fNode on it, after a probe that skips the test where the
// file system has no user attributes. The tests write through fNode and look at the result through
// BNode again or, with RawValue, at the stored bytes beneath it. The NodeTest cases do without the
// fixture: they cover nodes that failed to open, the ways to open one, and attributes written
// through a BFile.
class NodeAttributeTest : public testing::Test
{
protected:
	// A skip or a failed assertion in here keeps the test body from running, so the tests can rely
	// on an open fNode.
	void SetUp() override
	{
		fPath = fFolder / "node";
		WriteFileText(fPath, "contents");
		// The tests need user extended attributes where the scratch folder lives.
		if (setxattr(fPath.c_str(), "user.probe", "", 0, 0) != 0)
			GTEST_SKIP() << "no user extended attributes under " << fFolder.Path();
		removexattr(fPath.c_str(), "user.probe");
		ASSERT_EQ(fNode.SetTo(fPath.c_str()), B_OK);
	}

	// Goes around BNode, so the name needs its "user." prefix. A missing attribute, a failed read
	// and a value of over 256 bytes come back empty, just as an attribute without bytes does.
	std::vector<uint8> RawValue(const char* name)
	{
		std::vector<uint8> value(256);
		ssize_t size = getxattr(fPath.c_str(), name, value.data(), value.size());
		value.resize(size < 0 ? 0 : (size_t)size);
		return value;
	}

	// Declared first and so destroyed last: fNode is gone before the folder object is.
	ScratchFolder fFolder;
	std::string fPath;
	BNode fNode;
};

TEST_F(NodeAttributeTest, StoresTheTypeCodeBigEndianBeforeTheBytes)
{
	// The length is passed apart from the bytes, so the zero in the middle is stored like the
	// others.
	EXPECT_EQ(fNode.WriteAttr("Shortcut", B_STRING_TYPE, 0, "F\0\x01", 3), 3);
	std::vector<uint8> expected = {'C', 'S', 'T', 'R', 'F', 0, 1};
	EXPECT_EQ(RawValue("user.Shortcut"), expected);

	char buffer[8] = {};
	EXPECT_EQ(fNode.ReadAttr("Shortcut", B_STRING_TYPE, 0, buffer, sizeof(buffer)), 3);
	EXPECT_EQ(std::string(buffer, 3), std::string("F\0\x01", 3));
	attr_info info;
	EXPECT_EQ(fNode.GetAttrInfo("Shortcut", &info), B_OK);
	EXPECT_EQ(info.type, (type_code)B_STRING_TYPE);
	// Seven bytes are stored, four for the type code and three of data; the reported size leaves
	// the type code out.
	EXPECT_EQ(info.size, 3);
}

TEST_F(NodeAttributeTest, ReadsHonourOffsetAndLength)
{
	ASSERT_EQ(fNode.WriteAttr("Data", B_RAW_TYPE, 0, "abcdef", 6), 6);
	const struct
	{
		off_t offset;
		size_t size;
		const char* expected;
	} cases[] = {
	        {0, 6, "abcdef"}, {0, 100, "abcdef"}, // a short read returns what is there
	        {2, 3, "cde"},    {4, 10, "ef"},      {6, 4, ""}, {60, 4, ""}, {1, 0, ""},
	};
	for (const auto& row : cases) {
		char buffer[128];
		// The filler shows whether a read writes past what it returns: offset 4 with size 10 gives
		// "ef", and buffer[2] must still be '#'.
		memset(buffer, '#', sizeof(buffer));
		ssize_t count = fNode.ReadAttr("Data", B_RAW_TYPE, row.offset, buffer, row.size);
		EXPECT_EQ(count, (ssize_t)strlen(row.expected)) << "offset " << row.offset;
		// A failed read returns a negative count, which would become a huge length if cast as it
		// is.
		EXPECT_EQ(std::string(buffer, count > 0 ? (size_t)count : 0), row.expected)
		        << "offset " << row.offset;
		EXPECT_EQ(buffer[count > 0 ? count : 0], '#') << "offset " << row.offset;
	}
}

TEST_F(NodeAttributeTest, WritesAtOffsetsKeepTheOtherBytes)
{
	ASSERT_EQ(fNode.WriteAttr("Data", B_RAW_TYPE, 0, "abcdef", 6), 6);
	EXPECT_EQ(fNode.WriteAttr("Data", B_RAW_TYPE, 2, "XY", 2), 2);
	// The value was "abXYef", six bytes long. Writing at 8 leaves a gap at 6 and 7 that is filled
	// with zeros, nine bytes in all.
	EXPECT_EQ(fNode.WriteAttr("Data", B_RAW_TYPE, 8, "Z", 1), 1);
	char buffer[16] = {};
	ASSERT_EQ(fNode.ReadAttr("Data", B_RAW_TYPE, 0, buffer, sizeof(buffer)), 9);
	EXPECT_EQ(std::string(buffer, 9), std::string("abXYef\0\0Z", 9));

	// A gap before the first write of a new attribute reads as zeros.
	EXPECT_EQ(fNode.WriteAttr("Gap", B_UINT8_TYPE, 2, "\x07", 1), 1);
	ASSERT_EQ(fNode.ReadAttr("Gap", B_UINT8_TYPE, 0, buffer, sizeof(buffer)), 3);
	EXPECT_EQ(std::string(buffer, 3), std::string("\0\0\x07", 3));

	// An empty write still creates the attribute, with its type.
	EXPECT_EQ(fNode.WriteAttr("Empty", B_INT32_TYPE, 0, nullptr, 0), 0);
	attr_info info;
	EXPECT_EQ(fNode.GetAttrInfo("Empty", &info), B_OK);
	EXPECT_EQ(info.type, (type_code)B_INT32_TYPE);
	EXPECT_EQ(info.size, 0);
}

TEST_F(NodeAttributeTest, TypeMustMatchUnlessAnyTypeIsAsked)
{
	uint32 value = 0x01020304;
	ASSERT_EQ(fNode.WriteAttr("Position", B_UINT32_TYPE, 0, &value, sizeof(value)), 4);
	uint32 read = 0;
	EXPECT_EQ(fNode.ReadAttr("Position", B_INT32_TYPE, 0, &read, sizeof(read)), B_BAD_TYPE);
	// A read refused for its type must leave the caller's buffer as it was.
	EXPECT_EQ(read, 0u);
	EXPECT_EQ(fNode.ReadAttr("Position", B_ANY_TYPE, 0, &read, sizeof(read)), 4);
	EXPECT_EQ(read, value);

	// Rewriting under another type retypes the attribute.
	EXPECT_EQ(fNode.WriteAttr("Position", B_INT32_TYPE, 0, &value, 2), 2);
	attr_info info;
	EXPECT_EQ(fNode.GetAttrInfo("Position", &info), B_OK);
	EXPECT_EQ(info.type, (type_code)B_INT32_TYPE);
	// Two bytes were written over four: the new type applies to the whole attribute, and the last
	// two bytes stay.
	EXPECT_EQ(info.size, 4);
}

TEST_F(NodeAttributeTest, MissingAndForeignAttributes)
{
	char buffer[4];
	attr_info info;
	EXPECT_EQ(fNode.ReadAttr("Missing", B_RAW_TYPE, 0, buffer, 4), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(fNode.GetAttrInfo("Missing", &info), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(fNode.RemoveAttr("Missing"), B_ENTRY_NOT_FOUND);

	// Another program's attribute too short to hold a type code is not ours to read.
	ASSERT_EQ(setxattr(fPath.c_str(), "user.foreign", "ab", 2, 0), 0);
	// BNode's "foreign" is "user.foreign" on disk. Its two bytes are fewer than the four of a type
	// code, so even B_ANY_TYPE cannot read it.
	EXPECT_EQ(fNode.ReadAttr("foreign", B_ANY_TYPE, 0, buffer, 4), B_BAD_DATA);

	ASSERT_EQ(fNode.WriteAttr("Gone", B_RAW_TYPE, 0, "x", 1), 1);
	EXPECT_EQ(fNode.RemoveAttr("Gone"), B_OK);
	EXPECT_EQ(fNode.ReadAttr("Gone", B_RAW_TYPE, 0, buffer, 4), B_ENTRY_NOT_FOUND);
}

TEST_F(NodeAttributeTest, BadArgumentsAreErrorsAndWriteNothing)
{
	char buffer[4];
	// The limit itself is still a valid length: longestName is accepted further down, and one
	// character more is refused.
	std::string longName(B_ATTR_NAME_LENGTH + 1, 'n');
	std::string longestName(B_ATTR_NAME_LENGTH, 'n');
	const struct
	{
		const char* name;
		ssize_t result;
	} reads[] = {
	        {nullptr, B_BAD_VALUE},
	        {"", B_BAD_VALUE},
	        {longName.c_str(), B_NAME_TOO_LONG},
	};
	// Reading, writing and removing must refuse a bad name with the same status.
	for (const auto& row : reads) {
		EXPECT_EQ(fNode.ReadAttr(row.name, B_RAW_TYPE, 0, buffer, 4), row.result);
		EXPECT_EQ(fNode.WriteAttr(row.name, B_RAW_TYPE, 0, "x", 1), row.result);
		EXPECT_EQ(fNode.RemoveAttr(row.name), row.result);
	}
	EXPECT_EQ(fNode.WriteAttr(longestName.c_str(), B_RAW_TYPE, 0, "x", 1), 1);
	EXPECT_EQ(fNode.ReadAttr("A", B_RAW_TYPE, -1, buffer, 4), B_BAD_VALUE);
	EXPECT_EQ(fNode.WriteAttr("A", B_RAW_TYPE, -1, "x", 1), B_BAD_VALUE);
	EXPECT_EQ(fNode.ReadAttr("A", B_RAW_TYPE, 0, nullptr, 4), B_BAD_VALUE);
	EXPECT_EQ(fNode.WriteAttr("A", B_RAW_TYPE, 0, nullptr, 4), B_BAD_VALUE);
	// One byte at this offset would end just past the largest size.
	EXPECT_EQ(fNode.WriteAttr("A", B_RAW_TYPE, B_ATTR_MAX_SIZE, "x", 1), B_FILE_TOO_LARGE);
	// Cut to 32 bits, this offset would be 0 and look like a plain write at the start. The cast
	// comes before the shift because an int is too narrow for it.
	EXPECT_EQ(fNode.WriteAttr("A", B_RAW_TYPE, (off_t)1 << 40, "x", 1), B_FILE_TOO_LARGE);
	EXPECT_EQ(fNode.GetAttrInfo("A", nullptr), B_BAD_VALUE);
	// Looks beneath BNode, since the refused writes must leave no value under this name.
	EXPECT_EQ(RawValue("user.A").size(), 0u);
}

TEST(NodeTest, UnsetOrMissingNodesFailEveryCall)
{
	ScratchFolder folder;
	BNode unset;
	BNode missing((folder / "missing").c_str());
	BNode empty("");
	const struct
	{
		BNode* node;
		status_t status;
	} cases[] = {
	        {&unset, B_NO_INIT},
	        {&missing, B_ENTRY_NOT_FOUND},
	        {&empty, B_BAD_VALUE},
	};
	// Each call must give the reason the node is not open, so three different causes give three
	// different statuses.
	for (const auto& row : cases) {
		char buffer[4];
		attr_info info;
		struct stat stat;
		EXPECT_EQ(row.node->InitCheck(), row.status);
		EXPECT_EQ(row.node->ReadAttr("A", B_RAW_TYPE, 0, buffer, 4), row.status);
		EXPECT_EQ(row.node->WriteAttr("A", B_RAW_TYPE, 0, "x", 1), row.status);
		EXPECT_EQ(row.node->RemoveAttr("A"), row.status);
		EXPECT_EQ(row.node->GetAttrInfo("A", &info), row.status);
		EXPECT_EQ(row.node->GetStat(&stat), row.status);
	}
	// WriteAttr on the missing node must not have created the file.
	EXPECT_NE(access((folder / "missing").c_str(), F_OK), 0);
}

TEST(NodeTest, OpensFoldersAndFilesFromEntriesAndRefs)
{
	ScratchFolder folder;
	WriteFileText(folder / "file", "1234");
	BEntry entry((folder / "file").c_str());
	entry_ref ref;
	ASSERT_EQ(entry.GetRef(&ref), B_OK);

	BNode byEntry(&entry);
	BNode byRef(&ref);
	// A folder opens as a node, whereas BFile refuses one with B_IS_A_DIRECTORY.
	BNode directory(folder.Path().c_str());
	EXPECT_EQ(byEntry.InitCheck(), B_OK);
	EXPECT_EQ(byRef.InitCheck(), B_OK);
	EXPECT_TRUE(byRef.IsFile());
	EXPECT_TRUE(directory.IsDirectory());
	off_t size = 0;
	EXPECT_EQ(byEntry.GetSize(&size), B_OK);
	// The size is that of the file's contents, "1234".
	EXPECT_EQ(size, 4);
	byEntry.Unset();
	EXPECT_EQ(byEntry.InitCheck(), B_NO_INIT);
	// The casts pick the overload, as nullptr alone would be ambiguous.
	EXPECT_EQ(BNode((const BEntry*)nullptr).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(BNode((const entry_ref*)nullptr).InitCheck(), B_BAD_VALUE);
}

TEST(NodeTest, FileAttributesWorkThroughAWriteOnlyFile)
{
	ScratchFolder folder;
	BFile file((folder / "f").c_str(), B_WRITE_ONLY | B_CREATE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	ssize_t written = file.WriteAttr("Position", B_UINT8_TYPE, 0, "\x05", 1);
	// There is no fixture probe here, so the first write itself finds out whether attributes are
	// supported; any other failure still fails the test.
	if (written == B_UNSUPPORTED)
		GTEST_SKIP() << "no attributes here";
	ASSERT_EQ(written, 1);
	// Reading through a second object, opened by path, shows that the attribute reached the file
	// and is not just held in the BFile.
	BNode node((folder / "f").c_str());
	char value = 0;
	EXPECT_EQ(node.ReadAttr("Position", B_UINT8_TYPE, 0, &value, 1), 1);
	EXPECT_EQ(value, 5);
}

} // namespace
