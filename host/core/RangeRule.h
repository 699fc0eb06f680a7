// Which bytes of the text a delivered range colours: the host's reading of the three kinds.
#ifndef _RANGE_RULE_H
#define _RANGE_RULE_H

#include "WordFileFacts.h"

#include <support/SupportDefs.h>

// The colorer hands over every range in one form, (start, end), but the three kinds mean
// different bytes by it:
//
//  - a line comment runs from its marker to the line feed that ends its line (or to the end
//    of the text); it colours from the marker up to the end of the line, without the line
//    feed and without a carriage return before it;
//  - a string runs from its opening double quote to its closing one; it colours both quotes
//    and what lies between;
//  - a keyword or plain word starts at the delimiter before the word (at -1 for the text's
//    first word); it colours from the byte after its start to its end, so that the
//    delimiter keeps its own colour. A range that starts at 0 where no delimiter stands
//    colours from 0: there the colorer had no delimiter to start at.
//
// A comment is told by the module's marker standing at its start and a line's end at its
// end; a string by a double quote at each end. Everything is clipped to the text.
class RangeRule
{
public:
	RangeRule() : fCommentLead(NO_LEAD) {}
	explicit RangeRule(const WordFileFacts& facts) : fFacts(facts), fCommentLead(_Lead(facts)) {}

	const WordFileFacts& Facts() const { return fFacts; }

	// The bytes [first, last] that the range colours in text (length bytes, the colorer's
	// text); false when it colours none. Inline, and with a branch only where a comment or
	// a string may be: it runs for every range of a walk, and most are words.
	bool Apply(const char* text, int32 length, int32 start, int32 end, int32& first,
	           int32& last) const
	{
		if (start >= length || end < start || end < 0)
			return false;
		int startByte = start >= 0 ? uint8(text[start]) : -1;
		int endByte = end < length ? uint8(text[end]) : '\n';
		if ((endByte == '\n') & ((startByte == fCommentLead) | (fCommentLead == ANY_LEAD)) &&
		    _IsComment(text, length, start, end, first, last))
			return last >= first;
		if ((startByte == '"') & (endByte == '"') & (end > start)) {
			first = start;
			last = end;
			return true;
		}
		// The colorer starts the first word's range at 0 also when no delimiter stands there.
		first = start == 0 && !fFacts.IsDelimiter(uint8(text[0])) ? 0
		        : start + 1 > 0                                   ? start + 1
		                                                          : 0;
		last = end < length ? end : length - 1;
		return last >= first;
	}

private:
	// The first byte of the comment marker; ANY_LEAD for an empty marker, NO_LEAD for none.
	static constexpr int NO_LEAD = -2;
	static constexpr int ANY_LEAD = 256;
	static int _Lead(const WordFileFacts& facts)
	{
		if (!facts.HasLineComment())
			return NO_LEAD;
		return facts.LineComment().empty() ? ANY_LEAD : uint8(facts.LineComment()[0]);
	}

	// Whether a range that ends a line starts at the comment marker, and if so the bytes it
	// colours.
	bool _IsComment(const char* text, int32 length, int32 start, int32 end, int32& first,
	                int32& last) const;

	WordFileFacts fFacts;
	int fCommentLead;
};

#endif // _RANGE_RULE_H
