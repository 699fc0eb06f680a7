// Works out the colour of every byte of a document from a colorer's ranges.
#ifndef _RANGE_PAINTER_H
#define _RANGE_PAINTER_H

#include <interface/GraphicsDefs.h>
#include <support/SupportDefs.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

// Ranges are added in walk order; each colours the bytes from its start to its end, both
// included, clipped to the text, over whatever earlier ranges gave them. A range whose end
// lies before its start colours nothing.
//
// While the ranges together cover the text only a few times over, as a colorer's usually
// do, each is painted over the earlier ones as it comes. When they cover it many times (a
// comment range is added for every word of a comment, each to the end of its line), the
// rest are kept and Resolve() paints them from the last to the first, each only onto bytes
// that no later one has taken, skipping taken stretches through "next free byte" links. That
// keeps the cost near one step per byte and per range whatever the colorer gives. A range
// that lies within the one added just before it, in the same colour, changes nothing and is
// dropped at once; a word, which costs one step to paint, is painted without being counted
// or compared.
//
// Each byte holds a cell: 0 where no range reached, else its colour's index in the palette
// plus one. Cells are half a byte wide while the palette has at most 15 colours (a colorer's
// usual dozen), a byte up to 255 colours and four bytes beyond. They are kept in chunks of
// CHUNK_CELLS bytes of text, each allocated when a range first reaches it: a colorer's walk
// goes through the text from its start, so the chunks come as the colorer gives back the
// memory of the ranges it has delivered, and the two are never both whole.
class RangePainter
{
public:
	static constexpr uint32 NO_COLOR = 0xffffffff;

	// Ranges are clipped to the first textLength bytes, the text the colorer was given;
	// the document may go on behind it (after a NUL byte).
	RangePainter(size_t length, size_t textLength);
	~RangePainter();
	RangePainter(const RangePainter&) = delete;
	RangePainter& operator=(const RangePainter&) = delete;

	void Add(int32 start, int32 end, rgb_color color)
	{
		int64 first = std::max<int64>(start, 0);
		int64 last = std::min<int64>(end, int64(fTextLength) - 1);
		if (last < first)
			return;
		uint32 cell = _Cell(color);
		// The range after a word is not compared with it.
		if (!fKeeping && last - first < 15 && _PaintWord(uint32(first), uint32(last), cell)) {
			fLastCell = 0;
			return;
		}
		if ((cell == fLastCell) & (first >= fLastFirst) & (last <= fLastLast))
			return;
		fLastCell = cell;
		fLastFirst = first;
		fLastLast = last;
		_Add(uint32(first), uint32(last), cell);
	}
	// Paints what was kept. More ranges may follow, over all those before.
	void Resolve();
	// After Resolve(): gives the bytes of each colour index the index sameAs names for it
	// (NO_COLOR for none), so that neighbouring stretches whose colours become one come as
	// one run. The palette stays as it is. The chunks are shared out among up to threads
	// threads.
	void MergeColors(const std::vector<uint32>& sameAs, int threads = 1);

	size_t Length() const { return fLength; }
	// The distinct colours, in the order first seen.
	const std::vector<rgb_color>& Palette() const { return fPalette; }

	// After Resolve(): calls write(start, end, colorIndex) for each stretch of bytes of one
	// colour, in order, end excluded; colorIndex is NO_COLOR where no range reached. Only
	// the bytes from from to to (excluded) are looked at: stretches are cut there.
	template <typename RunWriter> void ForEachRun(size_t from, size_t to, RunWriter write) const
	{
		to = std::min(to, fLength);
		if (from >= to)
			return;
		if (fWidth == 4) {
			_ForEachHalfByteRun(from, to, write);
			return;
		}
		for (size_t start = from; start < to;) {
			uint32 cell = _CellAt(start);
			size_t end = _EndOfRun(start + 1, cell, to);
			write(start, end, cell == 0 ? NO_COLOR : cell - 1);
			start = end;
		}
	}
	template <typename RunWriter> void ForEachRun(RunWriter write) const
	{
		ForEachRun(0, fLength, write);
	}
	// After Resolve(): the colour index of the byte at index, NO_COLOR where no range reached.
	uint32 ColorIndexAt(size_t index) const
	{
		uint32 cell = _CellAt(index);
		return cell == 0 ? NO_COLOR : cell - 1;
	}

