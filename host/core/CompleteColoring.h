// Colouring a whole text so that every word gets the colour its colorer gives it at its place.
#ifndef _COMPLETE_COLORING_H
#define _COMPLETE_COLORING_H

#include "RangePainter.h"
#include "RangeRule.h"

#include <addon/SyntaxColorer.h>

#include <vector>

// The colorer's whole parse steps over some words (those behind two delimiters in a row and
// the one-letter ones among them). After it and its walk, each word that no range reached is
// offered to the colorer with TextInserted at its first byte, as if it had just been typed,
// and a second walk delivers what that gives. Both passes are linear in the text; the second
// calls the colorer once per missed word only.
class CompleteColoring
{
public:
	// text holds length bytes and a NUL; the painter covers at least them. The painter is
	// resolved on return. The colorer is called on the calling thread only; up to threads
	// threads look for the missed words (0: as OfferMissedWords() chooses).
	static void Run(SyntaxColorer& colorer, const char* text, int32 length, const RangeRule& rule,
	                RangePainter& painter, int threads = 0);

	// Hands the pending ranges to the painter, as the rule applies it, going on from where the
	// colorer's last walk stopped (from the first range after InitColorGet).
	static void Walk(SyntaxColorer& colorer, const char* text, int32 length, const RangeRule& rule,
	                 RangePainter& painter);

	// Calls TextInserted at the first byte of each word of the text that lies where the
	// resolved painter has no colour, in the order of the text; answers how many it offered.
	// The words are looked for in pieces of about pieceBytes bytes (0: a size of its own
	// choosing) on up to threads threads (0: two for a large text, else one), and offered
	// on the calling thread.
	static int32 OfferMissedWords(SyntaxColorer& colorer, const char* text, int32 length,
	                              const RangeRule& rule, const RangePainter& painter,
	                              int threads = 0, size_t pieceBytes = 0);

private:
	static constexpr size_t OFFER_PIECE_BYTES = size_t(1) << 16;

	// The first bytes of the missed words from from to to, from a multiple of 64.
	static void _FindMissedWords(const char* text, size_t length, const RangeRule& rule,
	                             const RangePainter& painter, size_t from, size_t to,
	                             std::vector<int32>& starts);
};

#endif // _COMPLETE_COLORING_H
