// The colorer's pending ranges: appended at the back, delivered and given back at the front.
#ifndef _RANGE_QUEUE_H
#define _RANGE_QUEUE_H

#include <interface/GraphicsDefs.h>
#include <support/SupportDefs.h>

#include <deque>

struct RangeEntry
{
	int32 start;
	int32 end;
	rgb_color color;
};

// Ranges are delivered in the order they were added, each once, so the delivered ones always
// form a prefix of everything ever added: only the pending suffix needs keeping. The entries
// live in fixed-size blocks, 12 bytes each; appending never moves them and a block is
// released as soon as the walk has passed all of its entries.
class RangeQueue
{
public:
	void Append(int32 start, int32 end, rgb_color color)
	{
		fPending.push_back(RangeEntry{start, end, color});
	}

	// Takes the oldest pending range; false when none is left.
	bool TakeFirst(RangeEntry& entry)
	{
		if (fPending.empty())
			return false;
		entry = fPending.front();
		fPending.pop_front();
		fDelivered++;
		// The block index of a deque never shrinks by itself; once a long run of ranges
		// has been walked to the end, a fresh queue gives it back as well.
		if (++fTakenSinceReset >= RESET_AFTER && fPending.empty()) {
			std::deque<RangeEntry>().swap(fPending);
			fTakenSinceReset = 0;
		}
		return true;
	}

	int64 CountPending() const { return int64(fPending.size()); }
	// Ranges delivered so far: the index, in the list of every range ever added, of the
	// first pending one.
	int64 CountDelivered() const { return fDelivered; }

private:
	static const int64 RESET_AFTER = 4096;

	std::deque<RangeEntry> fPending;
	int64 fDelivered = 0;
	int64 fTakenSinceReset = 0;
};

#endif // _RANGE_QUEUE_H
