// Writing a coloured document as terminal escapes or as a web page.
#include "DocumentRenderer.h"

#include "HostOutput.h"
#include "OrderedWork.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Bytes that cannot be copied as they are, for each format.
struct SpecialBytes
{
	std::array<bool, 256> html{};
	// Where the terminal writer must look closer: the bytes it shows otherwise, line feeds,
	// and the bytes that may be or begin a C1 control.
	std::array<bool, 256> ansiStop{};
	// The same for a page with line numbers: the escaped bytes and line feeds.
	std::array<bool, 256> numberedHtmlStop{};

	SpecialBytes()
	{
		for (int byte = 0; byte < 0x20; byte++) {
			ansiStop[byte] = byte != '\t';
			html[byte] = byte != '\t' && byte != '\n' && byte != '\r';
		}
		ansiStop[0x7f] = true;
		html[0x7f] = true;
		html['&'] = html['<'] = html['>'] = true;
		for (int byte = 0x80; byte <= 0x9f; byte++)
			ansiStop[byte] = true;
		ansiStop[0xc2] = true;
		numberedHtmlStop = html;
		numberedHtmlStop['\n'] = true;
	}
};

const SpecialBytes SPECIAL_BYTES;

enum stop_kind {
	STOP_HTML,
	STOP_NUMBERED_HTML,
	STOP_ANSI,
};

// Finds the bytes a writer must look at, across the runs of colour: sixteen bytes at a time
// through a test that matches at least the bytes the table marks, then the table.
class StopFinder
{
public:
	StopFinder(std::string_view text, const std::array<bool, 256>& stops, stop_kind kind)
	    : fText(text.data()), fSize(text.size()), fStops(stops.data()), fKind(kind)
	{
	}

	// The first marked byte from from on, or the text's size.
	size_t From(size_t from) const
	{
		for (;; from++) {
			from = _Candidate(from);
			if (from >= fSize || fStops[uint8(fText[from])])
				return from;
		}
	}

private:
	typedef uint8 Bytes __attribute__((vector_size(16)));

	size_t _Candidate(size_t from) const
	{
		for (; from + sizeof(Bytes) <= fSize; from += sizeof(Bytes)) {
			Bytes bytes;
			memcpy(&bytes, fText + from, sizeof(bytes));
			auto marked = (bytes < 0x20) & (bytes != '\t');
			if (fKind == STOP_ANSI)
				marked |= (bytes == 0x7f) | (bytes == 0xc2) | ((bytes >= 0x80) & (bytes <= 0x9f));
			else {
				marked &= (bytes != '\r');
				if (fKind == STOP_HTML)
					marked &= (bytes != '\n');
				marked |= (bytes == '&') | (bytes == '<') | (bytes == '>') | (bytes == 0x7f);
			}
			uint64 halves[2];
			memcpy(halves, &marked, sizeof(halves));
			if (halves[0] != 0)
				return from + size_t(__builtin_ctzll(halves[0])) / 8;
			if (halves[1] != 0)
				return from + 8 + size_t(__builtin_ctzll(halves[1])) / 8;
		}
		while (from < fSize && !fStops[uint8(fText[from])])
			from++;
		return from;
	}

	const char* fText;
	size_t fSize;
	const bool* fStops;
	stop_kind fKind;
};

// Whether two colours show the same: alpha aside.
bool
SameLook(rgb_color first, rgb_color second)
{
	return first.red == second.red && first.green == second.green && first.blue == second.blue;
}

std::string
AnsiColor(int layer, rgb_color color)
{
	return "\x1b[" + std::to_string(layer) + ";2;" + std::to_string(color.red) + ";" +
	       std::to_string(color.green) + ";" + std::to_string(color.blue) + "m";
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

// A piece of the document: copied as a block when the document goes on far enough behind it.
inline void
WriteText(HostOutput& output, std::string_view text, size_t from, size_t to)
{
	if (from + HostOutput::BLOCK_BYTES <= text.size())
		output.WriteFromBlock(text.data() + from, to - from);
	else
		output.Write(text.data() + from, to - from);
}

// A tag or an escape, kept in a block of its own so that it is written as one.
struct Markup
{
	char bytes[HostOutput::BLOCK_BYTES];
	size_t length;

	std::string text;

	explicit Markup(const std::string& markup) : bytes{}, length(markup.size()), text(markup)
	{
		memcpy(bytes, text.data(), std::min(length, sizeof(bytes)));
	}
	void WriteTo(HostOutput& output) const
	{
		if (length <= sizeof(bytes))
			output.WriteFromBlock(bytes, length);
		else
			output.Write(text);
	}
};

} // namespace

