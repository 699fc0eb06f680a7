// BMessage fields: typed adds and finds, one type per name, errors, replace and remove.
#include <app/Message.h>
#include <support/Flattenable.h>
#include <support/String.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// A small flattenable with a type code of its own.
class Tag : public BFlattenable
{
public:
	// The default makes an empty object, which the tests use as the output of FindFlat().
	explicit Tag(const char* text = "") : fText(text) {}

	bool IsFixedSize() const override { return false; }
	type_code TypeCode() const override { return 'TAGG'; }
	// The bare text length, without a terminating zero; 0 for an empty text.
	ssize_t FlattenedSize() const override { return ssize_t(fText.size()); }
	status_t Flatten(void* buffer, ssize_t size) const override
	{
		// A larger buffer is accepted, but no more than the text's own bytes are written.
		if (size < ssize_t(fText.size()))
			return B_BAD_VALUE;
		memcpy(buffer, fText.data(), fText.size());
		return B_OK;
	}
	status_t Unflatten(type_code code, const void* buffer, ssize_t size) override
	{
		// Checked before anything is assigned, so a refused call leaves the old text in place.
		if (code != TypeCode())
			return B_BAD_TYPE;
		// The length comes from size alone, since Flatten() writes no terminating zero.
		fText.assign(static_cast<const char*>(buffer), size_t(size));
		return B_OK;
	}

	std::string fText;
};

// One row per kind of field. The same row serves alone in one test and paired with the others in
// the next, so both functions take the message and the field name from the caller.
struct TypedCase
{
	const char* label;
	type_code type;
	ssize_t itemSize; // -1: variable
	// Returns the status instead of checking it, because the test with two types expects some adds
	// to fail.
	std::function<status_t(BMessage&, const char*)> add;
	std::function<bool(const BMessage&, const char*)> findsValue;
};

