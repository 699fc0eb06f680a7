// The style runs of a text: which style each byte has, as runs of equal styles.
#ifndef _STYLE_RUN_LIST_H
#define _STYLE_RUN_LIST_H

#include <interface/private/OffsetTable.h>

#include <vector>

namespace BPrivate {

// Styles are small numbers handed out by the view's style palette, so runs compare in one
// instruction. There is always at least one run, starting at 0, even for an empty text: it
// holds the style typed text takes at the start. Neighbouring runs never share a style.
//
// Restyling a text one byte after another, the way a colourer walks it, finds each run
// next to the one used before (the finger) and splits or merges only there, in a table
// whose gap follows the edits, so a pass over the whole text costs time linear in its
// length.
//
// Not thread safe: it belongs to its text view.
class StyleRunList
{
public:
	struct Run
	{
		int32 offset;
		int32 length;
		uint32 style;
	};

	explicit StyleRunList(uint32 style = 0);

	// Forgets every run; the whole text of textLength bytes takes style.
	void Reset(int32 textLength, uint32 style);

	int32 TextLength() const { return fLength; }
	int32 CountRuns() const { return fStarts.Count(); }
	Run RunAt(int32 index) const;
	// The index of the run holding the byte at offset (the last run for the text's end).
	int32 IndexAt(int32 offset) const;
	uint32 StyleAt(int32 offset) const { return fStarts.ValueAt(IndexAt(offset)); }

	// Bytes inserted at offset take style.
	void Insert(int32 offset, int32 length, uint32 style);
	void Remove(int32 start, int32 finish);
	// Gives bytes [start, finish) the style.
	void Apply(int32 start, int32 finish, uint32 style);
	// Passes the style of each run in [start, finish) through change, for edits that keep
	// part of each style (a new size, the old colour).
	template <typename Change> void Restyle(int32 start, int32 finish, Change change);
	// Gives each run the style renumbered names for its own, after the palette renumbered
	// its styles: distinct styles stay distinct, so no runs merge.
	void Renumber(const std::vector<uint32>& renumbered);

private:
	// Makes a run start at offset, splitting the run around it; returns that run's index
	// (the run count for the text's end).
	int32 SplitAt(int32 offset);
	// Joins equal neighbours among the runs first - 1 to last + 1.
	void MergeBetween(int32 first, int32 last);
	bool Clip(int32& start, int32& finish) const;

	OffsetTable fStarts;
	int32 fLength = 0;
	mutable int32 fFinger = 0;
};

template <typename Change>
void
StyleRunList::Restyle(int32 start, int32 finish, Change change)
{
	if (!Clip(start, finish))
		return;
	int32 first = SplitAt(start);
	int32 end = SplitAt(finish);
	for (int32 index = first; index < end; index++)
		fStarts.SetValue(index, change(fStarts.ValueAt(index)));
	MergeBetween(first, end);
}

} // namespace BPrivate

#endif // _STYLE_RUN_LIST_H
