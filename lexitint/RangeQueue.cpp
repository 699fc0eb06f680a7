// The colorer's pending ranges: appended at the back, delivered and given back at the front.
#include "RangeQueue.h"

#include <algorithm>
#include <iterator>
#include <utility>

RangeQueue::RangeQueue()
{
	std::fill(std::begin(fCacheIndex), std::end(fCacheIndex), -1);
}

int32
RangeQueue::AddToPalette(uint32 key, uint32 slot)
{
	auto found = std::find(fPalette.begin(), fPalette.end(), key);
	int32 index = int32(found - fPalette.begin());
	if (found == fPalette.end()) {
		// Past the palette's capacity a colour is stored whole with every range.
		if (fPalette.size() == size_t(ESCAPE_INDEX))
			return ESCAPE_INDEX;
		fPalette.push_back(key);
	}
	fCacheKey[slot] = key;
	fCacheIndex[slot] = index;
	return index;
}

void
RangeQueue::AddBlock()
{
	// The slots of blocks already given back are reused once they are half the list, so
	// the list of blocks stays as long as the pending ranges need, appends stay amortised.
	if (fFirstBlock > 0 && fFirstBlock * 2 >= fBlocks.size()) {
		fBlocks.erase(fBlocks.begin(), fBlocks.begin() + ptrdiff_t(fFirstBlock));
		fFirstBlock = 0;
	}
	std::unique_ptr<uint8[]> bytes = fSpare != nullptr
	                                         ? std::move(fSpare)
	                                         : std::unique_ptr<uint8[]>(new uint8[BLOCK_BYTES]);
	fBlocks.push_back(Block{std::move(bytes), 0});
	if (fFirstBlock + 1 == fBlocks.size())
		fHead = 0;
}

void
RangeQueue::ReleaseFirstBlock()
{
	fSpare = std::move(fBlocks[fFirstBlock].bytes);
	fFirstBlock++;
	fHead = 0;
}
