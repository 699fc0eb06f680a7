// Where the colouring session's colours go: the byte colours of a text view.
#ifndef _TEXT_VIEW_COLORS_H
#define _TEXT_VIEW_COLORS_H

#include "ColoringSession.h"

class BTextView;

// Used with the text view's window locked. Only the colour changes: the document keeps the
// font it was given, and a colour alone moves no line, so nothing is laid out again.
class TextViewColors : public ColoringSession::Target
{
public:
	TextViewColors();

	void SetTextView(BTextView* view) { fView = view; }
	void ApplyColor(int32 start, int32 end, rgb_color color) override;

private:
	BTextView* fView;
};

#endif // _TEXT_VIEW_COLORS_H
