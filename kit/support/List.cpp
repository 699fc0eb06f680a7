// BList: pointer array with geometric growth.
#include <support/List.h>

#include <cstdlib>
#include <cstring>

// Keeps pointers in one contiguous realloc'd array, of which the first fCount slots are in use and
// fCapacity are allocated. Insertions check their index, call _Reserve for room, then shift the
// tail up with memmove; removals all end in RemoveItems, which shifts the tail down and keeps the
// storage. Only MakeEmpty and the destructor free the array, and the items themselves are never
// freed.
BList::BList(int32 blockSize) : fBlockSize(blockSize > 0 ? blockSize : 1)
{
}

BList::BList(const BList& other) : fBlockSize(other.fBlockSize)
{
	AddList(&other);
}

BList::~BList()
{
	free(fItems);
}

BList&
BList::operator=(const BList& other)
{
	if (this != &other) {
		// Emptying first would lose the items on self-assignment, hence the test above. The block
		// size stays the target's own.
		MakeEmpty();
		AddList(&other);
	}
	return *this;
}

// Grows to at least `count` slots, doubling so that a run of appends costs amortised
// constant time whatever the block size.
bool
BList::_Reserve(int32 count)
{
	if (count <= fCapacity)
		return true;
	// The doubling runs in 64 bits so that it cannot overflow before the cap below. With a block
	// size of 20, a first request for 50 slots goes 20, 40, 80.
	int64 capacity = fCapacity > 0 ? fCapacity : fBlockSize;
	while (capacity < count)
		capacity *= 2;
	if (capacity > INT32_MAX)
		capacity = INT32_MAX;
	void** items = (void**)realloc(fItems, (size_t)capacity * sizeof(void*));
	// A failed realloc leaves the old block valid, so fItems is replaced only after success and
	// the list stays intact.
	if (items == nullptr)
		return false;
	fItems = items;
	fCapacity = (int32)capacity;
	return true;
}

bool
BList::AddItem(void* item)
{
	return AddItem(item, fCount);
}

bool
BList::AddItem(void* item, int32 index)
{
	if (index < 0 || index > fCount || fCount == INT32_MAX || !_Reserve(fCount + 1))
		return false;
	memmove(fItems + index + 1, fItems + index, (size_t)(fCount - index) * sizeof(void*));
	fItems[index] = item;
	fCount++;
	return true;
}

bool
BList::AddList(const BList* list)
{
	return list != nullptr && AddList(list, fCount);
}

bool
BList::AddList(const BList* list, int32 index)
{
	if (list == nullptr || index < 0 || index > fCount)
		return false;
	int32 added = list->fCount;
	if (added == 0)
		return true;
	// Written as a subtraction because fCount + added could itself overflow.
	if (added > INT32_MAX - fCount || !_Reserve(fCount + added))
		return false;
	// Adding a list to itself: its items are read before they move, via memmove below.
	memmove(fItems + index + added, fItems + index, (size_t)(fCount - index) * sizeof(void*));
	if (list == this) {
		// The original items now sit before `index` and after `index + added`.
		memcpy(fItems + index, fItems, (size_t)index * sizeof(void*));
		// For a, b, c added to itself at index 1, the memmove leaves b, c in slots 4 and 5. The
		// first copy puts a in slot 1 and this one puts b, c in slots 2 and 3, giving a, a, b, c,
		// b, c.
		memcpy(fItems + 2 * index, fItems + index + added, (size_t)(added - index) * sizeof(void*));
	} else {
		memcpy(fItems + index, list->fItems, (size_t)added * sizeof(void*));
	}
	fCount += added;
	return true;
}

void*
BList::RemoveItem(int32 index)
{
	if (index < 0 || index >= fCount)
		return nullptr;
	void* item = fItems[index];
	RemoveItems(index, 1);
	return item;
}

bool
BList::RemoveItem(void* item)
{
	int32 index = IndexOf(item);
	if (index < 0)
		return false;
	RemoveItems(index, 1);
	return true;
}

bool
BList::RemoveItems(int32 index, int32 count)
{
	if (index < 0 || index >= fCount)
		return false;
	if (count <= 0)
		return true;
	if (count > fCount - index)
		count = fCount - index;
	memmove(fItems + index, fItems + index + count,
	        (size_t)(fCount - index - count) * sizeof(void*));
	fCount -= count;
	return true;
}

void
BList::MakeEmpty()
{
	free(fItems);
	fItems = nullptr;
	fCount = 0;
	fCapacity = 0;
}

void*
BList::ItemAt(int32 index) const
{
	if (index < 0 || index >= fCount)
		return nullptr;
	return fItems[index];
}

void*
BList::FirstItem() const
{
	return ItemAt(0);
}

void*
BList::LastItem() const
{
	return ItemAt(fCount - 1);
}

int32
BList::IndexOf(void* item) const
{
	for (int32 i = 0; i < fCount; i++) {
		if (fItems[i] == item)
			return i;
	}
	return -1;
}
