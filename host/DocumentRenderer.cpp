// Writing a coloured document as terminal escapes or as a web page.
#include "DocumentRenderer.h"

#include "HostOutput.h"

#include <array>
#include <string>
#include <vector>

namespace {

// Writes a document in the colours a resolved RangePainter holds, as 24-bit terminal escapes or as
// an HTML page. Both writers go through the painter's runs with ForEachRun and copy plain bytes in
// whole stretches, stopping only at bytes that need other treatment in that format. An unresolved
// painter has no runs, so none of the text would appear. Bytes that no range reached are written
// in black.
const rgb_color BLACK = {0, 0, 0, 0};

// Bytes that cannot be copied as they are, for each format.
struct SpecialBytes
{
	std::array<bool, 256> ansi{};
	std::array<bool, 256> html{};

	SpecialBytes()
	{
		// Bytes from 0x80 up stay unmarked in both tables, so UTF-8 sequences are copied
		// unchanged.
		for (int byte = 0; byte < 0x20; byte++) {
			// The newline is left out because WriteAnsi deals with it before it looks at this
			// table.
			ansi[byte] = byte != '\t' && byte != '\n';
			html[byte] = byte != '\t' && byte != '\n' && byte != '\r';
		}
		ansi[0x7f] = true;
		html[0x7f] = true;
		// The double quote is not marked, as it needs no escape between tags. Document text
		// therefore keeps its quotes, and only the title has them escaped.
		html['&'] = html['<'] = html['>'] = true;
	}
};

const SpecialBytes SPECIAL_BYTES;

// Layer 38 sets the text colour and 48 the background. Layer 38 with red 255, green 0 and blue 0
// gives ESC[38;2;255;0;0m.
void
WriteAnsiColor(HostOutput& output, int layer, rgb_color color)
{
	output.Write("\x1b[");
	output.WriteDecimal(layer);
	output.Write(";2;");
	output.WriteDecimal(color.red);
	output.WriteChar(';');
	output.WriteDecimal(color.green);
	output.WriteChar(';');
	output.WriteDecimal(color.blue);
	output.WriteChar('m');
}

// Alpha is dropped, so palette entries that differ only in alpha get separate classes with the
// same colour.
void
WriteCssColor(HostOutput& output, rgb_color color)
{
	output.WriteChar('#');
	output.WriteHexByte(color.red);
	output.WriteHexByte(color.green);
	output.WriteHexByte(color.blue);
}

void
WriteHtmlEscaped(HostOutput& output, std::string_view text)
{
	for (char character : text) {
		switch (character) {
		case '&':
			output.Write("&amp;");
			break;
		case '<':
			output.Write("&lt;");
			break;
		case '>':
			output.Write("&gt;");
			break;
		case '"':
			output.Write("&quot;");
			break;
		default:
			// The cast matters where char is signed: a byte such as 0xe9 would otherwise be a
			// negative index.
			if (SPECIAL_BYTES.html[uint8(character)])
				output.Write("&#xfffd;");
			else
				output.WriteChar(character);
		}
	}
}

// Calls write(runStart, runEnd, colorIndex) for each run of bytes of one colour.
template <typename RunWriter>
void
ForEachRun(const RangePainter& painter, RunWriter write)
{
	const std::vector<RangePainter::Run>& runs = painter.Runs();
	for (size_t index = 0; index < runs.size(); index++) {
		// A run stores only its start. With runs at 0 and 5 in a document of 9 bytes, the calls
		// cover 0 to 5 and 5 to 9, the end not included. An empty document has no runs and gets no
		// call.
		size_t end = index + 1 < runs.size() ? runs[index + 1].start : painter.Length();
		write(runs[index].start, end, runs[index].colorIndex);
	}
}

} // namespace

DocumentRenderer::DocumentRenderer(std::string_view text, const RangePainter& painter,
                                   rgb_color background)
    : fText(text), fPainter(painter), fBackground(background)
{
}

