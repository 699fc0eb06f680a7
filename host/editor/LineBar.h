// The bar under the document that asks for a line to go to.
#ifndef _LINE_BAR_H
#define _LINE_BAR_H

#include <interface/View.h>

#include <string>

class BarField;

// Belongs to the document window's thread; posts MSG_GO_TO_LINE on Enter or its button and
// FindBar::MSG_CLOSE_BAR on Escape.
class LineBar : public BView
{
public:
	enum : uint32 {
		MSG_GO_TO_LINE = 'Lgo ',
	};

	static const float HEIGHT;

	explicit LineBar(BRect frame);

	// The line typed, from 1, or 0 when the field holds no number.
	int32 Line() const;
	void FocusField();
	BarField* Field() const { return fField; }

private:
	BarField* fField;
};

#endif // _LINE_BAR_H
