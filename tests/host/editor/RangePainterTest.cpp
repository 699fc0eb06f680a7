// Painting ranges over ranges, also when more come after the painter was resolved, in cells of
// every width and across the chunks that hold them.
#include "RangePainter.h"

#include "RowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

struct Paint
{
	int32 start;
	int32 end;
	char color;
};

// One letter a byte for its colour, '.' where none reached.
std::string
Painted(size_t length, const std::vector<std::vector<Paint>>& batches)
{
	RangePainter painter(length, length);
	for (const std::vector<Paint>& batch : batches) {
		for (const Paint& paint : batch)
			painter.Add(paint.start, paint.end, rgb_color{uint8(paint.color), 0, 0, 0});
		painter.Resolve();
	}
	std::string bytes;
	painter.ForEachRun([&](size_t start, size_t end, uint32 colorIndex) {
		char mark = colorIndex == RangePainter::NO_COLOR ? '.'
		                                                 : char(painter.Palette()[colorIndex].red);
		bytes.append(end - start, mark);
	});
	return bytes;
}

} // namespace

TEST(RangePainterTest, RangesAfterAResolveGoOverAllBefore)
{
	struct Case
	{
		const char* name;
		std::vector<std::vector<Paint>> batches;
		const char* expected;
	};
	// Eight bytes; the first batches of the last rows cover them many times, so the painter
	// keeps them and paints them from the last back when resolved.
	const std::vector<Paint> many = {{0, 7, 'a'}, {0, 7, 'b'}, {0, 7, 'c'},
	                                 {0, 7, 'd'}, {0, 7, 'e'}, {2, 3, 'f'}};
	const Case cases[] = {
	        {"one batch", {{{0, 3, 'a'}, {2, 5, 'b'}}}, "aabbbb.."},
	        {"a second batch over the first", {{{0, 7, 'a'}}, {{1, 2, 'b'}}}, "abbaaaaa"},
	        {"a second batch after a kept first", {many, {{3, 4, 'g'}}}, "eefggeee"},
	        {"two kept batches", {many, many}, "eeffeeee"},
	        {"an empty second batch", {many, {}}, "eeffeeee"},
	};
	for (const Case& row : cases)
		EXPECT_EQ(Painted(8, row.batches), row.expected) << row.name;
}

namespace {

// The painter against painting byte by byte: the same ranges in the same order, with
// Resolve() between batches.
struct ModelCase
{
	const char* name;
	size_t length;
	size_t textLength;
	int colorCount;
	int rangeCount;
	int longEvery; // one range in this many runs far (0: none)
	int batches;
	// Ranges start near a chunk's edge, where the cells of one range lie in two chunks.
	bool nearChunkEdges;
};

void
PrintTo(const ModelCase& row, std::ostream* out)
{
	*out << row.name;
}

const size_t CHUNK = 65536;

struct Model
{
	std::vector<int32> cells; // the palette index of each byte, -1 where none reached
	std::vector<uint32> palette;

