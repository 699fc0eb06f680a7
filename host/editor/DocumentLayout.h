// Where the views of a document window go below its menu bar.
#ifndef _DOCUMENT_LAYOUT_H
#define _DOCUMENT_LAYOUT_H

#include <interface/Rect.h>

class BScrollView;
class BTextView;
class FindBar;
class LineBar;
class LineNumberView;

// Used by the document window's thread. Keeps which bar is shown (find, replace or line, just
// above the status line) and whether the line-number gutter is wanted, and places the bar, the
// gutter and the text's scroll view. A view is shown or hidden only when that changes, since
// IsHidden() also answers for a window not shown yet.
class DocumentLayout
{
public:
	enum bar_kind {
		BAR_NONE,
		BAR_FIND,
		BAR_REPLACE,
		BAR_LINE,
	};

	DocumentLayout(FindBar* findBar, LineBar* lineBar, LineNumberView* gutter);

	bar_kind Bar() const { return fBar; }
	void SetBar(bar_kind kind) { fBar = kind; }
	bool ShowsLineNumbers() const { return fShowLineNumbers; }
	void SetShowsLineNumbers(bool show) { fShowLineNumbers = show; }

	// Everything between top and bottom of bounds; the text view and its scroll view may be
	// null while no document is shown.
	void Place(BRect bounds, float top, float bottom, BScrollView* scrollView, BTextView* textView);
	// The gutter shown has become too narrow for the text's line count.
	bool GutterTooNarrow(const BTextView* textView) const;

private:
	FindBar* fFindBar;
	LineBar* fLineBar;
	LineNumberView* fGutter;
	bar_kind fBar;
	bool fShowLineNumbers;
	bool fFindBarShown;
	bool fLineBarShown;
	bool fGutterShown;
};

#endif // _DOCUMENT_LAYOUT_H
