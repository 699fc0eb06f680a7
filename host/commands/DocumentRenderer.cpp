// Writing a coloured document as terminal escapes or as a web page.
#include "DocumentRenderer.h"

#include "HostOutput.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

const rgb_color BLACK = {0, 0, 0, 0};

// Bytes that cannot be copied as they are, for each format.
struct SpecialBytes
{
	std::array<bool, 256> ansi{};
	std::array<bool, 256> html{};

	SpecialBytes()
	{
		for (int byte = 0; byte < 0x20; byte++) {
			ansi[byte] = byte != '\t' && byte != '\n';
			html[byte] = byte != '\t' && byte != '\n' && byte != '\r';
		}
		ansi[0x7f] = true;
		html[0x7f] = true;
		html['&'] = html['<'] = html['>'] = true;
	}
};

const SpecialBytes SPECIAL_BYTES;

// Whether two colours show the same: alpha aside.
bool
SameLook(rgb_color first, rgb_color second)
{
	return first.red == second.red && first.green == second.green && first.blue == second.blue;
}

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
			if (SPECIAL_BYTES.html[uint8(character)])
				output.Write("&#xfffd;");
			else
				output.WriteChar(character);
		}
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
	WriteAnsiColor(output, 48, fBackground);
	bool colorWritten = false;
	rgb_color lastColor = BLACK;
	fPainter.ForEachRun([&](size_t start, size_t end, uint32 colorIndex) {
		rgb_color color = colorIndex == RangePainter::NO_COLOR ? BLACK : palette[colorIndex];
		// Colours that differ only in alpha look the same on a terminal.
		if (!colorWritten || !SameLook(color, lastColor)) {
			WriteAnsiColor(output, 38, color);
			colorWritten = true;
			lastColor = color;
		}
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
					output.WriteChar(byte == 0x7f ? '?' : char(byte + '@'));
				}
			}
		}
		output.Write(fText.data() + plainStart, end - plainStart);
	});
	output.Write("\x1b[0m");
}

void
DocumentRenderer::WriteHtml(HostOutput& output, std::string_view title) const
{
	// A style for each colour as it shows, alpha aside; text in the page's own black needs
	// none. Neighbouring runs that look the same share one element.
	const std::vector<rgb_color>& palette = fPainter.Palette();
	std::vector<int32> styleOfColor(palette.size(), -1);
	std::vector<rgb_color> styles;
	for (size_t index = 0; index < palette.size(); index++) {
		rgb_color color = palette[index];
		if (SameLook(color, BLACK))
			continue;
		auto found = std::find_if(styles.begin(), styles.end(),
		                          [color](rgb_color style) { return SameLook(style, color); });
		styleOfColor[index] = int32(found - styles.begin());
		if (found == styles.end())
			styles.push_back(color);
	}

	output.Write("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
	WriteHtmlEscaped(output, title);
	output.Write("</title>\n<style>\nbody, pre { margin: 0; background-color: ");
	WriteCssColor(output, fBackground);
	output.Write("; color: ");
	WriteCssColor(output, BLACK);
	output.Write("; }\npre { padding: 0.5em; }\n");
	std::vector<std::string> openTags;
	for (size_t index = 0; index < styles.size(); index++) {
		output.Write(".c");
		output.WriteDecimal(index);
		output.Write(" { color: ");
		WriteCssColor(output, styles[index]);
		output.Write("; }\n");
		openTags.push_back("<span class=\"c" + std::to_string(index) + "\">");
	}
	output.Write("</style>\n</head>\n<body>\n<pre>");

	int32 openStyle = -1;
	fPainter.ForEachRun([&](size_t start, size_t end, uint32 colorIndex) {
		int32 style = colorIndex == RangePainter::NO_COLOR ? -1 : styleOfColor[colorIndex];
		if (style != openStyle) {
			if (openStyle >= 0)
				output.Write("</span>");
			if (style >= 0)
				output.Write(openTags[style]);
			openStyle = style;
		}
		size_t plainStart = start;
		for (size_t index = start; index < end; index++) {
			if (SPECIAL_BYTES.html[uint8(fText[index])]) {
				output.Write(fText.data() + plainStart, index - plainStart);
				WriteHtmlEscaped(output, fText.substr(index, 1));
				plainStart = index + 1;
			}
		}
		output.Write(fText.data() + plainStart, end - plainStart);
	});
	if (openStyle >= 0)
		output.Write("</span>");
	output.Write("</pre>\n</body>\n</html>\n");
}