	// After Resolve(): a bit for each of the 64 bytes from first on (a multiple of 64), set
	// where no range reached the byte; none for bytes past the length.
	uint64 UncoloredBits(size_t first) const
	{
		if (first >= fLength)
			return 0;
		size_t count = std::min(fLength - first, size_t(64));
		uint64 inside = count == 64 ? ~uint64(0) : (uint64(1) << count) - 1;
		const uint8* cells = fChunks[first >> CHUNK_SHIFT];
		if (cells == nullptr)
			return inside;
		size_t offset = first & (CHUNK_CELLS - 1);
		uint64 bits = 0;
		if (fWidth == 4) {
			// Sixteen cells a word: a bit at the bottom of each cell that is 0, then those bits
			// drawn together.
			for (size_t part = 0; part < 4; part++) {
				uint64 word;
				memcpy(&word, cells + offset / 2 + part * 8, sizeof(word));
				uint64 any = word | word >> 1;
				any |= any >> 2;
				uint64 empty = ~any & 0x1111111111111111ull;
				empty = (empty | empty >> 3) & 0x0303030303030303ull;
				empty = (empty | empty >> 6) & 0x000f000f000f000full;
				empty = (empty | empty >> 12) & 0x000000ff000000ffull;
				empty = (empty | empty >> 24) & 0xffffull;
				bits |= empty << (part * 16);
			}
		} else if (fWidth == 8) {
			for (size_t part = 0; part < 8; part++) {
				uint64 word;
				memcpy(&word, cells + offset + part * 8, sizeof(word));
				const uint64 low = 0x7f7f7f7f7f7f7f7full;
				uint64 empty = ~(((word & low) + low) | word | low) >> 7;
				bits |= (empty * 0x0102040810204080ull >> 56) << (part * 8);
			}
		} else {
			for (size_t index = 0; index < count; index++)
				bits |= uint64(_CellIn(cells, offset + index) == 0) << index;
		}
		return bits & inside;
	}

private:
	// Sixteen cells at a time: each cell compared with the one before it at once, and a
	// run ends at each that differs. That costs no loop per run, whose end no branch
	// predictor could foresee.
	template <typename RunWriter>
	void _ForEachHalfByteRun(size_t from, size_t to, RunWriter write) const
	{
		size_t runStart = from;
		uint32 runCell = _CellAt(from);
		uint64 before = runCell;
		for (size_t chunk = from >> CHUNK_SHIFT; chunk <= (to - 1) >> CHUNK_SHIFT; chunk++) {
			const uint8* cells = fChunks[chunk];
			size_t base = chunk * CHUNK_CELLS;
			size_t count = std::min(to - base, CHUNK_CELLS);
			size_t first = 0;
			// The cells before from in its word, and from's own, start no run.
			uint64 skipped = 0;
			if (base < from) {
				first = (from - base) & ~size_t(15);
				size_t within = from - base - first;
				skipped = within == 0    ? 0
				          : within == 15 ? ~uint64(0)
				                         : (uint64(1) << ((within + 1) * 4)) - 1;
			}
			for (; first < count; first += 16) {
				uint64 word = 0;
				if (cells != nullptr)
					memcpy(&word, cells + first / 2, sizeof(word));
				uint64 difference = word ^ (word << 4 | before);
				before = word >> 60;
				uint64 changes = difference | difference >> 1;
				changes = (changes | changes >> 2) & 0x1111111111111111ull & ~skipped;
				skipped = 0;
				if (count - first < 16)
					changes &= (uint64(1) << ((count - first) * 4)) - 1;
				for (; changes != 0; changes &= changes - 1) {
					int shift = __builtin_ctzll(changes);
					size_t at = base + first + size_t(shift) / 4;
					write(runStart, at, runCell == 0 ? NO_COLOR : runCell - 1);
					runStart = at;
					runCell = uint32(word >> shift) & 0xf;
				}
			}
		}
		write(runStart, to, runCell == 0 ? NO_COLOR : runCell - 1);
	}

	static constexpr size_t CHUNK_SHIFT = 16;
	static constexpr size_t CHUNK_CELLS = size_t(1) << CHUNK_SHIFT;
	static constexpr uint32 CACHE_SLOTS = 64;
	// Up to this many painted bytes per byte of text, painting over is the cheaper way.
	static constexpr uint64 PAINT_OVER_LIMIT = 4;

	struct Range
	{
		uint32 first;
		uint32 last;
		uint32 cell;
	};

	struct CachedColor
	{
		uint32 key;
		uint32 cell; // 0: the slot is empty
	};

	uint32 _Cell(rgb_color color)
	{
		uint32 key = uint32(color.red) << 24 | uint32(color.green) << 16 | uint32(color.blue) << 8 |
		             color.alpha;
		const CachedColor& cached = fCache[(key * 0x9e3779b1u) >> 26];
		if (cached.key == key && cached.cell != 0)
			return cached.cell;
		return _AddColor(key, color);
	}
	uint32 _AddColor(uint32 key, rgb_color color);
	void _Widen(int width);

