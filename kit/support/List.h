// BList: an ordered array of untyped pointers.
#ifndef _LIST_H
#define _LIST_H

#include <support/SupportDefs.h>

// The list never owns its items. Appends are amortised constant time: the storage grows
// geometrically, so the block size given to the constructor is only the first allocation.
class BList
{
public:
	explicit BList(int32 blockSize = 20);
	BList(const BList& other);
	~BList();

	BList& operator=(const BList& other);

	// False when the index is outside 0..CountItems() or memory runs out.
	bool AddItem(void* item);
	bool AddItem(void* item, int32 index);
	bool AddList(const BList* list);
	bool AddList(const BList* list, int32 index);

	// The item removed, or null when the index is out of range.
	void* RemoveItem(int32 index);
	// Removes the first occurrence; false when the item is not in the list.
	bool RemoveItem(void* item);
	// Removes `count` items from `index` (clipped to the list); false when the index is out
	// of range.
	bool RemoveItems(int32 index, int32 count);
	void MakeEmpty();

	// Null when the index is out of range.
	void* ItemAt(int32 index) const;
	void* FirstItem() const;
	void* LastItem() const;
	// The first index holding the item, or -1.
	int32 IndexOf(void* item) const;
	bool HasItem(void* item) const { return IndexOf(item) >= 0; }

	int32 CountItems() const { return fCount; }
	bool IsEmpty() const { return fCount == 0; }
	// The items in order; valid until the list next changes.
	void** Items() const { return fItems; }

private:
	bool _Reserve(int32 count);

	void** fItems = nullptr;
	int32 fCount = 0;
	int32 fCapacity = 0;
	int32 fBlockSize;
};

#endif // _LIST_H
