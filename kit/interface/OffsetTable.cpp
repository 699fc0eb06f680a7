// A sorted list of byte offsets in a gap vector with a lazily applied shift of its tail.
#include <interface/private/OffsetTable.h>

namespace BPrivate {

// Keeps entries in order in one array with a movable gap, so edits and shifts close to the last
// one touch few entries. Entries before the gap hold their real offset and value; those after it
// hold them less fDelta and fValueDelta. Inserting, erasing and shifting first bring the gap to
// the index, and a lookup needs offsets that do not decrease from one entry to the next.
void
OffsetTable::MoveGap(int32 index)
{
	while (fGapStart > index) {
		Entry entry = fEntries[--fGapStart];
		// An entry crossing into the tail gives up the deltas: with fDelta 5, a real offset of 15
		// is stored as 10.
		entry.offset -= fDelta;
		entry.value -= fValueDelta;
		fEntries[--fGapEnd] = entry;
	}
	while (fGapStart < index) {
		Entry entry = fEntries[fGapEnd++];
		entry.offset += fDelta;
		entry.value += fValueDelta;
		fEntries[fGapStart++] = entry;
	}
}

void
OffsetTable::SetOffset(int32 index, int32 offset)
{
	if (index < fGapStart)
		fEntries[index].offset = offset;
	else
		fEntries[index + GapLength()].offset = offset - fDelta;
}

void
OffsetTable::SetValue(int32 index, uint32 value)
{
	if (index < fGapStart)
		fEntries[index].value = value;
	else
		fEntries[index + GapLength()].value = value - fValueDelta;
}

void
OffsetTable::Insert(int32 index, int32 offset, uint32 value)
{
	MoveGap(index);
	if (GapLength() == 0) {
		// Grow the gap in proportion to the table, so growth is amortised.
		int32 tail = (int32)fEntries.size() - fGapEnd;
		int32 added = (int32)fEntries.size() + 16;
		fEntries.resize(fEntries.size() + added);
		for (int32 moved = 0; moved < tail; moved++)
			fEntries[fEntries.size() - 1 - moved] = fEntries[fGapEnd + tail - 1 - moved];
		fGapEnd += added;
	}
	fEntries[fGapStart++] = Entry{offset, value};
}

void
OffsetTable::Erase(int32 first, int32 count)
{
	if (count <= 0)
		return;
	MoveGap(first);
	fGapEnd += count;
}

void
OffsetTable::Clear()
{
	fEntries.clear();
	fGapStart = fGapEnd = 0;
	fDelta = 0;
	fValueDelta = 0;
}

void
OffsetTable::ShiftFrom(int32 index, int32 delta)
{
	if (delta == 0 || index >= Count())
		return;
	MoveGap(index);
	// The whole tail moves by this one addition, without a visit to its entries.
	fDelta += delta;
}

void
OffsetTable::ShiftValuesFrom(int32 index, int32 delta)
{
	if (delta == 0 || index >= Count())
		return;
	MoveGap(index);
	fValueDelta += (uint32)delta;
}

// Finds the last entry at or before offset, or -1 if there is none: among 0, 4, 4, 9 a search for
// 4 gives index 2.
int32
OffsetTable::LastNotAfter(int32 offset, int32 hint) const
{
	int32 count = Count();
	// Most lookups land on or beside the previous one.
	if (hint >= 0 && hint < count && OffsetAt(hint) <= offset) {
		for (int32 index = hint; index < hint + 3 && index < count; index++) {
			if (index + 1 == count || OffsetAt(index + 1) > offset)
				return index;
		}
	}
	int32 low = 0;
	int32 high = count;
	while (low < high) {
		int32 middle = low + (high - low) / 2;
		if (OffsetAt(middle) <= offset)
			low = middle + 1;
		else
			high = middle;
	}
	return low - 1;
}

} // namespace BPrivate
