// Painting a colorer's ranges onto the bytes of a document.
#include "RangePainter.h"

#include "OrderedWork.h"

#include <new>

RangePainter::RangePainter(size_t length, size_t textLength)
    : fLength(length), fTextLength(std::min(textLength, length)), fWidth(4),
      fChunks((length + CHUNK_CELLS - 1) / CHUNK_CELLS, nullptr), fPaintedBytes(0), fKeeping(false),
      fLastFirst(0), fLastLast(-1), fLastCell(0), fCache{}
{
}

RangePainter::~RangePainter()
{
	for (uint8* cells : fChunks)
		::operator delete(cells);
}

void
RangePainter::Resolve()
{
	_PaintKeptFromTheLast();
	fKeptRanges.clear();
	fKeptRanges.shrink_to_fit();
	// Every range so far is painted: ranges added from now on come after all of them and
	// are painted over them as they come, until they too cover the text many times.
	fPaintedBytes = 0;
	fKeeping = false;
}

uint8*
RangePainter::_Chunk(size_t chunk)
{
	uint8*& cells = fChunks[chunk];
	if (cells == nullptr) {
		size_t bytes = _ChunkBytes(std::min(fLength - chunk * CHUNK_CELLS, CHUNK_CELLS), fWidth);
		cells = static_cast<uint8*>(::operator new(bytes));
		memset(cells, 0, bytes);
	}
	return cells;
}

void
RangePainter::_PaintAcross(uint32 first, uint32 last, uint32 cell)
{
	size_t end = size_t(last) + 1;
	for (size_t from = first; from < end;) {
		size_t chunk = from >> CHUNK_SHIFT;
		size_t base = chunk * CHUNK_CELLS;
		uint8* cells = _Chunk(chunk);
		size_t low = from - base;
		size_t high = std::min(end - base, CHUNK_CELLS);
		from = base + high;
		if (fWidth == 4) {
			if (low % 2 != 0) {
				cells[low / 2] = uint8((cells[low / 2] & 0x0f) | cell << 4);
				low++;
			}
			if (low < high && high % 2 != 0) {
				high--;
				cells[high / 2] = uint8((cells[high / 2] & 0xf0) | cell);
			}
			if (low < high)
				memset(cells + low / 2, int(cell * 0x11), (high - low) / 2);
		} else if (fWidth == 8)
			memset(cells + low, int(cell), high - low);
		else {
			for (size_t index = low; index < high; index++)
				memcpy(cells + index * 4, &cell, sizeof(cell));
		}
	}
}

void
RangePainter::_SetCell(size_t index, uint32 cell)
{
	uint8* cells = _Chunk(index >> CHUNK_SHIFT);
	index &= CHUNK_CELLS - 1;
	switch (fWidth) {
	case 4: {
		int shift = int(index % 2 * 4);
		cells[index / 2] = uint8((cells[index / 2] & ~(0xf << shift)) | cell << shift);
		break;
	}
	case 8:
		cells[index] = uint8(cell);
		break;
	default:
		memcpy(cells + index * 4, &cell, sizeof(cell));
	}
}

void
RangePainter::_PaintKeptFromTheLast()
{
	if (fKeptRanges.empty())
		return;
	// The kept ranges came after every painted one, so they take their bytes from those.
	// nextFree[i] leads towards the first byte at or after i that no kept range has taken
	// yet; one link past the end stands for "none left".
	std::vector<uint32> nextFree(fLength + 1);
	for (size_t index = 0; index <= fLength; index++)
		nextFree[index] = uint32(index);
	auto findFree = [&nextFree](uint32 index) {
		// Path halving keeps later searches over the same taken stretch short.
		while (nextFree[index] != index) {
			nextFree[index] = nextFree[nextFree[index]];
			index = nextFree[index];
		}
		return index;
	};

	for (size_t rangeIndex = fKeptRanges.size(); rangeIndex-- > 0;) {
		const Range& range = fKeptRanges[rangeIndex];
		for (uint32 index = findFree(range.first); index <= range.last;
		     index = findFree(index + 1)) {
			_SetCell(index, range.cell);
			nextFree[index] = index + 1;
		}
	}
}

void
RangePainter::MergeColors(const std::vector<uint32>& sameAs, int threads)
{
	// The new cell of each old one; half-byte cells are looked up two at a time.
	std::vector<uint32> cellOf(fPalette.size() + 1, 0);
	for (size_t index = 0; index < fPalette.size() && index < sameAs.size(); index++)
		cellOf[index + 1] = sameAs[index] == NO_COLOR ? 0 : sameAs[index] + 1;
	uint8 byteOf[256];
	for (uint32 byte = 0; byte < 256; byte++) {
		if (fWidth == 4) {
			uint32 low = byte & 0xf;
			uint32 high = byte >> 4;
			byteOf[byte] = uint8((low < cellOf.size() ? cellOf[low] : low) |
			                     (high < cellOf.size() ? cellOf[high] : high) << 4);
		} else
			byteOf[byte] = uint8(byte < cellOf.size() ? cellOf[byte] : byte);
	}
	// The bytes of the range added last may no longer hold its colour.
	fLastCell = 0;
	// Each chunk is its own: they are shared out a few at a time.
	const size_t chunksAtATime = 8;
	auto mergeGroup = [&](size_t group, size_t) {
		size_t end = std::min(fChunks.size(), (group + 1) * chunksAtATime);
		for (size_t chunk = group * chunksAtATime; chunk < end; chunk++) {
			uint8* cells = fChunks[chunk];
			if (cells == nullptr)
				continue;
			size_t count = std::min(fLength - chunk * CHUNK_CELLS, CHUNK_CELLS);
			if (fWidth == 32) {
				for (size_t index = 0; index < count; index++) {
					uint32 cell = cellOf[_CellIn(cells, index)];
					memcpy(cells + index * 4, &cell, sizeof(cell));
				}
			} else {
				size_t bytes = fWidth == 4 ? (count + 1) / 2 : count;
				for (size_t index = 0; index < bytes; index++)
					cells[index] = byteOf[cells[index]];
			}
		}
	};
	OrderedWork::ForEach((fChunks.size() + chunksAtATime - 1) / chunksAtATime, threads, mergeGroup);
}

uint32
RangePainter::_AddColor(uint32 key, rgb_color color)
{
	auto [found, added] = fCellByColor.try_emplace(key, uint32(fPalette.size() + 1));
	if (added) {
		fPalette.push_back(color);
		if (fWidth == 4 && fPalette.size() > 15)
			_Widen(8);
		else if (fWidth == 8 && fPalette.size() > 255)
			_Widen(32);
	}
	fCache[(key * 0x9e3779b1u) >> 26] = CachedColor{key, found->second};
	return found->second;
}

void
RangePainter::_Widen(int width)
{
	for (size_t chunk = 0; chunk < fChunks.size(); chunk++) {
		uint8* cells = fChunks[chunk];
		if (cells == nullptr)
			continue;
		size_t count = std::min(fLength - chunk * CHUNK_CELLS, CHUNK_CELLS);
		size_t bytes = _ChunkBytes(count, width);
		uint8* wide = static_cast<uint8*>(::operator new(bytes));
		memset(wide, 0, bytes);
		for (size_t index = 0; index < count; index++) {
			uint32 cell = _CellIn(cells, index);
			if (width == 8)
				wide[index] = uint8(cell);
			else
				memcpy(wide + index * 4, &cell, sizeof(cell));
		}
		::operator delete(cells);
		fChunks[chunk] = wide;
	}
	fWidth = width;
}