void
DocumentRenderer::WriteAnsi(HostOutput& output) const
{
	const std::vector<rgb_color>& palette = fPainter.Palette();
	// Written once, since the colour changes between runs touch only layer 38 and leave the
	// background standing.
	WriteAnsiColor(output, 48, fBackground);
	// Needed because lastColor starts out black: without the flag, a first run in black would be
	// taken as already set and would show in the terminal's own text colour.
	bool colorWritten = false;
	rgb_color lastColor = BLACK;
	ForEachRun(fPainter, [&](size_t start, size_t end, uint32 colorIndex) {
		rgb_color color = colorIndex == RangePainter::NO_COLOR ? BLACK : palette[colorIndex];
		// Colours that differ only in alpha look the same on a terminal.
		if (!colorWritten || color.red != lastColor.red || color.green != lastColor.green ||
		    color.blue != lastColor.blue) {
			WriteAnsiColor(output, 38, color);
			colorWritten = true;
			lastColor = color;
		}
		// plainStart is the first byte not yet written. Each byte handled on its own first flushes
		// the stretch before it, then moves plainStart past itself.
		size_t plainStart = start;
		for (size_t index = start; index < end; index++) {
			uint8 byte = fText[index];
			if (byte == '\n') {
				// Carries the background to the end of the terminal's line.
				output.Write(fText.data() + plainStart, index - plainStart);
				output.Write("\x1b[K\n");
				plainStart = index + 1;
			} else if (SPECIAL_BYTES.ansi[byte]) {
				output.Write(fText.data() + plainStart, index - plainStart);
				plainStart = index + 1;
				if (byte == '\r' && index + 1 < fText.size() && fText[index + 1] == '\n')
					output.WriteChar('\r');
				else {
					output.WriteChar('^');
					// Adding '@' (0x40) gives caret notation: 0x1b becomes 0x5b and shows as ^[,
					// so an escape byte in the document does not start a terminal sequence.
					output.WriteChar(byte == 0x7f ? '?' : char(byte + '@'));
				}
			}
		}
		output.Write(fText.data() + plainStart, end - plainStart);
	});
	// Resets the terminal, or whatever is printed next would keep the last colours.
	output.Write("\x1b[0m");
}

void
DocumentRenderer::WriteHtml(HostOutput& output, std::string_view title) const
{
	const std::vector<rgb_color>& palette = fPainter.Palette();
	output.Write("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
	WriteHtmlEscaped(output, title);
	output.Write("</title>\n<style>\nbody, pre { margin: 0; background-color: ");
	WriteCssColor(output, fBackground);
	output.Write("; color: ");
	WriteCssColor(output, BLACK);
	output.Write("; }\npre { padding: 0.5em; }\n");
	// The class number is the palette index, which is also how a run names its colour: index 0
	// becomes .c0.
	for (size_t index = 0; index < palette.size(); index++) {
		output.Write(".c");
		output.WriteDecimal(index);
		output.Write(" { color: ");
		WriteCssColor(output, palette[index]);
		output.Write("; }\n");
	}
	output.Write("</style>\n</head>\n<body>\n<pre>");
	std::vector<std::string> openTags;
	for (size_t index = 0; index < palette.size(); index++)
		openTags.push_back("<span class=\"c" + std::to_string(index) + "\">");
	ForEachRun(fPainter, [&](size_t start, size_t end, uint32 colorIndex) {
		// Runs without a colour get no span and inherit the black of the body rule. The test also
		// keeps NO_COLOR, 0xffffffff, from being used as an index into openTags.
		if (colorIndex != RangePainter::NO_COLOR)
			output.Write(openTags[colorIndex]);
		size_t plainStart = start;
		for (size_t index = start; index < end; index++) {
			if (SPECIAL_BYTES.html[uint8(fText[index])]) {
				output.Write(fText.data() + plainStart, index - plainStart);
				WriteHtmlEscaped(output, fText.substr(index, 1));
				plainStart = index + 1;
			}
		}
		output.Write(fText.data() + plainStart, end - plainStart);
		if (colorIndex != RangePainter::NO_COLOR)
			output.Write("</span>");
	});
	output.Write("</pre>\n</body>\n</html>\n");
}
