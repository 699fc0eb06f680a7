// The document window's status line and the words it shows.
#include "StatusLine.h"

#include <interface/TextView.h>

#include <cstdio>

namespace {

// Turns a text view's selection start into the words of the status line and shows them as a string
// view. TextFor() finds the start of the caret's line and counts the characters between the two by
// skipping UTF-8 continuation bytes (10xxxxxx); SetStatus() shows the text it is handed.
int32
CountCharacters(const char* bytes, int32 length)
{
	int32 count = 0;
	for (int32 index = 0; index < length; index++) {
		if ((uint8(bytes[index]) & 0xC0) != 0x80)
			count++;
	}
	return count;
}

} // namespace

const float StatusLine::HEIGHT = 18;

StatusLine::StatusLine(BRect windowBounds)
    : BStringView(
              BRect(0, windowBounds.bottom - HEIGHT + 1, windowBounds.right, windowBounds.bottom),
              "status", "", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

std::string
StatusLine::TextFor(const BTextView* textView, const std::string& language, bool modified,
                    const std::string& note)
{
	if (textView == nullptr)
		return std::string();
	int32 start;
	int32 end;
	textView->GetSelection(&start, &end);
	int32 line = textView->LineAt(start);
	int32 lineStart = textView->OffsetAt(line);
	// GetText() adds a NUL after the bytes it copies, which lands on the string's own terminator.
	// With "aéb" before the caret, 4 bytes count as 3 characters: column 4.
	std::string column(size_t(start - lineStart), '\0');
	if (start > lineStart)
		textView->GetText(lineStart, start - lineStart, column.data());
	char position[64];
	snprintf(position, sizeof(position), "Line %d, Column %d", int(line + 1),
	         int(CountCharacters(column.data(), start - lineStart) + 1));
	std::string text = position;
	text += "    ";
	text += language;
	if (modified)
		text += "    modified";
	if (!note.empty())
		text += "    " + note;
	return text;
}

void
StatusLine::SetStatus(const std::string& text)
{
	SetText((" " + text).c_str());
}
