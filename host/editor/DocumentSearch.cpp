// The document window's searches, over its text view.
#include "DocumentSearch.h"

#include "BarField.h"
#include "FindBar.h"
#include "LineBar.h"
#include "TextFinder.h"

#include <interface/TextView.h>

#include <algorithm>
#include <cstdio>

// Both bars are kept by reference and read afresh at each call, so they must outlive this object.
DocumentSearch::DocumentSearch(const FindBar& findBar, const LineBar& lineBar)
    : fFindBar(findBar), fLineBar(lineBar)
{
}

std::string
DocumentSearch::Find(BTextView* textView, bool backwards, bool fromSelectionStart) const
{
	std::string pattern = fFindBar.Pattern();
	if (pattern.empty())
		return std::string();
	TextFinder finder(pattern, fFindBar.Options());
	int32 start;
	int32 end;
	textView->GetSelection(&start, &end);
	// With bytes 10 to 13 selected, a search while typing starts at 10, so a longer pattern can
	// still match in the same place. Find Next starts at 13, past the current match, and Find
	// Previous at 10.
	int32 from = backwards || fromSelectionStart ? start : end;
	int32 found = finder.Find(textView->Text(), textView->TextLength(), from,
	                          backwards ? FIND_BACKWARD : FIND_FORWARD);
	// A negative offset means no match; the selection then stays as it was.
	if (found < 0)
		return "\"" + pattern + "\" not found";
	textView->Select(found, found + finder.PatternLength());
	textView->ScrollToSelection();
	return std::string();
}

std::optional<std::string>
DocumentSearch::Replace(BTextView* textView) const
{
	std::string pattern = fFindBar.Pattern();
	if (pattern.empty())
		return std::nullopt;
	TextFinder finder(pattern, fFindBar.Options());
	int32 start;
	int32 end;
	textView->GetSelection(&start, &end);
	// The selection is replaced only if it is itself a match, in length and in content. Any other
	// selection is left alone, and the call just finds the next match.
	if (end - start == finder.PatternLength() &&
	    finder.MatchesAt(textView->Text(), textView->TextLength(), start)) {
		std::string replacement = fFindBar.Replacement();
		textView->Replace(start, end, replacement.data(), int32(replacement.size()));
	}
	return Find(textView, false, false);
}

std::optional<std::string>
DocumentSearch::ReplaceAll(BTextView* textView) const
{
	std::string pattern = fFindBar.Pattern();
	if (pattern.empty())
		return std::nullopt;
	TextFinder finder(pattern, fFindBar.Options());
	std::string replaced;
	int32 start = 0;
	int32 end = 0;
	// The finder fills in the range to change and its new text, not the whole document. Replacing
	// "a" with "bb" in "xaya" gives start 1, end 4 and "bbybb".
	int32 count = finder.ReplaceAll(textView->Text(), textView->TextLength(),
	                                fFindBar.Replacement(), &replaced, &start, &end);
	if (count == 0)
		return "\"" + pattern + "\" not found";
	// One change from the first match to the end of the last: one step to undo.
	textView->Replace(start, end, replaced.data(), int32(replaced.size()));
	textView->ScrollToSelection();
	char note[64];
	snprintf(note, sizeof(note), "%d replaced", int(count));
	return std::string(note);
}

bool
DocumentSearch::GoToLine(BTextView* textView, std::string* note) const
{
	int32 line = fLineBar.Line();
	if (line <= 0) {
		*note = "not a line number";
		return false;
	}
	// Lines count from 1 for the user and from 0 for OffsetAt(). In a text of 120 lines, 500
	// becomes 120 and the caret goes to line index 119.
	line = std::min(line, textView->CountLines());
	int32 offset = textView->OffsetAt(line - 1);
	textView->Select(offset, offset);
	textView->ScrollToSelection();
	return true;
}

void
DocumentSearch::TakeSelection(const BTextView* textView, FindBar& findBar) const
{
	int32 start;
	int32 end;
	textView->GetSelection(&start, &end);
	// An empty selection, one of 256 bytes or more, or one reaching into another line leaves the
	// field as it was. A line selected with its line feed ends on the next line, so it is not
	// taken.
	if (end > start && end - start < 256 && textView->LineAt(start) == textView->LineAt(end)) {
		std::string selected(size_t(end - start), '\0');
		// GetText() also writes a closing NUL, which lands on the string's own terminator.
		textView->GetText(start, end - start, selected.data());
		findBar.FindField()->SetText(selected.c_str());
	}
}
