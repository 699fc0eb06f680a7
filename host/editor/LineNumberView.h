// The gutter beside the document: the number of each line shown, level with the line.
#ifndef _LINE_NUMBER_VIEW_H
#define _LINE_NUMBER_VIEW_H

#include <interface/View.h>

class BTextView;

// Belongs to the document window's thread like its text view. It keeps nothing of the text:
// each Draw asks the text view where its lines are (LineAt, OffsetAt, PointAt), so it
// follows whatever layout the text view has. The window calls TextViewDrawn() after each of
// the text view's draws; the gutter redraws only when the first line shown or the count of
// lines changed.
class LineNumberView : public BView
{
public:
	LineNumberView(BRect frame, BTextView* textView);

	void SetTextView(BTextView* textView);
	void Draw(BRect updateRect) override;
	void TextViewDrawn();
	// The width that holds the numbers of a text of that many lines.
	static float WidthFor(int32 lineCount);

private:
	BTextView* fTextView;
	float fShownTop;
	int32 fShownLines;
};

#endif // _LINE_NUMBER_VIEW_H
