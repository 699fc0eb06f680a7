// The bar under the document for finding, and with its second row for replacing.
#ifndef _FIND_BAR_H
#define _FIND_BAR_H

#include "TextFinder.h"

#include <interface/View.h>

#include <string>

class BarField;
class BCheckBox;

// Belongs to the document window's thread. It only collects what the user asks for and
// posts it to the window, which searches its own text view:
// MSG_FIND_CHANGED when the text or an option changes (find as typed), MSG_FIND_NEXT (with
// "shift" for backwards), MSG_REPLACE, MSG_REPLACE_ALL and MSG_CLOSE_BAR.
class FindBar : public BView
{
public:
	enum : uint32 {
		MSG_FIND_CHANGED = 'Fchg',
		MSG_FIND_NEXT = 'Fnxt',
		MSG_REPLACE = 'Frep',
		MSG_REPLACE_ALL = 'Fral',
		MSG_CLOSE_BAR = 'Fcls',
	};

	static const float ROW_HEIGHT;

	explicit FindBar(BRect frame);

	// The bar's height with or without the replacement row.
	static float HeightFor(bool replacing) { return ROW_HEIGHT * (replacing ? 2 : 1); }
	void SetReplacing(bool replacing);
	bool IsReplacing() const { return fReplacing; }

	std::string Pattern() const;
	std::string Replacement() const;
	FindOptions Options() const;
	// Focuses the find field with its text selected, so that typing replaces it.
	void FocusFind();
	BarField* FindField() const { return fFindField; }
	BarField* ReplaceField() const { return fReplaceField; }

private:
	BarField* fFindField;
	BarField* fReplaceField;
	BCheckBox* fMatchCase;
	BCheckBox* fWholeWord;
	BCheckBox* fWrapAround;
	BView* fReplaceRow;
	bool fReplacing;
};

#endif // _FIND_BAR_H
