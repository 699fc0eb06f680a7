// The colorer's pending ranges: appended at the back, delivered and given back at the front.
#include "RangeQueue.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

RangeQueue::RangeQueue()
{
	std::fill(std::begin(fCacheIndex), std::end(fCacheIndex), -1);
}

int32
RangeQueue::AddToPalette(uint32 key, uint32 slot)
{
	uint32* end = fPalette + fPaletteCount;
	uint32* found = std::find(fPalette, end, key);
	int32 index = int32(found - fPalette);
	if (found == end) {
		// Past the palette's capacity a colour is stored whole with every range.
		if (fPaletteCount == PALETTE_SIZE)
			return ESCAPE_INDEX;
		fPalette[index] = key;
		fPaletteColors[index] = KeyColor(key);
		fPaletteCount++;
	}
	fCacheKey[slot] = key;
	fCacheIndex[slot] = index;
	return index;
}

uint8*
RangeQueue::WriteNumber(uint8* write, uint32 number)
{
	while (number >= 0x80) {
		*write++ = uint8(number | 0x80);
		number >>= 7;
	}
	*write++ = uint8(number);
	return write;
}

const uint8*
RangeQueue::ReadNumber(const uint8* read, uint32& number)
{
	uint32 value = *read & 0x7f;
	for (int shift = 7; *read++ & 0x80; shift += 7)
		value |= uint32(*read & 0x7f) << shift;
	number = value;
	return read;
}

void
RangeQueue::AppendLong(uint32 startNumber, uint32 lengthNumber, QueuedColor color)
{
	uint8* write = fWrite;
	*write++ = uint8(color.index);
	if (color.index == ESCAPE_INDEX) {
		for (int shift = 0; shift < 32; shift += 8)
			*write++ = uint8(color.key >> shift);
	}
	write = WriteNumber(write, startNumber);
	fWrite = WriteNumber(write, lengthNumber);
	fLongWriteEnd = int32(uint32(fWriteStart) + lengthNumber - 1);
	fLongWriteIndex = color.index;
}

void
RangeQueue::AppendRepeats(int32 start, int32 end, QueuedColor color, int32 count)
{
	// A short range is written out each time; a long one is a run of repeat bytes.
	if (start != fWriteStart || end != fLongWriteEnd || color.index != fLongWriteIndex ||
	    color.index == ESCAPE_INDEX) {
		for (; count > 0; count--)
			Append(start, end, color);
		return;
	}
	while (count > 0) {
		if (fWrite >= fWriteLimit)
			AddBlock();
		int32 room = int32(fWriteLimit - fWrite);
		int32 run = count < room ? count : room;
		memset(fWrite, REPEAT_INDEX, size_t(run));
		fWrite += run;
		fAppended += run;
		count -= run;
	}
}

bool
RangeQueue::TakeLong(int32& start, int32& end, rgb_color& color)
{
	if (fDelivered == fAppended)
		return false;
	// Every block holds a record, but a block started over may hold only its end.
	while (fRead[0] == BLOCK_END || fRead[0] == SPLICE_INDEX) {
		if (fRead[0] == SPLICE_INDEX) {
			fReadStart = 0;
			fLongReadEnd = 0;
			fLongReadColor = {};
		}
		ReleaseFirstBlock();
	}
	const uint8* const record = fRead;
	const uint8* read = record;
	uint8 index = *read++;
	if (index == REPEAT_INDEX) {
		start = fReadStart;
		end = fLongReadEnd;
		color = fLongReadColor;
	} else {
		uint32 colorKey = 0;
		if (index == ESCAPE_INDEX) {
			for (int shift = 0; shift < 32; shift += 8)
				colorKey |= uint32(*read++) << shift;
		} else
			colorKey = fPalette[index];
		uint32 number;
		read = ReadNumber(read, number);
		start = int32(uint32(fReadStart) + number);
		read = ReadNumber(read, number);
		end = int32(uint32(start) + number - 1);
		color = KeyColor(colorKey);
		fReadStart = start;
		// The records that can be repeated, as the writer tells them: more than three bytes.
		if (read - record > 3) {
			fLongReadEnd = end;
			fLongReadColor = color;
		}
	}
	fRead = read;
	fDelivered++;
	// With nothing left to deliver, the current block starts over.
	if (fDelivered == fAppended)
		StartOver();
	return true;
}

void
RangeQueue::Splice(RangeQueue& other)
{
	if (other.fAppended == 0)
		return;
	// A queue that has never written starts as the other one does, from 0; any other is
	// closed by the byte that says so.
	const bool neverWritten = fWrite == nullptr;
	if (!neverWritten)
		*fWrite = uint8(SPLICE_INDEX);
	for (size_t block = other.fFirstBlock; block < other.fBlocks.size(); block++)
		fBlocks.push_back(std::move(other.fBlocks[block]));
	if (neverWritten)
		fRead = other.fRead;
	fWrite = other.fWrite;
	fWriteLimit = other.fWriteLimit;
	fWriteStart = other.fWriteStart;
	fLongWriteEnd = other.fLongWriteEnd;
	fLongWriteIndex = other.fLongWriteIndex;
	fAppended += other.fAppended;
	if (fSpare == nullptr)
		fSpare = std::move(other.fSpare);

	other.fBlocks.clear();
	other.fFirstBlock = 0;
	other.fRead = nullptr;
	other.fWrite = nullptr;
	other.fWriteLimit = nullptr;
	other.fSpare.reset();
	other.fAppended = 0;
	other.fDelivered = 0;
	other.fWriteStart = 0;
	other.fReadStart = 0;
	other.fLongWriteEnd = 0;
	other.fLongWriteIndex = -1;
	other.fLongReadEnd = 0;
	other.fLongReadColor = {};
}

void
RangeQueue::StartOver()
{
	// Everything delivered lies in the last block, which the walk has reached.
	if (fFirstBlock + 1 != fBlocks.size())
		return;
	fWrite = fBlocks.back().get();
	fRead = fWrite;
}

void
RangeQueue::AddBlock()
{
	if (fWrite != nullptr)
		*fWrite = uint8(BLOCK_END);
	// The slots of blocks already given back are reused once they are half the list, so
	// the list of blocks stays as long as the pending ranges need, appends stay amortised.
	if (fFirstBlock > 0 && fFirstBlock * 2 >= fBlocks.size()) {
		fBlocks.erase(fBlocks.begin(), fBlocks.begin() + ptrdiff_t(fFirstBlock));
		fFirstBlock = 0;
	}
	std::unique_ptr<uint8[]> bytes = fSpare != nullptr
	                                         ? std::move(fSpare)
	                                         : std::unique_ptr<uint8[]>(new uint8[BLOCK_BYTES]);
	fWrite = bytes.get();
	fWriteLimit = fWrite + BLOCK_BYTES - MAX_RECORD_BYTES;
	fBlocks.push_back(std::move(bytes));
	if (fFirstBlock + 1 == fBlocks.size())
		fRead = fWrite;
}

void
RangeQueue::ReleaseFirstBlock()
{
	fSpare = std::move(fBlocks[fFirstBlock]);
	fFirstBlock++;
	fRead = fBlocks[fFirstBlock].get();
}