DocumentRenderer::DocumentRenderer(std::string_view text, RangePainter& painter,
                                   rgb_color background, rgb_color plain, line_numbers numbers)
    : fText(text), fPainter(painter), fBackground(background), fPlain(plain), fNumbers(numbers),
      fThreads(OrderedWork::ThreadsFor(text.size())), fPieceBytes(0)
{
}

void
DocumentRenderer::_MergeSameLooks() const
{
	// Each colour becomes the first of the palette that looks the same, or none where it
	// looks like the plain colour, which uncoloured bytes show.
	const std::vector<rgb_color>& palette = fPainter.Palette();
	std::vector<uint32> sameAs(palette.size(), RangePainter::NO_COLOR);
	for (size_t index = 0; index < palette.size(); index++) {
		if (SameLook(palette[index], fPlain))
			continue;
		sameAs[index] = uint32(index);
		for (size_t earlier = 0; earlier < index; earlier++) {
			if (SameLook(palette[earlier], palette[index])) {
				sameAs[index] = uint32(earlier);
				break;
			}
		}
	}
	fPainter.MergeColors(sameAs, fThreads);
}

int
DocumentRenderer::_NumberWidth(int64 lines)
{
	int width = 1;
	for (; lines >= 10; lines /= 10)
		width++;
	return width;
}

void
DocumentRenderer::_WriteNumber(HostOutput& output, int64 number, int width) const
{
	// Right-aligned in width, then a space; written by hand, as it is once a line.
	char digits[32];
	char* end = digits + sizeof(digits);
	char* first = end;
	*--first = ' ';
	uint64 rest = uint64(number);
	do {
		*--first = char('0' + rest % 10);
		rest /= 10;
	} while (rest > 0);
	while (end - first - 1 < width && first > digits)
		*--first = ' ';
	output.Write(first, size_t(end - first));
}

void
DocumentRenderer::SetSharing(int threads, size_t pieceBytes)
{
	fThreads = std::max(threads, 1);
	fPieceBytes = pieceBytes;
}

std::vector<DocumentRenderer::Piece>
DocumentRenderer::_Pieces(int64& lines) const
{
	const char* text = fText.data();
	const size_t size = fText.size();
	std::vector<Piece> pieces;
	size_t pieceBytes = fPieceBytes != 0 ? fPieceBytes : PIECE_BYTES;
	if (fThreads <= 1)
		pieceBytes = std::max<size_t>(size, 1);
	// A piece ends after a line feed where one comes soon after its size, else where its
	// size ends: the writers carry what a line's start would tell them either way.
	for (size_t from = 0; from < size;) {
		size_t to = size - from > pieceBytes ? from + pieceBytes : size;
		if (to < size) {
			size_t reach = std::min(size - to, pieceBytes / 2);
			const void* lineEnd = memchr(text + to, '\n', reach);
			if (lineEnd != nullptr)
				to = size_t(static_cast<const char*>(lineEnd) - text) + 1;
		}
		pieces.push_back(Piece{from, to, 0});
		from = to;
	}
	// The lines before each piece, counted piece by piece.
	lines = 1;
	if (fNumbers == WITH_LINE_NUMBERS) {
		std::vector<int64> lineEnds(pieces.size());
		OrderedWork::ForEach(pieces.size(), fThreads, [&](size_t index, size_t) {
			lineEnds[index] = std::count(text + pieces[index].from, text + pieces[index].to, '\n');
		});
		int64 before = 0;
		for (size_t index = 0; index < pieces.size(); index++) {
			pieces[index].linesBefore = before;
			before += lineEnds[index];
		}
		lines += before;
	}
	return pieces;
}

void
DocumentRenderer::_WritePieces(HostOutput& output, const std::vector<Piece>& pieces,
                               const PieceWriter& write) const
{
	if (fThreads <= 1 || pieces.size() <= 1) {
		for (const Piece& piece : pieces)
			write(output, piece);
		return;
	}
	// Each piece is written into memory of its own slot and passed on in order. The slots'
	// memory is mapped in here, before the threads start: their page faults, taken at once,
	// would wait for one another longer than the writing takes.
	size_t window = std::min(size_t(fThreads) * 2, pieces.size());
	// Each writer on a cache line of its own: the threads write their lengths all the time.
	struct alignas(128) Slot
	{
		HostOutput output;
	};
	std::unique_ptr<Slot[]> kept(new Slot[window]);
	size_t pieceBytes = (pieces.back().to + pieces.size() - 1) / pieces.size();
	for (size_t slot = 0; slot < window; slot++)
		kept[slot].output.Reserve(pieceBytes * PIECE_GROWTH);
	OrderedWork::Run(
	        pieces.size(), fThreads, window,
	        [&](size_t index, size_t slot) {
		        kept[slot].output.Clear();
		        write(kept[slot].output, pieces[index]);
	        },
	        [&](size_t, size_t slot) {
		        output.Write(kept[slot].output.Kept());
		        // Once a write has failed, the rest would only be dropped.
		        return output.Status() == B_OK;
	        });
}