const TypedCase TYPED_CASES[] = {
        {"bool", B_BOOL_TYPE, 1, [](BMessage& m, const char* n) { return m.AddBool(n, true); },
         [](const BMessage& m, const char* n) {
	         // Starts at the opposite of the expected value, so a find that returns B_OK without
	         // writing is noticed. The numeric rows start at 0 for the same reason.
	         bool v = false;
	         return m.FindBool(n, &v) == B_OK && v;
         }},
        {"int8", B_INT8_TYPE, 1, [](BMessage& m, const char* n) { return m.AddInt8(n, -7); },
         [](const BMessage& m, const char* n) {
	         int8 v = 0;
	         return m.FindInt8(n, &v) == B_OK && v == -7;
         }},
        {"int16", B_INT16_TYPE, 2, [](BMessage& m, const char* n) { return m.AddInt16(n, -30000); },
         [](const BMessage& m, const char* n) {
	         int16 v = 0;
	         return m.FindInt16(n, &v) == B_OK && v == -30000;
         }},
        {"int32", B_INT32_TYPE, 4,
         [](BMessage& m, const char* n) { return m.AddInt32(n, INT32_MIN); },
         [](const BMessage& m, const char* n) {
	         int32 v = 0;
	         return m.FindInt32(n, &v) == B_OK && v == INT32_MIN;
         }},
        {"uint32", B_UINT32_TYPE, 4,
         [](BMessage& m, const char* n) { return m.AddUInt32(n, 0xdeadbeef); },
         [](const BMessage& m, const char* n) {
	         uint32 v = 0;
	         return m.FindUInt32(n, &v) == B_OK && v == 0xdeadbeef;
         }},
        {"int64", B_INT64_TYPE, 8,
         [](BMessage& m, const char* n) { return m.AddInt64(n, INT64_MAX); },
         [](const BMessage& m, const char* n) {
	         // Needs all eight bytes: cut down to 32 bits, INT64_MAX would come back as -1.
	         int64 v = 0;
	         return m.FindInt64(n, &v) == B_OK && v == INT64_MAX;
         }},
        {"float", B_FLOAT_TYPE, 4, [](BMessage& m, const char* n) { return m.AddFloat(n, 1.5f); },
         [](const BMessage& m, const char* n) {
	         float v = 0;
	         return m.FindFloat(n, &v) == B_OK && v == 1.5f;
         }},
        {"double", B_DOUBLE_TYPE, 8,
         [](BMessage& m, const char* n) { return m.AddDouble(n, -2.25e100); },
         [](const BMessage& m, const char* n) {
	         // Far beyond the range of a float, so a value narrowed on the way would return as
	         // infinity.
	         double v = 0;
	         return m.FindDouble(n, &v) == B_OK && v == -2.25e100;
         }},
        {"string", B_STRING_TYPE, -1,
         [](BMessage& m, const char* n) { return m.AddString(n, "h\xc3\xa9llo w\"orld"); },
         [](const BMessage& m, const char* n) {
	         const char* v = nullptr;
	         BString s;
	         // Both forms of the find are tried, the pointer and the BString. The text has a
	         // two-byte UTF-8 character and a quote, which must come back unchanged.
	         return m.FindString(n, &v) == B_OK && strcmp(v, "h\xc3\xa9llo w\"orld") == 0 &&
	                m.FindString(n, &s) == B_OK && s == "h\xc3\xa9llo w\"orld";
         }},
        {"empty string", B_STRING_TYPE, -1,
         [](BMessage& m, const char* n) { return m.AddString(n, BString()); },
         [](const BMessage& m, const char* n) {
	         const char* v = nullptr;
	         // An empty string is still a value: the find succeeds and gives a pointer to the
	         // terminating zero, not null.
	         return m.FindString(n, &v) == B_OK && v[0] == '\0';
         }},
        {"point", B_POINT_TYPE, 8,
         [](BMessage& m, const char* n) { return m.AddPoint(n, BPoint(3.5f, -4)); },
         [](const BMessage& m, const char* n) {
	         BPoint v;
	         // The item size of 8 is two floats of four bytes; a rect has four of them, hence 16.
	         return m.FindPoint(n, &v) == B_OK && v == BPoint(3.5f, -4);
         }},
        {"rect", B_RECT_TYPE, 16,
         [](BMessage& m, const char* n) { return m.AddRect(n, BRect(1, 2, 30, 40)); },
         [](const BMessage& m, const char* n) {
	         BRect v;
	         return m.FindRect(n, &v) == B_OK && v == BRect(1, 2, 30, 40);
         }},
        {"color", B_RGB_COLOR_TYPE, 4,
         [](BMessage& m, const char* n) { return m.AddColor(n, make_color(16, 171, 205, 0)); },
         [](const BMessage& m, const char* n) {
	         rgb_color v = {};
	         // Alpha is 0 and not the usual opaque 255, so a find that forced full opacity would
	         // fail.
	         return m.FindColor(n, &v) == B_OK && v == make_color(16, 171, 205, 0);
         }},
        {"pointer", B_POINTER_TYPE, 8,
         [](BMessage& m, const char* n) { return m.AddPointer(n, &TYPED_CASES); },
         [](const BMessage& m, const char* n) {
	         void* v = nullptr;
	         return m.FindPointer(n, &v) == B_OK && v == &TYPED_CASES;
         }},
        {"message", B_MESSAGE_TYPE, -1,
         [](BMessage& m, const char* n) {
	         // Two levels deep, to test nesting inside nesting. Both messages are locals that end
	         // with this function, so the field must hold its own copy.
	         BMessage inner('INNR');
	         inner.AddInt32("depth", 1);
	         BMessage innermost('DEEP');
	         innermost.AddString("leaf", "bottom");
	         // Has to come before the inner message is added to the outer one; the copy made there
	         // would otherwise lack the child.
	         inner.AddMessage("child", &innermost);
	         return m.AddMessage(n, &inner);
         },
         [](const BMessage& m, const char* n) {
	         BMessage inner, innermost;
	         int32 depth = 0;
	         const char* leaf = nullptr;
	         // The chain stops at the first failure, so strcmp() is reached only after
	         // FindString() has set the pointer.
	         return m.FindMessage(n, &inner) == B_OK && inner.what == 'INNR' &&
	                inner.FindInt32("depth", &depth) == B_OK && depth == 1 &&
	                inner.FindMessage("child", &innermost) == B_OK && innermost.what == 'DEEP' &&
	                innermost.FindString("leaf", &leaf) == B_OK && strcmp(leaf, "bottom") == 0;
         }},
        {"flat", 'TAGG', -1,
         [](BMessage& m, const char* n) {
	         // A local object: the field keeps its flattened bytes, not a reference to it.
	         Tag tag("tagged");
	         return m.AddFlat(n, &tag);
         },
         [](const BMessage& m, const char* n) {
	         Tag tag;
	         return m.FindFlat(n, &tag) == B_OK && tag.fText == "tagged";
         }},
        {"raw data", B_RAW_TYPE, -1,
         [](BMessage& m, const char* n) {
	         // Starts with a zero byte, so the length has to come from the given size; handled as
	         // a string, the item would be empty.
	         return m.AddData(n, B_RAW_TYPE, "\0\1\2\3\4", 5, false);
         },
         [](const BMessage& m, const char* n) {
	         const void* data;
	         ssize_t size;
	         // The size is compared first, so memcmp() does not read past a shorter item, and
	         // neither variable is read unless the find succeeded.
	         return m.FindData(n, B_RAW_TYPE, &data, &size) == B_OK && size == 5 &&
	                memcmp(data, "\0\1\2\3\4", 5) == 0;
         }},
};

} // namespace

