// Writes a coloured document for a person to look at: as terminal escapes or as a web page.
#ifndef _DOCUMENT_RENDERER_H
#define _DOCUMENT_RENDERER_H

#include "RangePainter.h"

#include <functional>
#include <string_view>
#include <vector>

class HostOutput;

// Bytes that no range colours are shown in the plain colour (the module's text colour).
// Colours are written without their alpha byte, which the modules leave at 0 for opaque
// colours. Writing merges the painter's colours that show the same (MergeColors), so that
// the writers meet only the stretches where what is shown changes.
class DocumentRenderer
{
public:
	enum line_numbers {
		WITHOUT_LINE_NUMBERS,
		WITH_LINE_NUMBERS,
	};

	DocumentRenderer(std::string_view text, RangePainter& painter, rgb_color background,
	                 rgb_color plain, line_numbers numbers = WITHOUT_LINE_NUMBERS);

	// A large document is written in pieces of about pieceBytes bytes (0: a size of the
	// renderer's choosing) on up to threads threads, the calling one among them, and passed
	// to the output in order: the same bytes as on one thread. The default is what
	// OrderedWork::ThreadsFor() gives for the document's size.
	void SetSharing(int threads, size_t pieceBytes = 0);

	// 24-bit colour escapes on the module's background, line by line: each line starts
	// with the background and its colour and ends with a reset, so that any line shown
	// alone (by grep, or by a pager from the middle) keeps its colours, and a carriage
	// return before a line feed comes after the reset, where it erases nothing. Control
	// bytes other than tab and line feed (and that carriage return) are shown as ^X, so
	// that a document cannot send commands to the terminal that shows it.
	void WriteAnsi(HostOutput& output) const;
	// A whole page: a style for each colour, the text in a <pre> with its markup escaped.
	void WriteHtml(HostOutput& output, std::string_view title) const;

private:
	// Large enough to be worth handing to another thread, small enough that the memory of
	// the pieces on their way stays small; pieces come out about this many times larger.
	static constexpr size_t PIECE_BYTES = size_t(1) << 16;
	static constexpr size_t PIECE_GROWTH = 3;

	struct Piece
	{
		size_t from;
		size_t to;
		int64 linesBefore; // counted only for line numbers
	};
	typedef std::function<void(HostOutput& output, const Piece& piece)> PieceWriter;

	void _MergeSameLooks() const;
	// The document cut into pieces, and its number of lines.
	std::vector<Piece> _Pieces(int64& lines) const;
	void _WritePieces(HostOutput& output, const std::vector<Piece>& pieces,
	                  const PieceWriter& write) const;
	static int _NumberWidth(int64 lines);
	void _WriteNumber(HostOutput& output, int64 number, int width) const;

	std::string_view fText;
	RangePainter& fPainter;
	rgb_color fBackground;
	rgb_color fPlain;
	line_numbers fNumbers;
	int fThreads;
	size_t fPieceBytes;
};

#endif // _DOCUMENT_RENDERER_H
