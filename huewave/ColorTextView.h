// The input view of Huewave's window: one line of text shown in its own gradient.
#ifndef _COLOR_TEXT_VIEW_H
#define _COLOR_TEXT_VIEW_H

#include "GradientGenerator.h"
#include "SharedColor.h"

#include <interface/TextView.h>
#include <support/String.h>

// CColorTextView belongs to its window's thread, as every text view does: the hooks and
// RefreshHtml run there with the window locked. Each change of the text, and each
// RefreshHtml the owner asks for, rebuilds the fragment from the whole text and restyles
// every visible byte. The owner writes the colours, the wrap option and the HTML view
// directly, before the text first changes. The two colours are also written by the colour
// pickers from their own threads: they are SharedColors at fixed addresses, and a
// regeneration loads each once, at its start.
class CColorTextView : public BTextView
{
public:
	CColorTextView(BRect frame);
	~CColorTextView() override;

	// Regenerates the fragment from the current text, restyles the view and shows the
	// fragment in fHtmlView.
	void RefreshHtml();
	// The count of bytes of text, up to its NUL, that are not spaces.
	int32 GetLenWithoutSpaces(const char* text);

	SharedColor fStartColor;
	SharedColor fEndColor;
	bool fWrapAfterSpace;
	BTextView* fHtmlView;
	// The last fragment; empty before the first regeneration.
	BString fHtml;

protected:
	void InsertText(const char* text, int32 length, int32 offset,
	                const text_run_array* runs) override;
	void DeleteText(int32 start, int32 finish) override;

private:
	void _TextChanged();
	// Gives the view the styles of fGradient, restyling only what they change.
	void _ApplyGradient();

	BFont* fFont;
	// Kept between regenerations so that its buffers are reused.
	gradient_result fGradient;
};

#endif // _COLOR_TEXT_VIEW_H
