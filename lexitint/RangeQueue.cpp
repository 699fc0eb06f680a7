// The colorer's pending ranges: appended at the back, delivered and given back at the front.
#include "RangeQueue.h"

#include <utility>

void
RangeQueue::AddBlock()
{
	// The slots of blocks already given back are reused once they are half the list, so
	// the list of blocks stays as long as the pending ranges need, appends stay amortised.
	if (fFirstBlock > 0 && fFirstBlock * 2 >= fBlocks.size()) {
		fBlocks.erase(fBlocks.begin(), fBlocks.begin() + ptrdiff_t(fFirstBlock));
		fFirstBlock = 0;
	}
	Block block = fSpare != nullptr ? std::move(fSpare) : Block(new RangeEntry[BLOCK_ENTRIES]);
	bool wasEmpty = fFirstBlock == fBlocks.size();
	fBlocks.push_back(std::move(block));
	fTail = 0;
	if (wasEmpty)
		fHead = 0;
}

void
RangeQueue::ReleaseFirstBlock()
{
	fSpare = std::move(fBlocks[fFirstBlock]);
	fFirstBlock++;
	fHead = 0;
}
