// The style runs of a text.
#include <interface/private/StyleRunList.h>

namespace BPrivate {

// Maps the bytes of a text to style numbers, kept as run starts in ascending order; a run ends
// where the next one starts or, for the last, at fLength. An edit splits the runs at the borders
// of its range, changes what lies between and then joins neighbours of equal style. Even an empty
// text has one run at 0, which gives the style for typing.
StyleRunList::StyleRunList(uint32 style)
{
	Reset(0, style);
}

void
StyleRunList::Reset(int32 textLength, uint32 style)
{
	fStarts.Clear();
	fStarts.Insert(0, 0, style);
	fLength = textLength;
	fFinger = 0;
}

StyleRunList::Run
StyleRunList::RunAt(int32 index) const
{
	int32 offset = fStarts.OffsetAt(index);
	int32 end = index + 1 < CountRuns() ? fStarts.OffsetAt(index + 1) : fLength;
	return Run{offset, end - offset, fStarts.ValueAt(index)};
}

int32
StyleRunList::IndexAt(int32 offset) const
{
	int32 index = fStarts.LastNotAfter(offset, fFinger);
	if (index < 0)
		index = 0;
	fFinger = index;
	return index;
}

bool
StyleRunList::Clip(int32& start, int32& finish) const
{
	if (start < 0)
		start = 0;
	if (finish > fLength)
		finish = fLength;
	return start < finish;
}

// Returns the index of the run that starts at offset, cutting a run in two if needed. From fLength
// on that is CountRuns(), and no empty run is made.
int32
StyleRunList::SplitAt(int32 offset)
{
	if (offset >= fLength)
		return CountRuns();
	int32 index = IndexAt(offset);
	if (fStarts.OffsetAt(index) == offset)
		return index;
	fStarts.Insert(index + 1, offset, fStarts.ValueAt(index));
	fFinger = index + 1;
	return index + 1;
}

// Begins one run before first, as an edit can make that run equal to its new neighbour. last drops
// with each erased run because those behind it move down.
void
StyleRunList::MergeBetween(int32 first, int32 last)
{
	int32 index = first > 0 ? first - 1 : 0;
	if (last >= CountRuns())
		last = CountRuns() - 1;
	while (index < last && index + 1 < CountRuns()) {
		if (fStarts.ValueAt(index) == fStarts.ValueAt(index + 1)) {
			fStarts.Erase(index + 1, 1);
			last--;
		} else
			index++;
	}
	if (fFinger >= CountRuns())
		fFinger = CountRuns() - 1;
}

void
StyleRunList::Apply(int32 start, int32 finish, uint32 style)
{
	Restyle(start, finish, [style](uint32) { return style; });
}

// A style still used by a run must have a new number here, or the run would end up with NO_STYLE.
void
StyleRunList::Renumber(const std::vector<uint32>& renumbered)
{
	for (int32 index = 0; index < CountRuns(); index++)
		fStarts.SetValue(index, renumbered[fStarts.ValueAt(index)]);
}

void
StyleRunList::Insert(int32 offset, int32 length, uint32 style)
{
	if (length <= 0)
		return;
	if (offset < 0)
		offset = 0;
	if (offset > fLength)
		offset = fLength;
	if (fLength == 0) {
		// The empty text's one run takes the style of what is typed into it.
		fStarts.SetValue(0, style);
		fLength = length;
		return;
	}
	// Three bytes of style B put at 5 into a run A of [0, 10) give A [0, 5), B [5, 8) and A [8,
	// 13); bytes of style A leave one run [0, 13).
	int32 at = SplitAt(offset);
	fStarts.ShiftFrom(at, length);
	fLength += length;
	if (at > 0 && fStarts.ValueAt(at - 1) == style) {
		// The bytes extend the run before them.
		MergeBetween(at, at);
		return;
	}
	if (at < CountRuns() && fStarts.ValueAt(at) == style) {
		fStarts.SetOffset(at, offset);
		MergeBetween(at, at);
		return;
	}
	fStarts.Insert(at, offset, style);
	fFinger = at;
	MergeBetween(at, at + 1);
}

void
StyleRunList::Remove(int32 start, int32 finish)
{
	if (!Clip(start, finish))
		return;
	int32 first = SplitAt(start);
	int32 end = SplitAt(finish);
	uint32 firstStyle = fStarts.ValueAt(first);
	fStarts.Erase(first, end - first);
	fLength -= finish - start;
	fStarts.ShiftFrom(first, -(finish - start));
	if (CountRuns() == 0) {
		// The empty text keeps the style of what it held, for typing.
		fStarts.Insert(0, 0, firstStyle);
	}
	fFinger = first < CountRuns() ? first : CountRuns() - 1;
	MergeBetween(first, first);
}

} // namespace BPrivate