TEST(MessageFields, EachTypeIsFoundWithItsTypeAndSize)
{
	for (const TypedCase& row : TYPED_CASES) {
		BMessage message('TEST');
		ASSERT_EQ(row.add(message, "field"), B_OK) << row.label;
		EXPECT_TRUE(row.findsValue(message, "field")) << row.label;

		type_code type = 0;
		int32 count = 0;
		bool fixedSize = false;
		ASSERT_EQ(message.GetInfo("field", &type, &count, &fixedSize), B_OK) << row.label;
		EXPECT_EQ(type, row.type) << row.label;
		EXPECT_EQ(count, 1) << row.label;
		// Fixed size is expected just where the row names a size: 16 for "rect" gives true, -1 for
		// "string" gives false.
		EXPECT_EQ(fixedSize, row.itemSize >= 0) << row.label;

		const void* data = nullptr;
		ssize_t size = -1;
		// B_ANY_TYPE asks for the raw item whatever its type, so one call serves all rows.
		ASSERT_EQ(message.FindData("field", B_ANY_TYPE, &data, &size), B_OK) << row.label;
		if (row.itemSize >= 0) {
			EXPECT_EQ(size, row.itemSize) << row.label;
		}
	}
}

TEST(MessageFields, ASecondTypeUnderANameIsRefusedAndChangesNothing)
{
	for (const TypedCase& first : TYPED_CASES) {
		for (const TypedCase& second : TYPED_CASES) {
			// Compares types, not rows: "string" and "empty string" share one type, and a second
			// add would be allowed there.
			if (first.type == second.type)
				continue;
			BMessage message;
			ASSERT_EQ(first.add(message, "shared"), B_OK);
			// The type code decides, not the size: a uint32 is refused under an int32 name
			// although both take four bytes.
			EXPECT_EQ(second.add(message, "shared"), B_BAD_TYPE)
			        << second.label << " added under a " << first.label << " field";
			type_code type;
			int32 count;
			ASSERT_EQ(message.GetInfo("shared", &type, &count), B_OK);
			EXPECT_EQ(type, first.type) << first.label << " then " << second.label;
			EXPECT_EQ(count, 1) << first.label << " then " << second.label;
			// The first value must still be readable, so a refused add has neither replaced nor
			// damaged it.
			EXPECT_TRUE(first.findsValue(message, "shared"))
			        << first.label << " then " << second.label;
		}
	}
}