void
DocumentRenderer::WriteAnsi(HostOutput& output) const
{
	_MergeSameLooks();
	// Each colour's escape is made once: a document changes colour every few bytes.
	const std::vector<rgb_color>& palette = fPainter.Palette();
	std::vector<Markup> escapes;
	for (rgb_color color : palette)
		escapes.emplace_back(AnsiColor(38, color));
	const Markup plainEscape(AnsiColor(38, fPlain));
	const Markup lineStart(AnsiColor(48, fBackground));
	const Markup lineEnd("\x1b[K\x1b[0m");
	const char* text = fText.data();
	const size_t size = fText.size();
	int64 lines = 0;
	std::vector<Piece> pieces = _Pieces(lines);
	int numberWidth = fNumbers == WITH_LINE_NUMBERS ? _NumberWidth(lines) : 0;
	const StopFinder stops(fText, SPECIAL_BYTES.ansiStop, STOP_ANSI);

	_WritePieces(output, pieces, [&](HostOutput& output, const Piece& piece) {
		// What the bytes before the piece left: a line open or not, and its colour.
		bool lineOpen = piece.from > 0 && text[piece.from - 1] != '\n';
		uint32 colorBefore =
		        piece.from > 0 ? fPainter.ColorIndexAt(piece.from - 1) : RangePainter::NO_COLOR;
		rgb_color color = colorBefore == RangePainter::NO_COLOR ? fPlain : palette[colorBefore];
		const Markup* colorEscape =
		        colorBefore == RangePainter::NO_COLOR ? &plainEscape : &escapes[colorBefore];
		int64 lineNumber = piece.linesBefore + (lineOpen ? 1 : 0);
		auto openLine = [&]() {
			lineStart.WriteTo(output);
			if (numberWidth > 0) {
				plainEscape.WriteTo(output);
				_WriteNumber(output, ++lineNumber, numberWidth);
			}
			colorEscape->WriteTo(output);
			lineOpen = true;
		};
		// The next byte to look at, found once for all the runs it lies beyond.
		size_t index = stops.From(piece.from);
		fPainter.ForEachRun(piece.from, piece.to, [&](size_t start, size_t end, uint32 colorIndex) {
			rgb_color runColor =
			        colorIndex == RangePainter::NO_COLOR ? fPlain : palette[colorIndex];
			// Colours that differ only in alpha look the same on a terminal.
			if (!SameLook(runColor, color)) {
				color = runColor;
				colorEscape =
				        colorIndex == RangePainter::NO_COLOR ? &plainEscape : &escapes[colorIndex];
				if (lineOpen)
					colorEscape->WriteTo(output);
			}
			if (!lineOpen)
				openLine();
			size_t plainStart = start;
			for (; index < end; index = stops.From(index + 1)) {
				uint8 byte = text[index];
				if (byte == '\n') {
					// The background reaches the end of the terminal's line; the reset closes
					// the line before its line ending.
					WriteText(output, fText, plainStart, index);
					lineEnd.WriteTo(output);
					if (index > 0 && text[index - 1] == '\r')
						output.WriteChar('\r');
					output.WriteChar('\n');
					plainStart = index + 1;
					lineOpen = false;
					if (index + 1 < end)
						openLine();
				} else if (byte == 0xc2) {
					// The lead of a C1 control: the control is shown with its second byte.
					if (index + 1 < size && uint8(text[index + 1]) >= 0x80 &&
					    uint8(text[index + 1]) <= 0x9f) {
						WriteText(output, fText, plainStart, index);
						plainStart = index + 1;
					}
				} else if (byte >= 0x80) {
					// Shown as cat -v shows it, so that no terminal acts on it.
					if (HostOutput::IsC1Control(fText, index)) {
						WriteText(output, fText, plainStart, index);
						plainStart = index + 1;
						output.Write("M-^");
						output.WriteChar(char(byte - 0x80 + '@'));
					}
				} else {
					WriteText(output, fText, plainStart, index);
					plainStart = index + 1;
					if (byte != '\r' || index + 1 >= size || text[index + 1] != '\n') {
						output.WriteChar('^');
						output.WriteChar(byte == 0x7f ? '?' : char(byte + '@'));
					}
				}
			}
			WriteText(output, fText, plainStart, end);
		});
	});
	// A last line without a line feed is still open.
	if (size > 0 && text[size - 1] != '\n')
		output.Write("\x1b[0m");
}

