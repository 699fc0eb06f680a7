// A one-line text field of the editor's bars that tells its window of edits and keys.
#ifndef _BAR_FIELD_H
#define _BAR_FIELD_H

#include <interface/TextView.h>

#include <string>

// Belongs to its window's thread. Each change of its text hands changedWhat to the window's
// MessageReceived at once; Enter hands enterWhat (with the field "shift" true when Shift was
// held), Escape escapeWhat. A what of 0 hands nothing. The next field is the bar's: it outlives the
// field.
class BarField : public BTextView
{
public:
	BarField(BRect frame, const char* name, uint32 changedWhat, uint32 enterWhat,
	         uint32 escapeWhat);

	std::string Content() const { return std::string(Text(), size_t(TextLength())); }
	// Tab moves the focus there, its text selected; without one, Tab types a tab.
	void SetNextField(BarField* next) { fNext = next; }
	void KeyDown(const char* bytes, int32 numBytes) override;

protected:
	void InsertText(const char* text, int32 length, int32 offset,
	                const text_run_array* runs) override;
	void DeleteText(int32 start, int32 finish) override;

private:
	void _Post(uint32 what, bool shift = false);

	uint32 fChangedWhat;
	uint32 fEnterWhat;
	uint32 fEscapeWhat;
	BarField* fNext;
};

#endif // _BAR_FIELD_H
