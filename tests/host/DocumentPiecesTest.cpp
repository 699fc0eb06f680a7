// A document written in pieces on several threads comes out byte for byte as on one thread,
// wherever the pieces are cut: in a comment, in a string, in a run of one colour, between the
// bytes of a character, beside a NUL or a carriage return.
#include "DocumentRenderer.h"
#include "HostOutput.h"

#include "RowName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Paint
{
	int32 first;
	int32 last;
	rgb_color color;
};

const rgb_color KEYWORD = {0, 0, 192, 0};
const rgb_color COMMENT = {46, 139, 87, 0};
const rgb_color STRING = {178, 34, 34, 0};
// Shows as the keyword colour does, and as the plain colour does: merged when written.
const rgb_color KEYWORD_AGAIN = {0, 0, 192, 255};
const rgb_color PLAIN_AGAIN = {32, 32, 32, 255};
const rgb_color PLAIN = {32, 32, 32, 0};
const rgb_color BACKGROUND = {255, 255, 240, 0};

struct PieceCase
{
	const char* name;
	std::string text;
	size_t textLength; // the colorer's text: up to a NUL
	std::vector<Paint> paints;
};

void
PrintTo(const PieceCase& row, std::ostream* out)
{
	*out << row.name;
}

enum output_format {
	FORMAT_ANSI,
	FORMAT_HTML,
};

// The painter is changed by writing (its colours are merged), so every rendering paints anew.
std::string
Render(const PieceCase& row, output_format format, DocumentRenderer::line_numbers numbers,
       int threads, size_t pieceBytes)
{
	RangePainter painter(row.text.size(), row.textLength);
	for (const Paint& paint : row.paints)
		painter.Add(paint.first, paint.last, paint.color);
	painter.Resolve();
	DocumentRenderer renderer(row.text, painter, BACKGROUND, PLAIN, numbers);
	renderer.SetSharing(threads, pieceBytes);
	HostOutput output;
	if (format == FORMAT_ANSI)
		renderer.WriteAnsi(output);
	else
		renderer.WriteHtml(output, "title");
	return std::string(output.Kept());
}

// A range for every word of the text, in colours that change every few words, and one over
// each line's comment: what a colorer's ranges look like, over every kind of byte.
std::vector<Paint>
WordPaints(const std::string& text)
{
	std::vector<Paint> paints;
	const rgb_color colors[] = {KEYWORD, PLAIN_AGAIN, STRING, KEYWORD_AGAIN};
	size_t word = 0;
	for (size_t index = 0; index < text.size(); index++) {
		if (text[index] == ' ' || text[index] == '\n')
			continue;
		size_t end = text.find_first_of(" \n", index);
		end = end == std::string::npos ? text.size() : end;
		paints.push_back(Paint{int32(index), int32(end - 1), colors[word++ % 4]});
		index = end;
	}
	for (size_t marker = text.find("//"); marker != std::string::npos;
	     marker = text.find("//", marker + 2)) {
		size_t lineEnd = text.find('\n', marker);
		lineEnd = lineEnd == std::string::npos ? text.size() : lineEnd;
		paints.push_back(Paint{int32(marker), int32(lineEnd - 1), COMMENT});
	}
	return paints;
}

PieceCase
Row(const char* name, const std::string& text, std::vector<Paint> paints = {})
{
	size_t textLength = text.find('\0');
	return PieceCase{name, text, textLength == std::string::npos ? text.size() : textLength,
	                 paints.empty() ? WordPaints(text) : paints};
}

// Sixteen colours and more take wider cells in the painter.
PieceCase
ManyColors(const char* name, int colorCount)
{
	std::string text;
	std::vector<Paint> paints;
	for (int color = 0; color < colorCount; color++) {
		int32 first = int32(text.size());
		text += "w" + std::to_string(color) + (color % 5 == 4 ? "\n" : " ");
		paints.push_back(Paint{first, int32(text.size()) - 2,
		                       rgb_color{uint8(color), uint8(color / 256), 7, 0}});
	}
	return PieceCase{name, text, text.size(), paints};
}