	void _Add(uint32 first, uint32 last, uint32 cell)
	{
		if (!fKeeping) {
			fPaintedBytes += last - first + 1;
			fKeeping = fPaintedBytes > PAINT_OVER_LIMIT * fTextLength;
		}
		if (fKeeping)
			fKeptRanges.push_back(Range{first, last, cell});
		else
			_Paint(first, last, cell);
	}
	void _Paint(uint32 first, uint32 last, uint32 cell)
	{
		if (last - first >= 15 || !_PaintWord(first, last, cell))
			_PaintAcross(first, last, cell);
	}
	// Most ranges are a word: its half-byte cells are set in one word of memory, without a
	// branch on where they start and end. False, painting nothing, where that cannot be
	// done: cells of another width, a range over two chunks or a chunk not there yet.
	bool _PaintWord(uint32 first, uint32 last, uint32 cell)
	{
		size_t chunk = first >> CHUNK_SHIFT;
		if (fWidth != 4 || last >> CHUNK_SHIFT != chunk || fChunks[chunk] == nullptr)
			return false;
		size_t low = first & (CHUNK_CELLS - 1);
		uint8* at = fChunks[chunk] + low / 2;
		uint64 word;
		memcpy(&word, at, sizeof(word));
		uint64 mask = ((uint64(1) << ((last - first + 1) * 4)) - 1) << (low % 2 * 4);
		word = (word & ~mask) | (cell * 0x1111111111111111ull & mask);
		memcpy(at, &word, sizeof(word));
		return true;
	}
	void _PaintAcross(uint32 first, uint32 last, uint32 cell);
	void _PaintKeptFromTheLast();
	uint8* _Chunk(size_t chunk);

	// Whole blocks of 64 cells, and a word more: cells are read a word at a time.
	size_t _ChunkBytes(size_t cells, int width) const
	{
		return (cells + 63) / 64 * 64 * width / 8 + 8;
	}
	uint32 _CellIn(const uint8* cells, size_t index) const
	{
		switch (fWidth) {
		case 4:
			return (cells[index / 2] >> (index % 2 * 4)) & 0xf;
		case 8:
			return cells[index];
		default:
			uint32 cell;
			memcpy(&cell, cells + index * 4, sizeof(cell));
			return cell;
		}
	}
	uint32 _CellAt(size_t index) const
	{
		const uint8* cells = fChunks[index >> CHUNK_SHIFT];
		return cells == nullptr ? 0 : _CellIn(cells, index & (CHUNK_CELLS - 1));
	}
	void _SetCell(size_t index, uint32 cell);
	// The first index from start on whose cell differs from cell, or limit. Inline, with the
	// writers that call it for every run.
	size_t _EndOfRun(size_t start, uint32 cell, size_t limit) const
	{
		while (start < limit) {
			size_t chunk = start >> CHUNK_SHIFT;
			size_t base = chunk * CHUNK_CELLS;
			size_t count = std::min(limit - base, CHUNK_CELLS);
			const uint8* cells = fChunks[chunk];
			size_t end = cells != nullptr ? _EndOfRunIn(cells, start - base, count, cell)
			             : cell == 0      ? count
			                              : start - base;
			if (end < count)
				return base + end;
			start = base + count;
		}
		return limit;
	}
	// Half-byte and byte cells are compared sixteen or eight at a time: runs are long where
	// a comment or a long plain stretch lies.
	size_t _EndOfRunIn(const uint8* cells, size_t start, size_t count, uint32 cell) const
	{
		if (fWidth == 4) {
			const uint64 pattern = cell * 0x1111111111111111ull;
			// Words start at even cells; the cell before an odd start is masked out.
			size_t first = start & ~size_t(1);
			uint64 skipped = start % 2 != 0 ? 0xf : 0;
			while (first < count) {
				uint64 word;
				memcpy(&word, cells + first / 2, sizeof(word));
				uint64 difference = (word ^ pattern) & ~skipped;
				if (difference != 0)
					return std::min(first + size_t(__builtin_ctzll(difference)) / 4, count);
				skipped = 0;
				first += 16;
			}
			return count;
		}
		if (fWidth == 8) {
			const uint64 pattern = cell * 0x0101010101010101ull;
			while (start < count) {
				uint64 word;
				memcpy(&word, cells + start, sizeof(word));
				uint64 difference = word ^ pattern;
				if (difference != 0)
					return std::min(start + size_t(__builtin_ctzll(difference)) / 8, count);
				start += 8;
			}
			return count;
		}
		while (start < count && _CellIn(cells, start) == cell)
			start++;
		return start;
	}

	size_t fLength;
	size_t fTextLength;
	int fWidth;
	std::vector<uint8*> fChunks;

	uint64 fPaintedBytes;
	bool fKeeping;
	std::vector<Range> fKeptRanges;
	int64 fLastFirst;
	int64 fLastLast;
	uint32 fLastCell;

	std::vector<rgb_color> fPalette;
	std::unordered_map<uint32, uint32> fCellByColor;
	CachedColor fCache[CACHE_SLOTS];
};

#endif // _RANGE_PAINTER_H
