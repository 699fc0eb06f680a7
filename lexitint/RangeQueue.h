// The colorer's pending ranges: appended at the back, delivered and given back at the front.
#ifndef _RANGE_QUEUE_H
#define _RANGE_QUEUE_H

#include <interface/GraphicsDefs.h>
#include <support/SupportDefs.h>

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

// Ranges are delivered in the order they were added, each once, so the delivered ones always
// form a prefix of everything ever added: only the pending suffix needs keeping. A whole
// re-parse adds about one range for every six bytes of text and all of them wait for the
// walk, so each is stored in a few bytes: the colour as an index into the few colours seen
// so far, then the start as the difference from the previous range's start and the end as
// one more than the difference from its own start, both as variable-length numbers (a byte
// for most ranges, so most records are three bytes). Records fill blocks of BLOCK_BYTES that never
// move, each full block closed by a BLOCK_END byte; a long range repeated, as a comment's
// is, takes a single REPEAT_INDEX byte. A block goes back as soon as the walk
// has passed its last record (one is kept for reuse, and a walk that keeps pace with the
// edits starts the current block over, so it allocates nothing). Queues filled apart, on
// other threads, are joined on behind the last block without copying: a SPLICE_INDEX byte
// closes it and the next block's records count as a fresh queue's do.
class RangeQueue
{
public:
	RangeQueue();

	// A colour as the queue stores it: looked up in the palette once, then appended with
	// many ranges.
	struct QueuedColor
	{
		uint32 key;
		int32 index;
	};

	QueuedColor Prepare(rgb_color color)
	{
		uint32 key = ColorKey(color);
		return QueuedColor{key, PaletteIndex(key)};
	}

	void Append(int32 start, int32 end, rgb_color color) { Append(start, end, Prepare(color)); }
	void Append(int32 start, int32 end, QueuedColor color)
	{
		if (fWrite >= fWriteLimit)
			AddBlock();
		uint32 startNumber = StartNumber(start, fWriteStart);
		uint32 lengthNumber = LengthNumber(start, end);
		fWriteStart = start;
		fAppended++;
		// Most ranges lie close to the one before and are short. The block always has
		// room for a fourth byte, which the next record or the block's end overwrites.
		if ((startNumber | lengthNumber) < 0x80 && color.index != ESCAPE_INDEX) {
			uint32 record = uint32(color.index) | startNumber << 8 | lengthNumber << 16;
			if constexpr (std::endian::native == std::endian::little)
				memcpy(fWrite, &record, 4);
			else {
				fWrite[0] = uint8(record);
				fWrite[1] = uint8(record >> 8);
				fWrite[2] = uint8(record >> 16);
			}
			fWrite += 3;
		} else
			AppendLong(startNumber, lengthNumber, color);
	}

	// The same as Append, for ranges that often repeat the one added last (every word of a
	// comment or a string on a long line adds the same range): a repeat of the last range
	// that took more than three bytes takes one.
	void AppendAgain(int32 start, int32 end, QueuedColor color)
	{
		if (start != fWriteStart || end != fLongWriteEnd || color.index != fLongWriteIndex ||
		    color.index == ESCAPE_INDEX) {
			Append(start, end, color);
			return;
		}
		if (fWrite >= fWriteLimit)
			AddBlock();
		*fWrite++ = uint8(REPEAT_INDEX);
		fAppended++;
	}

	// The same as count calls of AppendAgain.
	void AppendAgain(int32 start, int32 end, QueuedColor color, int32 count)
	{
		if (count <= 0)
			return;
		AppendAgain(start, end, color);
		if (count > 1)
			AppendRepeats(start, end, color, count - 1);
	}

	// Moves other's ranges behind this queue's, in their order, without copying them, and
	// leaves other empty. other's colours must come from this queue's Prepare, and none of
	// its ranges may have been taken yet.
	void Splice(RangeQueue& other);

