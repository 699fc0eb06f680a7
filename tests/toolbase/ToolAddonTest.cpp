// The tool base's shortcut and position, stored as real extended attributes of a file.
#include "ToolAddon.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <string>

namespace {

// Checks how ToolAddOn keeps its shortcut key and position in a file's extended attributes. The
// tests go round the class on one side: they plant raw bytes and read them through the getters, or
// call the setters and inspect the raw bytes. StoredAttribute() builds the expected layout for
// both directions. The setters can print to standard output, so calls to them are wrapped in a
// capture, which also lets the tests check the message.
const char DEFAULT_KEY = 'D';

// The smallest class that can be built from the base: the overrides are fixed or empty, as the
// tests use only the inherited getters and setters.
class TestTool : public ToolAddOn
{
public:
	explicit TestTool(const char* path) : ToolAddOn(nullptr, path, DEFAULT_KEY) {}

	BString GetMenuTitle() override { return BString("Test tool"); }
	void MenuClicked() override {}
	BString GetTitle() override { return BString("Test tool"); }
	void StartConfig(BView*) override {}
};

// An attribute as the kit keeps it: the type code, most significant byte first, then the data.
std::string
StoredAttribute(type_code type, const std::string& data)
{
	std::string value;
	// Shifting from the top byte down makes the result independent of the machine's byte order:
	// 'CSTR' is stored as 43 53 54 52.
	for (int shift = 24; shift >= 0; shift -= 8)
		value += char((type >> shift) & 0xff);
	return value + data;
}

// Linux keeps ordinary programs' attributes under the "user." prefix. With flags of 0 the call
// creates the attribute or replaces it.
bool
SetRawAttribute(const std::string& path, const char* name, const std::string& value)
{
	return setxattr(path.c_str(), (std::string("user.") + name).c_str(), value.data(), value.size(),
	                0) == 0;
}

bool
GetRawAttribute(const std::string& path, const char* name, std::string& value)
{
	std::string attribute = std::string("user.") + name;
	// The first call, without a buffer, only asks for the size; the second must then deliver
	// exactly that many bytes.
	ssize_t size = getxattr(path.c_str(), attribute.c_str(), nullptr, 0);
	if (size < 0)
		return false;
	value.assign(size_t(size), '\0');
	return getxattr(path.c_str(), attribute.c_str(), value.data(), value.size()) == size;
}

std::string
Printable(const std::string& bytes)
{
	std::string text;
	char hex[8];
	// As unsigned char, byte 0xff prints as "ff"; a signed one would be widened to "ffffffff".
	for (unsigned char byte : bytes) {
		snprintf(hex, sizeof(hex), "%02x ", byte);
		text += hex;
	}
	return text;
}

// GoogleTest builds a new fixture for each test, so no test sees attributes left by another.
// Within a test, the table rows share the one file.
class ToolAddonTest : public testing::Test
{
protected:
	void SetUp() override
	{
		fPath = fFolder / "Tool";
		ASSERT_TRUE(WriteFileText(fPath, "image", 0755));
	}

	// Stores the attribute as the kit keeps it, or removes it when it is not to be stored.
	bool PutAttribute(const char* name, type_code type, bool stored, const std::string& data)
	{
		// Clears what the previous row left, so a row with nothing stored really has no attribute.
		// The removal may fail because there is none, which is fine.
		removexattr(fPath.c_str(), (std::string("user.") + name).c_str());
		return !stored || SetRawAttribute(fPath, name, StoredAttribute(type, data));
	}

