// BList: growth whatever the block size, insertion and removal at positions, bad indices.
#include <support/List.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Exercises BList with small numbers in place of real objects. Item turns a number into a pointer
// value that is never dereferenced, and Contents turns a whole list back into numbers, so that
// order and count are compared in one step. The numbers used start at 1, which keeps a stored item
// distinct from the null returned for a bad index.
void*
Item(intptr_t value)
{
	return (void*)value;
}

std::vector<intptr_t>
Contents(const BList& list)
{
	std::vector<intptr_t> values;
	for (int32 i = 0; i < list.CountItems(); i++)
		values.push_back((intptr_t)list.ItemAt(i));
	return values;
}

TEST(ListTest, ManyAppendsWithSmallBlockSizeKeepEveryItem)
{
	// Sizes 0 and -5 are no use as a growth step, yet the list must still grow to a million items
	// with them.
	for (int32 blockSize : {1, 20, 0, -5}) {
		SCOPED_TRACE(testing::Message() << "block size " << blockSize);
		BList list(blockSize);
		const int32 count = 1000000;
		for (int32 i = 0; i < count; i++)
			ASSERT_TRUE(list.AddItem(Item(i + 1)));
		ASSERT_EQ(list.CountItems(), count);
		EXPECT_EQ(list.ItemAt(0), Item(1));
		EXPECT_EQ(list.ItemAt(count / 2), Item(count / 2 + 1));
		EXPECT_EQ(list.LastItem(), Item(count));
		EXPECT_EQ(list.Items()[count - 1], Item(count));
	}
}

TEST(ListTest, InsertsAndRemovesAtPositions)
{
	BList list;
	EXPECT_TRUE(list.IsEmpty());
	EXPECT_TRUE(list.AddItem(Item(2)));
	EXPECT_TRUE(list.AddItem(Item(4)));
	// Positions refer to the list as it stands: [2, 4] gains 1 at 0, then 3 at 2 gives [1, 2, 3,
	// 4]. Position 4 then equals the count, so 5 goes at the end.
	EXPECT_TRUE(list.AddItem(Item(1), 0));
	EXPECT_TRUE(list.AddItem(Item(3), 2));
	EXPECT_TRUE(list.AddItem(Item(5), 4));
	EXPECT_EQ(Contents(list), (std::vector<intptr_t>{1, 2, 3, 4, 5}));

	// The argument's type picks the form: a number is a position and returns the item taken out, a
	// pointer is an item and returns whether it was found.
	EXPECT_EQ(list.RemoveItem(1), Item(2));
	EXPECT_TRUE(list.RemoveItem(Item(4)));
	EXPECT_FALSE(list.RemoveItem(Item(4)));
	EXPECT_EQ(Contents(list), (std::vector<intptr_t>{1, 3, 5}));
	EXPECT_EQ(list.IndexOf(Item(5)), 2);
	EXPECT_EQ(list.IndexOf(Item(9)), -1);
	EXPECT_TRUE(list.HasItem(Item(3)));

	list.MakeEmpty();
	EXPECT_TRUE(list.IsEmpty());
	EXPECT_EQ(list.ItemAt(0), nullptr);
	EXPECT_TRUE(list.AddItem(Item(7)));
	EXPECT_EQ(Contents(list), (std::vector<intptr_t>{7}));
}

TEST(ListTest, BadIndicesChangeNothing)
{
	BList list;
	for (intptr_t value : {1, 2, 3})
		list.AddItem(Item(value));
	// With three items, inserting is allowed at 0 to 3 but reading and removing only at 0 to 2, so
	// 4 and 3 are the first bad values above.
	EXPECT_FALSE(list.AddItem(Item(9), -1));
	EXPECT_FALSE(list.AddItem(Item(9), 4));
	EXPECT_EQ(list.RemoveItem(-1), nullptr);
	EXPECT_EQ(list.RemoveItem(3), nullptr);
	EXPECT_FALSE(list.RemoveItems(3, 1));
	EXPECT_FALSE(list.RemoveItems(-1, 1));
	EXPECT_EQ(list.ItemAt(-1), nullptr);
	EXPECT_EQ(list.ItemAt(3), nullptr);
	EXPECT_FALSE(list.AddList(nullptr));
	EXPECT_EQ(Contents(list), (std::vector<intptr_t>{1, 2, 3}));
	EXPECT_EQ(BList().FirstItem(), nullptr);
	EXPECT_EQ(BList().LastItem(), nullptr);
}

TEST(ListTest, RemoveItemsClipsTheCount)
{
	BList list;
	for (intptr_t value : {1, 2, 3, 4, 5})
		list.AddItem(Item(value));
	EXPECT_TRUE(list.RemoveItems(1, 2));
	EXPECT_EQ(Contents(list), (std::vector<intptr_t>{1, 4, 5}));
	// Only two items follow index 1, so the count of 100 is cut to 2. A count of 0 at a valid
	// index succeeds and removes nothing.
	EXPECT_TRUE(list.RemoveItems(1, 100));
	EXPECT_EQ(Contents(list), (std::vector<intptr_t>{1}));
	EXPECT_TRUE(list.RemoveItems(0, 0));
	EXPECT_EQ(Contents(list), (std::vector<intptr_t>{1}));
}

TEST(ListTest, AddsListsIncludingItself)
{
	const struct
	{
		int32 index;
		std::vector<intptr_t> expected;
	} cases[] = {
	        {0, {1, 2, 3, 1, 2, 3}},
	        {1, {1, 1, 2, 3, 2, 3}},
	        {3, {1, 2, 3, 1, 2, 3}},
	};
	for (const auto& row : cases) {
		SCOPED_TRACE(testing::Message() << "at " << row.index);
		BList list;
		for (intptr_t value : {1, 2, 3})
			list.AddItem(Item(value));
		// Source and target are the same list, so the inserted items must be the three from before
		// the call: at index 1 that is 1, then 1, 2, 3, then 2, 3.
		EXPECT_TRUE(list.AddList(&list, row.index));
		EXPECT_EQ(Contents(list), row.expected);
	}

	BList target;
	target.AddItem(Item(1));
	BList other;
	other.AddItem(Item(8));
	other.AddItem(Item(9));
	EXPECT_TRUE(target.AddList(&other, 0));
	EXPECT_TRUE(target.AddList(&other));
	EXPECT_EQ(Contents(target), (std::vector<intptr_t>{8, 9, 1, 8, 9}));
	// Index 5 equals the count and so appends, making 7 items; 8 is then one past the last allowed
	// position.
	EXPECT_TRUE(target.AddList(&other, 5));
	EXPECT_FALSE(target.AddList(&other, 8));
	EXPECT_EQ(target.CountItems(), 7);
}

TEST(ListTest, CopiesAreIndependent)
{
	BList list;
	list.AddItem(Item(1));
	BList copy(list);
	copy.AddItem(Item(2));
	list = copy;
	// The cast makes this a removal by position, as a literal 0 is also a valid null pointer.
	copy.RemoveItem((int32)0);
	EXPECT_EQ(Contents(list), (std::vector<intptr_t>{1, 2}));
	EXPECT_EQ(Contents(copy), (std::vector<intptr_t>{2}));
	list = list;
	EXPECT_EQ(Contents(list), (std::vector<intptr_t>{1, 2}));
}

} // namespace
