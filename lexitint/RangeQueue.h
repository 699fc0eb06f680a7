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
// form a prefix of everything ever added: only the pending suffix needs keeping. A whole
// re-parse adds about one range for every six bytes of text and all of them wait for the
// walk, so each is stored in a few bytes: the colour as an index into the few colours seen
// so far, then the start as the difference from the previous range's start and the end as
// the difference from its own start, both as variable-length numbers (a byte for most
// ranges). Records fill blocks of BLOCK_BYTES that never move; a block goes back as soon as
// the walk has passed its last record (one is kept for reuse, and a walk that keeps pace
// with the edits starts the current block over, so it allocates nothing).
class RangeQueue
{
public:
	RangeQueue();

	void Append(int32 start, int32 end, rgb_color color)
	{
		if (fBlocks.empty() || fBlocks.back().used + MAX_RECORD_BYTES > BLOCK_BYTES)
			AddBlock();
		Block& block = fBlocks.back();
		uint8* bytes = block.bytes.get() + block.used;
		uint8* write = bytes;
		uint32 colorKey = ColorKey(color);
		int32 index = PaletteIndex(colorKey);
		*write++ = uint8(index);
		if (index == ESCAPE_INDEX) {
			for (int shift = 0; shift < 32; shift += 8)
				*write++ = uint8(colorKey >> shift);
		}
		write = WriteNumber(write, Zigzag(uint32(start) - uint32(fWriteStart)));
		write = WriteNumber(write, Zigzag(uint32(end) - uint32(start)));
		fWriteStart = start;
		block.used += size_t(write - bytes);
		fAppended++;
	}

	// Takes the oldest pending range; false when none is left.
	bool TakeFirst(RangeEntry& entry)
	{
		if (fDelivered == fAppended)
			return false;
		if (fHead == fBlocks[fFirstBlock].used)
			ReleaseFirstBlock();
		Block& block = fBlocks[fFirstBlock];
		const uint8* read = block.bytes.get() + fHead;
		uint8 index = *read++;
		uint32 colorKey = 0;
		if (index == ESCAPE_INDEX) {
			for (int shift = 0; shift < 32; shift += 8)
				colorKey |= uint32(*read++) << shift;
		} else
			colorKey = fPalette[index];
		uint32 number;
		read = ReadNumber(read, number);
		entry.start = int32(uint32(fReadStart) + Unzigzag(number));
		read = ReadNumber(read, number);
		entry.end = int32(uint32(entry.start) + Unzigzag(number));
		entry.color = KeyColor(colorKey);
		fReadStart = entry.start;
		fHead = size_t(read - block.bytes.get());
		fDelivered++;
		// With nothing left to deliver, the current block starts over.
		if (fDelivered == fAppended && fFirstBlock + 1 == fBlocks.size()) {
			fHead = 0;
			block.used = 0;
		}
		return true;
	}

	int64 CountPending() const { return fAppended - fDelivered; }
	// Ranges delivered so far: the index, in the list of every range ever added, of the
	// first pending one.
	int64 CountDelivered() const { return fDelivered; }

private:
	static const size_t BLOCK_BYTES = 32768;
	// A colour index, four colour bytes and two numbers of at most five bytes.
	static const size_t MAX_RECORD_BYTES = 15;
	static const int32 ESCAPE_INDEX = 255; // the colour's four bytes follow
	static const int32 CACHE_SLOTS = 64;

	struct Block
	{
		std::unique_ptr<uint8[]> bytes;
		size_t used;
	};

	static uint32 ColorKey(rgb_color color)
	{
		return uint32(color.red) | uint32(color.green) << 8 | uint32(color.blue) << 16 |
		       uint32(color.alpha) << 24;
	}
	static rgb_color KeyColor(uint32 key)
	{
		return rgb_color{uint8(key), uint8(key >> 8), uint8(key >> 16), uint8(key >> 24)};
	}
	static uint32 Zigzag(uint32 difference)
	{
		return (difference << 1) ^ uint32(int32(difference) >> 31);
	}
	static uint32 Unzigzag(uint32 number) { return (number >> 1) ^ (0u - (number & 1)); }

	static uint8* WriteNumber(uint8* write, uint32 number)
	{
		while (number >= 0x80) {
			*write++ = uint8(number | 0x80);
			number >>= 7;
		}
		*write++ = uint8(number);
		return write;
	}
	static const uint8* ReadNumber(const uint8* read, uint32& number)
	{
		uint32 value = *read & 0x7f;
		for (int shift = 7; *read++ & 0x80; shift += 7)
			value |= uint32(*read & 0x7f) << shift;
		number = value;
		return read;
	}

	// The colour's index in fPalette, or ESCAPE_INDEX once the palette is full. A colorer
	// uses a dozen colours, so a small cache in front of the palette answers nearly always.
	int32 PaletteIndex(uint32 key)
	{
		uint32 slot = (key * 0x9e3779b1u) >> 26;
		if (fCacheIndex[slot] >= 0 && fCacheKey[slot] == key)
			return fCacheIndex[slot];
		return AddToPalette(key, slot);
	}
	int32 AddToPalette(uint32 key, uint32 slot);

	void AddBlock();
	void ReleaseFirstBlock();

	// fBlocks[fFirstBlock] holds the oldest pending record at fHead; the records of each block
	// fill it up to used. Blocks before fFirstBlock are already given back (null).
	std::vector<Block> fBlocks;
	size_t fFirstBlock = 0;
	size_t fHead = 0;
	std::unique_ptr<uint8[]> fSpare;
	int64 fAppended = 0;
	int64 fDelivered = 0;
	// The start of the last range written and of the last one read: each start is stored as
	// the difference from the one before.
	int32 fWriteStart = 0;
	int32 fReadStart = 0;

	std::vector<uint32> fPalette;
	uint32 fCacheKey[CACHE_SLOTS] = {};
	int32 fCacheIndex[CACHE_SLOTS]; // -1: the slot is empty
};

#endif // _RANGE_QUEUE_H
