// Finding, replacing and going to a line in a document's text, as its bars ask.
#ifndef _DOCUMENT_SEARCH_H
#define _DOCUMENT_SEARCH_H

#include <optional>
#include <string>

class BTextView;
class FindBar;
class LineBar;

// Used by the document window's thread on its current text view. Each call selects what it
// found and returns the note for the status line: empty to clear it, none to leave it.
class DocumentSearch
{
public:
	DocumentSearch(const FindBar& findBar, const LineBar& lineBar);

	// As typed (fromSelectionStart), the match under the caret may only grow; otherwise the
	// next match (or the previous one) is wanted.
	std::string Find(BTextView* textView, bool backwards, bool fromSelectionStart) const;
	// The match selected is replaced; without one, Replace only finds the next.
	std::optional<std::string> Replace(BTextView* textView) const;
	// Every match, as one change (one step to undo).
	std::optional<std::string> ReplaceAll(BTextView* textView) const;
	// Moves the caret to the start of the bar's line; false, with the note, when the bar
	// holds no line number.
	bool GoToLine(BTextView* textView, std::string* note) const;
	// A selection within one line is what the user most likely wants to find: it goes into
	// the find field.
	void TakeSelection(const BTextView* textView, FindBar& findBar) const;

private:
	const FindBar& fFindBar;
	const LineBar& fLineBar;
};

#endif // _DOCUMENT_SEARCH_H
