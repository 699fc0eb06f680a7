// A sorted list of byte offsets, each with a value, edited in amortised constant time near
// the last edit.
#ifndef _OFFSET_TABLE_H
#define _OFFSET_TABLE_H

#include <support/SupportDefs.h>

#include <vector>

namespace BPrivate {

// Edits of a text shift every offset after them and add or remove entries where they
// happen. Doing that entry by entry would make each keystroke cost the length of the
// document, so the entries live in a gap vector: the gap sits where the last edit was, the
// entries after it hold their offsets minus one pending delta, and moving the gap costs
// only the distance moved. Edits near one another, as typing and colouring walks are,
// keep it close.
//
// Not thread safe: it belongs to the text view that owns it.
class OffsetTable
{
public:
	int32 Count() const { return (int32)fEntries.size() - GapLength(); }
	int32 OffsetAt(int32 index) const
	{
		return index < fGapStart ? fEntries[index].offset
		                         : fEntries[index + GapLength()].offset + fDelta;
	}
	uint32 ValueAt(int32 index) const
	{
		return index < fGapStart ? fEntries[index].value
		                         : fEntries[index + GapLength()].value + fValueDelta;
	}
	void SetOffset(int32 index, int32 offset);
	void SetValue(int32 index, uint32 value);

	void Insert(int32 index, int32 offset, uint32 value = 0);
	void Erase(int32 first, int32 count);
	void Clear();

	// Adds delta to the offsets of every entry from index on.
	void ShiftFrom(int32 index, int32 delta);
	// Adds delta to the values of every entry from index on, for values that are sums of
	// what comes before them (a line's top).
	void ShiftValuesFrom(int32 index, int32 delta);

	// The index of the last entry whose offset is not greater than offset, or -1. The hint
	// is an index to try first.
	int32 LastNotAfter(int32 offset, int32 hint = -1) const;

private:
	struct Entry
	{
		int32 offset;
		uint32 value;
	};

	int32 GapLength() const { return fGapEnd - fGapStart; }
	void MoveGap(int32 index);

	std::vector<Entry> fEntries;
	int32 fGapStart = 0;
	int32 fGapEnd = 0;
	// Added to the stored offsets and values of the entries after the gap.
	int32 fDelta = 0;
	uint32 fValueDelta = 0;
};

} // namespace BPrivate

#endif // _OFFSET_TABLE_H
