// A one-line text field of the editor's bars that tells its window of edits and keys.
#ifndef _BAR_FIELD_H
#define _BAR_FIELD_H

#include <interface/TextView.h>

#include <string>

// Belongs to its window's thread. Each change of its text posts changedWhat to the window;
// Enter posts enterWhat (with the field "shift" true when Shift was held), Escape posts
// escapeWhat. A what of 0 posts nothing.
class BarField : public BTextView
{
public:
	BarField(BRect frame, const char* name, uint32 changedWhat, uint32 enterWhat,
	         uint32 escapeWhat);

	std::string Content() const { return std::string(Text(), size_t(TextLength())); }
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
};

#endif // _BAR_FIELD_H