	// Takes the oldest pending range; false when none is left.
	bool TakeFirst(int32& start, int32& end, rgb_color& color)
	{
		// The last range and the rarer records go the long way, which starts the block
		// over. Every record is at least three bytes long; a block's end is one byte.
		if (fAppended - fDelivered <= 1)
			return TakeLong(start, end, color);
		const uint8* read = fRead;
		const uint8 index = read[0];
		// Each later step on a long comment's line repeats its range in one byte.
		if (index == REPEAT_INDEX) {
			start = fReadStart;
			end = fLongReadEnd;
			color = fLongReadColor;
			fRead = read + 1;
			fDelivered++;
			return true;
		}
		if (index >= SPLICE_INDEX || ((read[1] | read[2]) & 0x80) != 0)
			return TakeLong(start, end, color);
		start = int32(uint32(fReadStart) + read[1]);
		end = int32(uint32(start) + read[2]) - 1;
		color = fPaletteColors[index];
		fRead = read + 3;
		fReadStart = start;
		fDelivered++;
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
	// The records go on in the next block, as a spliced queue's: the first start counts from
	// 0 and no long record comes before it.
	static const int32 SPLICE_INDEX = 252;
	static const int32 REPEAT_INDEX = 253; // a range repeated, see fLongWriteEnd
	static const int32 BLOCK_END = 254;    // the records go on in the next block
	static const int32 ESCAPE_INDEX = 255; // the colour's four bytes follow
	static const int32 PALETTE_SIZE = SPLICE_INDEX;
	static const int32 CACHE_SLOTS = 64;

	static uint32 ColorKey(rgb_color color)
	{
		return uint32(color.red) | uint32(color.green) << 8 | uint32(color.blue) << 16 |
		       uint32(color.alpha) << 24;
	}
	static rgb_color KeyColor(uint32 key)
	{
		return rgb_color{uint8(key), uint8(key >> 8), uint8(key >> 16), uint8(key >> 24)};
	}
	// A range's start follows the last one's and its end lies at most one byte before it, so
	// both numbers are small and never below zero for nearly every range; the rare others
	// wrap round and take five bytes.
	static uint32 StartNumber(int32 start, int32 lastStart)
	{
		return uint32(start) - uint32(lastStart);
	}
	static uint32 LengthNumber(int32 start, int32 end) { return uint32(end) - uint32(start) + 1; }

	static uint8* WriteNumber(uint8* write, uint32 number);
	static const uint8* ReadNumber(const uint8* read, uint32& number);

	// The colour's index in the palette, or ESCAPE_INDEX once the palette is full. A colorer
	// uses a dozen colours, so a small cache in front of the palette answers nearly always.
	int32 PaletteIndex(uint32 key)
	{
		uint32 slot = (key * 0x9e3779b1u) >> 26;
		if (fCacheIndex[slot] >= 0 && fCacheKey[slot] == key)
			return fCacheIndex[slot];
		return AddToPalette(key, slot);
	}
	int32 AddToPalette(uint32 key, uint32 slot);

	void AppendLong(uint32 startNumber, uint32 lengthNumber, QueuedColor color);
	// Appends the range appended last count more times.
	void AppendRepeats(int32 start, int32 end, QueuedColor color, int32 count);
	bool TakeLong(int32& start, int32& end, rgb_color& color);
	void StartOver();
	void AddBlock();
	void ReleaseFirstBlock();

	// fBlocks[fFirstBlock] holds the oldest pending record at fRead; records are written at
	// fWrite in the last block, which has room for one more and its BLOCK_END while fWrite
	// lies before fWriteLimit. Blocks before fFirstBlock are already given back (null).
	std::vector<std::unique_ptr<uint8[]>> fBlocks;
	size_t fFirstBlock = 0;
	const uint8* fRead = nullptr;
	uint8* fWrite = nullptr;
	uint8* fWriteLimit = nullptr;
	std::unique_ptr<uint8[]> fSpare;
	int64 fAppended = 0;
	int64 fDelivered = 0;
	// The start of the last range written and of the last one read: each start is stored as
	// the difference from the one before.
	int32 fWriteStart = 0;
	int32 fReadStart = 0;
	// A repeat record stands for the start of the record before it and the end and colour
	// of the last record that took more than three bytes, as written and as read.
	int32 fLongWriteEnd = 0;
	int32 fLongWriteIndex = -1;
	int32 fLongReadEnd = 0;
	rgb_color fLongReadColor = {};

	int32 fPaletteCount = 0;
	uint32 fPalette[PALETTE_SIZE] = {};
	rgb_color fPaletteColors[PALETTE_SIZE] = {};
	uint32 fCacheKey[CACHE_SLOTS] = {};
	int32 fCacheIndex[CACHE_SLOTS]; // -1: the slot is empty
};

#endif // _RANGE_QUEUE_H