void
DocumentRenderer::WriteHtml(HostOutput& output, std::string_view title) const
{
	// A style for each colour as it shows, alpha aside; text in the page's own plain colour
	// needs none. Neighbouring runs that look the same share one element.
	_MergeSameLooks();
	const std::vector<rgb_color>& palette = fPainter.Palette();
	std::vector<int32> styleOfColor(palette.size(), -1);
	std::vector<rgb_color> styles;
	for (size_t index = 0; index < palette.size(); index++) {
		rgb_color color = palette[index];
		if (SameLook(color, fPlain))
			continue;
		auto found = std::find_if(styles.begin(), styles.end(),
		                          [color](rgb_color style) { return SameLook(style, color); });
		styleOfColor[index] = int32(found - styles.begin());
		if (found == styles.end())
			styles.push_back(color);
	}
	auto styleAt = [&](size_t index) {
		uint32 colorIndex = fPainter.ColorIndexAt(index);
		return colorIndex == RangePainter::NO_COLOR ? -1 : styleOfColor[colorIndex];
	};

	output.Write("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
	WriteHtmlEscaped(output, title);
	output.Write("</title>\n<style>\nbody, pre { margin: 0; background-color: ");
	WriteCssColor(output, fBackground);
	output.Write("; color: ");
	WriteCssColor(output, fPlain);
	output.Write("; }\npre { padding: 0.5em; }\n");
	if (fNumbers == WITH_LINE_NUMBERS)
		output.Write(".n { opacity: 0.6; user-select: none; }\n");
	std::vector<Markup> openTags;
	// From one style straight to another.
	std::vector<Markup> switchTags;
	for (size_t index = 0; index < styles.size(); index++) {
		output.Write(".c");
		output.WriteDecimal(index);
		output.Write(" { color: ");
		WriteCssColor(output, styles[index]);
		output.Write("; }\n");
		std::string tag = "<span class=\"c" + std::to_string(index) + "\">";
		openTags.emplace_back(tag);
		switchTags.emplace_back("</span>" + tag);
	}
	output.Write("</style>\n</head>\n<body>\n<pre>");

	const char* text = fText.data();
	int64 lines = 0;
	std::vector<Piece> pieces = _Pieces(lines);
	int numberWidth = fNumbers == WITH_LINE_NUMBERS ? _NumberWidth(lines) : 0;
	const StopFinder stops(fText,
	                       numberWidth > 0 ? SPECIAL_BYTES.numberedHtmlStop : SPECIAL_BYTES.html,
	                       numberWidth > 0 ? STOP_NUMBERED_HTML : STOP_HTML);

	_WritePieces(output, pieces, [&](HostOutput& output, const Piece& piece) {
		// The style the bytes before the piece left open, and the numbers written so far.
		int32 openStyle = piece.from > 0 ? styleAt(piece.from - 1) : -1;
		int64 lineNumber = piece.from > 0 ? piece.linesBefore + 1 : 0;
		// The number stands outside the line's colour, which goes on behind it.
		auto writeNumber = [&]() {
			if (openStyle >= 0)
				output.Write("</span>");
			output.Write("<span class=\"n\">");
			_WriteNumber(output, ++lineNumber, numberWidth);
			output.Write("</span>");
			if (openStyle >= 0)
				openTags[openStyle].WriteTo(output);
		};
		if (numberWidth > 0 && piece.from == 0)
			writeNumber();
		// The next byte to look at, found once for all the runs it lies beyond.
		size_t index = stops.From(piece.from);
		fPainter.ForEachRun(piece.from, piece.to, [&](size_t start, size_t end, uint32 colorIndex) {
			int32 style = colorIndex == RangePainter::NO_COLOR ? -1 : styleOfColor[colorIndex];
			if (style != openStyle) {
				if (style < 0)
					output.Write("</span>");
				else
					(openStyle >= 0 ? switchTags : openTags)[style].WriteTo(output);
				openStyle = style;
			}
			size_t plainStart = start;
			for (; index < end; index = stops.From(index + 1)) {
				uint8 byte = text[index];
				if (byte == '\n') {
					if (index + 1 < fText.size()) {
						WriteText(output, fText, plainStart, index + 1);
						plainStart = index + 1;
						writeNumber();
					}
				} else {
					WriteText(output, fText, plainStart, index);
					WriteHtmlEscaped(output, fText.substr(index, 1));
					plainStart = index + 1;
				}
			}
			WriteText(output, fText, plainStart, end);
		});
	});
	if (!fText.empty() && styleAt(fText.size() - 1) >= 0)
		output.Write("</span>");
	output.Write("</pre>\n</body>\n</html>\n");
}