	ScratchFolder fFolder;
	std::string fPath;
};

// An attribute holding only its type code counts as empty and gives the default, while a stored
// zero byte is a key of its own. Text with zeros inside needs an explicit length, since a string
// built from a bare literal stops at the first zero.
TEST_F(ToolAddonTest, ShortcutReadsTheFirstStoredByteOrTheDefault)
{
	struct Case
	{
		const char* name;
		bool stored;
		std::string data;
		char expected;
	} cases[] = {
	        {"no attribute", false, "", DEFAULT_KEY},
	        {"empty attribute", true, "", DEFAULT_KEY},
	        {"one byte", true, "y", 'y'},
	        {"as written, key and two zeros", true, std::string("k\0\0", 3), 'k'},
	        {"longer text", true, "abcdef", 'a'},
	        {"byte 0x80", true, "\x80", '\x80'},
	        {"byte 0xff", true, "\xff\0\0", '\xff'},
	        {"zero byte", true, std::string("\0", 1), '\0'},
	};
	for (const Case& row : cases) {
		ASSERT_TRUE(PutAttribute("Shortcut", B_STRING_TYPE, row.stored, row.data)) << row.name;
		TestTool tool(fPath.c_str());
		EXPECT_EQ(tool.GetShortCutKey(), row.expected) << row.name;
	}
}

// Fewer than four data bytes give the default 255, and bytes after the fourth are ignored: 07 00
// 00 00 09 reads as 7. The expected 0x04030201 for 01 02 03 04 holds on a little-endian machine.
TEST_F(ToolAddonTest, PositionReadsFourBytesInMachineOrderOrTheDefault)
{
	struct Case
	{
		const char* name;
		bool stored;
		std::string data;
		uint32 expected;
	} cases[] = {
	        {"no attribute", false, "", 255},
	        {"empty attribute", true, "", 255},
	        {"three bytes", true, std::string("\x01\x02\x03", 3), 255},
	        {"zero", true, std::string(4, '\0'), 0},
	        {"little-endian bytes", true, "\x01\x02\x03\x04", 0x04030201},
	        {"largest", true, "\xff\xff\xff\xff", 0xffffffff},
	        {"longer than four bytes", true, std::string("\x07\0\0\0\x09", 5), 7},
	};
	for (const Case& row : cases) {
		ASSERT_TRUE(PutAttribute("Position", B_UINT32_TYPE, row.stored, row.data)) << row.name;
		TestTool tool(fPath.c_str());
		EXPECT_EQ(tool.GetPosition(), row.expected) << row.name;
	}
}

// For 'x' the whole attribute is 43 53 54 52 78 00 00: the type code, the key and two zeros. The
// keys 0x80 and 0xff check that bytes outside ASCII come back unchanged.
TEST_F(ToolAddonTest, SetShortCutKeyStoresThreeBytesAsAString)
{
	for (char key : {'x', '\x80', '\xff'}) {
		TestTool tool(fPath.c_str());
		testing::internal::CaptureStdout();
		bool stored = tool.SetShortCutKey(key);
		std::string printed = testing::internal::GetCapturedStdout();

		EXPECT_TRUE(stored) << "key " << int(key);
		EXPECT_EQ(printed, "No errors occured writing the Attribute\n");
		std::string raw;
		ASSERT_TRUE(GetRawAttribute(fPath, "Shortcut", raw));
		// Writing the code out as 'CSTR' pins the stored bytes themselves, not merely agreement
		// with the kit's constant.
		std::string expected = StoredAttribute('CSTR', std::string({key, '\0', '\0'}));
		EXPECT_EQ(raw, expected) << "came " << Printable(raw) << ", expected "
		                         << Printable(expected);
		EXPECT_EQ(tool.GetShortCutKey(), key);
	}
}

// For 0xdeadbeef the file holds 55 4c 4e 47 ef be ad de: the type code has its highest byte first,
// but the number is in little-endian order.
TEST_F(ToolAddonTest, SetPositionStoresFourBytesInMachineOrder)
{
	struct Case
	{
		uint32 position;
		std::string bytes;
	} cases[] = {
	        {0, std::string(4, '\0')},
	        {255, std::string("\xff\0\0\0", 4)},
	        {0xdeadbeef, "\xef\xbe\xad\xde"},
	};
	for (const Case& row : cases) {
		TestTool tool(fPath.c_str());
		testing::internal::CaptureStdout();
		tool.SetPosition(row.position);
		// Unlike the shortcut's setter, this one is expected to print nothing when it succeeds.
		EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << row.position;

		std::string raw;
		ASSERT_TRUE(GetRawAttribute(fPath, "Position", raw)) << row.position;
		std::string expected = StoredAttribute('ULNG', row.bytes);
		EXPECT_EQ(raw, expected) << row.position << ": came " << Printable(raw) << ", expected "
		                         << Printable(expected);
		EXPECT_EQ(tool.GetPosition(), row.position);
	}
}

TEST_F(ToolAddonTest, WithoutAFileGettersGiveDefaultsAndSettersFail)
{
	struct Case
	{
		const char* name;
		const char* path;
	} cases[] = {
	        {"null path", nullptr},
	        {"empty path", ""},
	        {"missing file", "/nonexistent-folder-of-the-tool-tests/Tool"},
	};
	for (const Case& row : cases) {
		TestTool tool(row.path);
		testing::internal::CaptureStdout();
		bool stored = tool.SetShortCutKey('x');
		// SetPosition() returns nothing to check here. The exact text expected below shows that it
		// stays silent on failure too, as the single message belongs to SetShortCutKey().
		tool.SetPosition(0);
		std::string printed = testing::internal::GetCapturedStdout();

		EXPECT_FALSE(stored) << row.name;
		EXPECT_EQ(printed, "An error occured writing the Attribute\n") << row.name;
		EXPECT_EQ(tool.GetShortCutKey(), DEFAULT_KEY) << row.name;
		EXPECT_EQ(tool.GetPosition(), 255u) << row.name;
	}
}

// Both objects are built before anything is written, so a value read once at construction would
// show up as a stale default.
TEST_F(ToolAddonTest, TwoToolsOnOnePathSeeEachOthersWrites)
{
	TestTool first(fPath.c_str());
	TestTool second(fPath.c_str());
	EXPECT_EQ(second.GetShortCutKey(), DEFAULT_KEY);

	// Captured only to keep the setter's message out of the test's output; the text is thrown
	// away.
	testing::internal::CaptureStdout();
	ASSERT_TRUE(first.SetShortCutKey('q'));
	second.SetPosition(0);
	testing::internal::GetCapturedStdout();

	EXPECT_EQ(second.GetShortCutKey(), 'q');
	EXPECT_EQ(first.GetPosition(), 0u);

	// A value written by other means is seen by the next read: nothing is cached.
	ASSERT_TRUE(SetRawAttribute(fPath, "Shortcut", StoredAttribute(B_STRING_TYPE, "z")));
	EXPECT_EQ(first.GetShortCutKey(), 'z');
	EXPECT_EQ(second.GetShortCutKey(), 'z');
}

} // namespace