	uint32 Key(rgb_color color) const
	{
		return uint32(color.red) << 24 | uint32(color.green) << 16 | uint32(color.blue) << 8 |
		       color.alpha;
	}
	void Add(int32 start, int32 end, rgb_color color, size_t textLength)
	{
		int64 first = std::max<int64>(start, 0);
		int64 last = std::min<int64>(end, int64(textLength) - 1);
		if (last < first)
			return;
		uint32 key = Key(color);
		auto found = std::find(palette.begin(), palette.end(), key);
		int32 index = int32(found - palette.begin());
		if (found == palette.end())
			palette.push_back(key);
		for (int64 at = first; at <= last; at++)
			cells[size_t(at)] = index;
	}
};

std::vector<int32>
PaintedCells(const RangePainter& painter)
{
	std::vector<int32> cells;
	painter.ForEachRun([&](size_t start, size_t end, uint32 colorIndex) {
		EXPECT_LT(start, end);
		EXPECT_EQ(start, cells.size());
		cells.insert(cells.end(), end - start,
		             colorIndex == RangePainter::NO_COLOR ? -1 : int32(colorIndex));
	});
	return cells;
}

class RangePainterModelTest : public testing::TestWithParam<ModelCase>
{
};

TEST_P(RangePainterModelTest, PaintsAsByteByByte)
{
	const ModelCase& row = GetParam();
	std::mt19937 random(uint32(row.length * 31 + row.rangeCount));
	RangePainter painter(row.length, row.textLength);
	Model model;
	model.cells.assign(row.length, -1);
	int64 position = -3;
	for (int batch = 0; batch < row.batches; batch++) {
		for (int count = 0; count < row.rangeCount / row.batches; count++) {
			int64 start;
			if (row.nearChunkEdges)
				start = int64(random() % (row.length / CHUNK + 1) * CHUNK) - 20 + random() % 40;
			else if (random() % 8 == 0)
				start = int64(random() % (row.textLength + 10)) - 5;
			else
				start = position += random() % 7;
			int64 span = row.longEvery > 0 && random() % row.longEvery == 0
			                     ? random() % (row.textLength + 1)
			                     : random() % 20;
			// Now and then one that ends before its start, or repeats the one before.
			int64 end = random() % 50 == 0 ? start - 1 : start + span;
			uint32 colorIndex = random() % row.colorCount;
			rgb_color color{uint8(colorIndex >> 8), uint8(colorIndex), 7, uint8(random() % 2)};
			for (int repeat = random() % 10 == 0 ? 2 : 1; repeat > 0; repeat--) {
				painter.Add(int32(start), int32(end), color);
				model.Add(int32(start), int32(end), color, row.textLength);
			}
		}
		painter.Resolve();
		if (position > int64(row.textLength))
			position = 0;
	}

	std::vector<uint32> palette;
	for (rgb_color color : painter.Palette())
		palette.push_back(model.Key(color));
	ASSERT_EQ(palette, model.palette) << row.name;
	ASSERT_EQ(PaintedCells(painter), model.cells) << row.name;

	std::vector<size_t> uncolored;
	std::vector<size_t> expectedUncolored;
	for (size_t index = 0; index < row.length + 64; index++) {
		if (painter.UncoloredBits(index / 64 * 64) >> index % 64 & 1)
			uncolored.push_back(index);
		if (index < row.length && model.cells[index] < 0)
			expectedUncolored.push_back(index);
	}
	EXPECT_EQ(uncolored, expectedUncolored) << row.name;

	// Every third colour becomes none, the others the colour two before them.
	std::vector<uint32> sameAs(palette.size());
	for (size_t index = 0; index < sameAs.size(); index++)
		sameAs[index] = index % 3 == 0 ? RangePainter::NO_COLOR : uint32(index / 3 * 3 + 1);
	painter.MergeColors(sameAs);
	for (int32& cell : model.cells) {
		if (cell >= 0)
			cell = sameAs[cell] == RangePainter::NO_COLOR ? -1 : int32(sameAs[cell]);
	}
	EXPECT_EQ(PaintedCells(painter), model.cells) << row.name << ", merged";
}

const ModelCase MODEL_CASES[] = {
        {"words over three chunks", 3 * CHUNK + 5, 3 * CHUNK + 5, 5, 60000, 0, 1, false},
        {"words across chunk edges", 4 * CHUNK, 4 * CHUNK, 6, 20000, 0, 2, true},
        {"sixteen colours and more widen the cells to a byte", CHUNK + 99, CHUNK + 99, 40, 20000, 0,
         2, false},
        {"three hundred colours widen them to four bytes", CHUNK + 7, CHUNK + 7, 300, 20000, 0, 2,
         true},
        {"ranges that cover the text many times are kept", 5000, 5000, 4, 3000, 3, 3, false},
        {"many times over in four-byte cells", 3000, 3000, 300, 3000, 3, 2, false},
        {"a document that goes on behind the colorer's text", 2 * CHUNK + 10, CHUNK + 3, 5, 20000,
         50, 2, true},
        {"a text of one byte", 1, 1, 3, 20, 0, 1, false},
        {"an empty text", 0, 0, 3, 20, 0, 1, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, RangePainterModelTest, testing::ValuesIn(MODEL_CASES),
                         [](const testing::TestParamInfo<ModelCase>& info) {
	                         return RowName(info.param.name);
                         });

} // namespace
