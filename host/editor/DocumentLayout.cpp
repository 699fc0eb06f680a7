// Placing the find and line bars, the gutter and the text of a document window.
#include "DocumentLayout.h"

#include "FindBar.h"
#include "LineBar.h"
#include "LineNumberView.h"

#include <interface/ScrollView.h>
#include <interface/TextView.h>

namespace {

// The shown flag is the caller's record of the view's state, so Show() and Hide() are called only
// on a change and stay paired.
void
SetShown(BView* view, bool& shown, bool show)
{
	if (shown == show)
		return;
	shown = show;
	if (show)
		view->Show();
	else
		view->Hide();
}

} // namespace

// The starting flags must match the views as handed over: DocumentWindow hides both bars before it
// builds the layout and leaves the gutter visible.
DocumentLayout::DocumentLayout(FindBar* findBar, LineBar* lineBar, LineNumberView* gutter)
    : fFindBar(findBar), fLineBar(lineBar), fGutter(gutter), fBar(BAR_NONE), fShowLineNumbers(true),
      fFindBarShown(false), fLineBarShown(false), fGutterShown(true)
{
}

void
DocumentLayout::Place(BRect bounds, float top, float bottom, BScrollView* scrollView,
                      BTextView* textView)
{
	fFindBar->SetReplacing(fBar == BAR_REPLACE);
	BView* bar = fBar == BAR_LINE                          ? static_cast<BView*>(fLineBar)
	             : fBar == BAR_FIND || fBar == BAR_REPLACE ? static_cast<BView*>(fFindBar)
	                                                       : nullptr;
	SetShown(fFindBar, fFindBarShown, bar == fFindBar);
	SetShown(fLineBar, fLineBarShown, bar == fLineBar);
	if (bar != nullptr) {
		float height = bar == fLineBar ? LineBar::HEIGHT : FindBar::HeightFor(fBar == BAR_REPLACE);
		// A Be rectangle covers one pixel more than its width or height. With bottom 499 and
		// height 30, the bar moves to 470, is resized to 29 and covers 470 to 499; the text then
		// ends at 469.
		bar->MoveTo(0, bottom - height + 1);
		bar->ResizeTo(bounds.Width(), height - 1);
		bottom -= height;
	}

	float gutter = 0;
	if (fShowLineNumbers && textView != nullptr) {
		gutter = LineNumberView::WidthFor(textView->CountLines());
		fGutter->MoveTo(0, top);
		fGutter->ResizeTo(gutter - 1, bottom - top);
	}
	SetShown(fGutter, fGutterShown, gutter > 0);
	if (scrollView != nullptr) {
		scrollView->MoveTo(gutter, top);
		// A scroll view must come with its text view, which is read below without a check. This
		// resize comes first so that Bounds() there gives the new size.
		scrollView->ResizeTo(bounds.right - gutter, bottom - top);
		// The text rectangle follows the view's width less its margins.
		BRect textBounds = textView->Bounds();
		BRect textRect(0, 0, textBounds.Width(), textBounds.Height());
		textRect.InsetBy(4, 2);
		textView->SetTextRect(textRect);
	}
	fGutter->Invalidate();
}

// The 1 added undoes the 1 that Place() takes off. Only a gutter too narrow counts; one wider than
// needed stays until the next Place().
bool
DocumentLayout::GutterTooNarrow(const BTextView* textView) const
{
	return fShowLineNumbers &&
	       fGutter->Bounds().Width() + 1 < LineNumberView::WidthFor(textView->CountLines());
}
