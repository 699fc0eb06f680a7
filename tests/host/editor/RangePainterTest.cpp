// Painting ranges over ranges, also when more come after the painter was resolved.
#include "RangePainter.h"

#include <gtest/gtest.h>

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