TEST(MessageFields, FindErrorsTellMissingNameWrongTypeAndBadIndex)
{
	BMessage message;
	message.AddInt32("count", 1);
	message.AddInt32("count", 2);
	// A mark that no item holds, to show later that the failed finds did not write to it.
	int32 value = 99;
	float wrong;

	// The calls run while the array is being filled, from top to bottom, and the loop below only
	// compares the stored results. All of them see the field with its two items, because the
	// failing replaces and removes must change nothing.
	struct Row
	{
		const char* label;
		status_t result;
		status_t expected;
	} rows[] = {
	        {"missing name", message.FindInt32("nothing", &value), B_NAME_NOT_FOUND},
	        {"wrong type", message.FindFloat("count", &wrong), B_BAD_TYPE},
	        {"index past the end", message.FindInt32("count", 2, &value), B_BAD_INDEX},
	        {"negative index", message.FindInt32("count", -1, &value), B_BAD_INDEX},
	        {"null name", message.FindInt32(nullptr, &value), B_BAD_VALUE},
	        {"null output", message.FindInt32("count", (int32*)nullptr), B_BAD_VALUE},
	        {"replace missing", message.ReplaceInt32("nothing", 0, 5), B_NAME_NOT_FOUND},
	        {"replace wrong type", message.ReplaceFloat("count", 0, 5), B_BAD_TYPE},
	        {"replace bad index", message.ReplaceInt32("count", 2, 5), B_BAD_INDEX},
	        {"remove bad index", message.RemoveData("count", 5), B_BAD_INDEX},
	        {"remove missing", message.RemoveName("nothing"), B_NAME_NOT_FOUND},
	};
	for (const Row& row : rows)
		EXPECT_EQ(row.result, row.expected) << row.label;
	EXPECT_EQ(value, 99) << "a failed find leaves its output alone";
	// Index 1 still exists and index 2 does not, so the refused calls have kept exactly two items.
	EXPECT_TRUE(message.HasInt32("count", 1));
	EXPECT_FALSE(message.HasInt32("count", 2));
	EXPECT_FALSE(message.HasFloat("count"));
}

TEST(MessageFields, ReplaceChangesOneItemAndKeepsTheCount)
{
	BMessage message;
	for (int32 index = 0; index < 3; index++)
		message.AddInt32("values", index * 10);
	ASSERT_EQ(message.ReplaceInt32("values", 0, 99), B_OK);
	// With the call before, this changes the first and the last of 0, 10 and 20. The 10 between
	// them must stay, which shows that neither neighbours nor positions are disturbed.
	ASSERT_EQ(message.ReplaceInt32("values", 2, 77), B_OK);
	const int32 expected[] = {99, 10, 77};
	int32 count;
	type_code type;
	ASSERT_EQ(message.GetInfo("values", &type, &count), B_OK);
	ASSERT_EQ(count, 3);
	for (int32 index = 0; index < 3; index++) {
		int32 value;
		ASSERT_EQ(message.FindInt32("values", index, &value), B_OK);
		EXPECT_EQ(value, expected[index]) << "item " << index;
	}
}

TEST(MessageFields, FixedSizeFieldsTakeOnlyTheirSize)
{
	BMessage message;
	uint32 four = 0x01020304;
	uint16 two = 0x0506;
	// The first add with the last argument true fixes the item size for this name, here at 4
	// bytes. The two-byte item is then refused, by the add and by the replace.
	ASSERT_EQ(message.AddData("colour", B_RGB_COLOR_TYPE, &four, 4, true), B_OK);
	EXPECT_EQ(message.AddData("colour", B_RGB_COLOR_TYPE, &two, 2, true), B_BAD_VALUE);
	EXPECT_EQ(message.ReplaceData("colour", B_RGB_COLOR_TYPE, 0, &two, 2), B_BAD_VALUE);
	// A fixed size of 0 is refused even for the first item of a new name.
	EXPECT_EQ(message.AddData("empty", B_RAW_TYPE, &four, 0, true), B_BAD_VALUE);

	// Variable fields hold items of any size, an empty one too.
	ASSERT_EQ(message.AddData("blob", B_RAW_TYPE, &four, 4, false), B_OK);
	ASSERT_EQ(message.AddData("blob", B_RAW_TYPE, &two, 0, false), B_OK);
	ASSERT_EQ(message.AddData("blob", B_RAW_TYPE, &two, 2, false), B_OK);
	// The middle item has size 0 and still keeps its index, so the two-byte item is found at 2 and
	// not at 1.
	const ssize_t sizes[] = {4, 0, 2};
	for (int32 index = 0; index < 3; index++) {
		const void* data;
		ssize_t size;
		ASSERT_EQ(message.FindData("blob", B_RAW_TYPE, index, &data, &size), B_OK);
		EXPECT_EQ(size, sizes[index]) << "item " << index;
	}
}