const PieceCase PIECE_CASES[] = {
        Row("cuts inside a comment line",
            "int x = 1; // a comment that runs on for a while\nint y; // and another\nz\n"),
        Row("cuts inside a string", "s = \"one two three four\";\nt = \"five\" + \"six seven\";\n",
            {{0, 0, KEYWORD},
             {4, 23, STRING},
             {27, 27, KEYWORD},
             {31, 36, STRING},
             {40, 50, STRING}}),
        Row("cuts inside a run of one colour over several lines",
            "first line\nsecond line\nthird line\nfourth\n", {{2, 30, COMMENT}}),
        Row("a last line without a line feed", "one two\nthree four five"),
        Row("multibyte characters and C1 controls",
            "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 x\xc2\x85y \x85 \x9b\xc3 \xe2\x80\xa8"
            " \xc2\x9f\n\xc3\xa9\xc3\xa9\xc3\xa9 // \xe2\x82\xac\xe2\x82\xac\n"),
        Row("NUL bytes and what follows the first",
            std::string("int a;\0 b // c\n\0\0 tail\n", 24)),
        Row("carriage returns before line feeds and alone", "a b\r\nc\rd e\r\n\r\n// f\r\ng"),
        Row("controls, escapes and markup", "\x01 <a href=\"x\">&amp;</a> \x1b[31m \x7f \t tab\n"),
        Row("empty lines and a lone line feed", "\n\n\nx\n\n"),
        Row("nothing coloured", "plain text\nwith no ranges\n", {{5, 1, KEYWORD}}),
        ManyColors("more colours than half-byte cells hold", 40),
        ManyColors("more colours than byte cells hold", 300),
};

class DocumentPiecesTest : public testing::TestWithParam<PieceCase>
{
};

TEST_P(DocumentPiecesTest, ComeOutAsOnOneThread)
{
	const PieceCase& row = GetParam();
	const size_t pieceSizes[] = {1, 2, 3, 7, 16, 100};
	for (output_format format : {FORMAT_ANSI, FORMAT_HTML}) {
		for (auto numbers :
		     {DocumentRenderer::WITHOUT_LINE_NUMBERS, DocumentRenderer::WITH_LINE_NUMBERS}) {
			std::string alone = Render(row, format, numbers, 1, 0);
			ASSERT_FALSE(alone.empty()) << row.name;
			for (int threads = 2; threads <= 8; threads++) {
				for (size_t pieceBytes : pieceSizes) {
					std::string shared = Render(row, format, numbers, threads, pieceBytes);
					ASSERT_EQ(shared, alone)
					        << row.name << ": " << (format == FORMAT_ANSI ? "ANSI" : "HTML")
					        << (numbers == DocumentRenderer::WITH_LINE_NUMBERS ? ", numbered" : "")
					        << ", " << threads << " threads, pieces of " << pieceBytes << " bytes";
				}
			}
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentPiecesTest, testing::ValuesIn(PIECE_CASES),
                         [](const testing::TestParamInfo<PieceCase>& info) {
	                         return RowName(info.param.name);
                         });

TEST(DocumentPiecesTest, ALargeDocumentInPiecesOfTheRenderersChoosing)
{
	// Pieces of the size the renderer chooses for a document of some megabytes, cut after a
	// line feed where one comes soon enough, and within a long single line.
	std::string text;
	while (text.size() < (3u << 20)) {
		text += "int value = \"text\"; // comment \xc3\xa9 ";
		text += text.size() % 7 == 0 ? "\r\n" : text.size() % 5 == 0 ? "" : "\n";
	}
	std::string line(2u << 20, 'x');
	for (size_t index = 0; index < line.size(); index += 9)
		line[index] = ' ';
	for (const PieceCase& row : {Row("many lines", text), Row("one long line", line)}) {
		for (output_format format : {FORMAT_ANSI, FORMAT_HTML}) {
			for (auto numbers :
			     {DocumentRenderer::WITHOUT_LINE_NUMBERS, DocumentRenderer::WITH_LINE_NUMBERS}) {
				// Compared whole: a difference in megabytes is no message to print.
				EXPECT_TRUE(Render(row, format, numbers, 4, 0) ==
				            Render(row, format, numbers, 1, 0))
				        << row.name << (format == FORMAT_ANSI ? ", ANSI" : ", HTML")
				        << (numbers == DocumentRenderer::WITH_LINE_NUMBERS ? ", numbered" : "");
			}
		}
	}
}

} // namespace
