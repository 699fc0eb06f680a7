// The document's text view: reports every change of its text to the window that colours it.
#ifndef _EDITOR_TEXT_VIEW_H
#define _EDITOR_TEXT_VIEW_H

#include <interface/TextView.h>

// Belongs to the document window's thread like any view. Every change of the text (typing,
// cut, paste, undo, a tool's SetText) passes the two hooks; the listener hears of each after
// the text view made it, with what really went in.
class EditorTextView : public BTextView
{
public:
	class Listener
	{
	public:
		virtual ~Listener();
		virtual void TextInserted(int32 offset, const char* bytes, int32 length) = 0;
		virtual void TextDeleted(int32 start, int32 finish) = 0;
		// The selection moved, or the view drew (it may have scrolled); no change of text.
		virtual void SelectionChanged() = 0;
		virtual void TextViewDrawn() = 0;
	};

	EditorTextView(BRect frame, Listener& listener);

	void Select(int32 start, int32 end) override;
	void Draw(BRect updateRect) override;

protected:
	void InsertText(const char* text, int32 length, int32 offset,
	                const text_run_array* runs) override;
	void DeleteText(int32 start, int32 finish) override;

private:
	Listener& fListener;
};

#endif // _EDITOR_TEXT_VIEW_H