TEST(MessageFields, RawDataUnderATypedCodeIsNotMisreadAsThatType)
{
	BMessage message;
	// A colour item shorter than four bytes, and a string without its terminating zero.
	message.AddData("short colour", B_RGB_COLOR_TYPE, "\1\2", 2, true);
	// AddData() takes these bytes as they are, under whatever type code is given. It is the typed
	// finds below that must notice that they do not form a value of the type.
	message.AddData("unterminated", B_STRING_TYPE, "abc", 3, false);
	rgb_color colour;
	const char* text;
	// Only two bytes are stored where a colour needs four, so a find that trusted the type code
	// would read past the item.
	EXPECT_EQ(message.FindColor("short colour", &colour), B_BAD_DATA);
	EXPECT_EQ(message.FindString("unterminated", &text), B_BAD_DATA);
	// A message field must hold a whole flattened message.
	EXPECT_EQ(message.AddData("fake", B_MESSAGE_TYPE, "not a message", 13, false), B_BAD_VALUE);
	// The refused add must not leave an empty field behind under the name.
	EXPECT_FALSE(message.HasMessage("fake"));
}

TEST(MessageFields, HasFlatTestsTheObjectsTypeCode)
{
	BMessage message;
	Tag tag("one");
	ASSERT_EQ(message.AddFlat("tag", &tag, 1), B_OK);
	// The object only supplies its type code; its text plays no part in the answer.
	EXPECT_TRUE(message.HasFlat("tag", &tag));
	Tag other("two");
	ASSERT_EQ(message.ReplaceFlat("tag", 0, &other), B_OK);
	Tag found;
	ASSERT_EQ(message.FindFlat("tag", &found), B_OK);
	EXPECT_EQ(found.fText, "two");

	message.AddInt32("number", 5);
	// The name exists, but as an int32, so the type code does not match and the answer is false.
	EXPECT_FALSE(message.HasFlat("number", &tag));
	EXPECT_EQ(message.FindFlat("number", &found), B_BAD_TYPE);
}

TEST(MessageFields, NamesAreListedInOrderAndRemovedCleanly)
{
	BMessage message;
	message.AddInt32("a", 1);
	message.AddString("b", "x");
	message.AddInt32("c", 3);
	message.AddInt32("c", 4);
	// Counts names, not items: "c" holds two values and counts once, which gives 3 names in all
	// and 2 of type int32.
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 3);
	EXPECT_EQ(message.CountNames(B_INT32_TYPE), 2);

	const char* expectedInt32[] = {"a", "c"};
	for (int32 index = 0; index < 2; index++) {
		const char* name = nullptr;
		type_code type;
		int32 count;
		// The index runs over the fields of the asked type only: "b" is a string and is passed
		// over, so "c" has index 1.
		ASSERT_EQ(message.GetInfo(B_INT32_TYPE, index, &name, &type, &count), B_OK);
		EXPECT_STREQ(name, expectedInt32[index]);
	}
	const char* name;
	type_code type;
	// Two different errors: int32 fields exist but there is no third, whereas no field of type
	// float exists at all.
	EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 2, &name, &type), B_BAD_INDEX);
	EXPECT_EQ(message.GetInfo(B_FLOAT_TYPE, 0, &name, &type), B_BAD_TYPE);

	// Removing the last item of a field removes the field.
	ASSERT_EQ(message.RemoveData("c", 0), B_OK);
	// Index 0 again: after the first removal the remaining item, 4, has moved from index 1 to 0.
	ASSERT_EQ(message.RemoveData("c", 0), B_OK);
	EXPECT_FALSE(message.HasInt32("c"));
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 2);
	// Once gone, the name takes another type.
	EXPECT_EQ(message.AddFloat("c", 1.0f), B_OK);

	message.MakeEmpty();
	EXPECT_TRUE(message.IsEmpty());
}

TEST(MessageFields, CopiesAreDeep)
{
	BMessage original('ORIG');
	original.AddString("name", "first");
	BMessage nested('NEST');
	nested.AddInt32("n", 1);
	original.AddMessage("nested", &nested);

	// Copy constructor and assignment are both tried, and both before the original is changed, so
	// sharing any data with it would show below.
	BMessage copy(original);
	BMessage assigned;
	assigned = original;
	original.ReplaceString("name", "changed");
	// Takes the nested message from the original only; the copies must still have theirs.
	original.RemoveName("nested");

	for (const BMessage* message : {&copy, &assigned}) {
		const char* name;
		EXPECT_EQ(message->what, uint32('ORIG'));
		// Must still be "first": the replace in the original has to leave the string in both
		// copies alone.
		ASSERT_EQ(message->FindString("name", &name), B_OK);
		EXPECT_STREQ(name, "first");
		EXPECT_TRUE(message->HasMessage("nested"));
	}
}
