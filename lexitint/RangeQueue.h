// The colorer's pending ranges: appended at the back, delivered and given back at the front.
#ifndef _RANGE_QUEUE_H
#define _RANGE_QUEUE_H

#include <interface/GraphicsDefs.h>
#include <support/SupportDefs.h>

#include <memory>
#include <vector>

struct RangeEntry
{
	int32 start;
	int32 end;
	rgb_color color;
};

// Ranges are delivered in the order they were added, each once, so the delivered ones always
// form a prefix of everything ever added: only the pending suffix needs keeping. Entries take
// 12 bytes each in blocks of BLOCK_ENTRIES; appending never moves them, and a block goes back
// as soon as the walk has passed its last entry (one is kept for reuse, so that a walk that
// keeps pace with the edits allocates nothing).
class RangeQueue
{
public:
	void Append(int32 start, int32 end, rgb_color color)
	{
		if (fTail == BLOCK_ENTRIES || fBlocks.empty())
			AddBlock();
		fBlocks.back()[fTail++] = RangeEntry{start, end, color};
	}

	// Takes the oldest pending range; false when none is left.
	bool TakeFirst(RangeEntry& entry)
	{
		if (fFirstBlock == fBlocks.size() || (fFirstBlock + 1 == fBlocks.size() && fHead == fTail))
			return false;
		if (fHead == BLOCK_ENTRIES)
			ReleaseFirstBlock();
		entry = fBlocks[fFirstBlock][fHead++];
		fDelivered++;
		return true;
	}

	int64 CountPending() const
	{
		size_t blocks = fBlocks.size() - fFirstBlock;
		return blocks == 0 ? 0 : int64(blocks - 1) * BLOCK_ENTRIES + fTail - fHead;
	}
	// Ranges delivered so far: the index, in the list of every range ever added, of the
	// first pending one.
	int64 CountDelivered() const { return fDelivered; }

private:
	static const size_t BLOCK_ENTRIES = 1024;
	typedef std::unique_ptr<RangeEntry[]> Block;

	void AddBlock();
	void ReleaseFirstBlock();

	// fBlocks[fFirstBlock] holds the oldest pending entry at fHead; the last block is filled
	// up to fTail. Blocks before fFirstBlock are already given back (null).
	std::vector<Block> fBlocks;
	size_t fFirstBlock = 0;
	size_t fHead = 0;
	size_t fTail = 0;
	Block fSpare;
	int64 fDelivered = 0;
};

#endif // _RANGE_QUEUE_H
