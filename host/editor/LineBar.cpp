// Laying out the line bar and reading its number.
#include "LineBar.h"

#include "BarField.h"
#include "FindBar.h"

#include <app/Message.h>
#include <interface/Button.h>
#include <interface/StringView.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

const float LineBar::HEIGHT = 28;

LineBar::LineBar(BRect frame)
    : BView(frame, "line bar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(new BStringView(BRect(6, 6, 80, 22), "line label", "Go to line:"));
	// Closing uses the find bar's message, so the window can handle both bars in one place.
	fField = new BarField(BRect(84, 4, 164, 23), "line", 0, MSG_GO_TO_LINE, FindBar::MSG_CLOSE_BAR);
	AddChild(fField);
	AddChild(new BButton(BRect(172, 3, 222, 24), "go", "Go", new BMessage(MSG_GO_TO_LINE)));
}

int32
LineBar::Line() const
{
	std::string text = fField->Content();
	char* end = nullptr;
	// strtol sets errno when a number is out of range but does not clear it, so an old error would
	// spoil a good number.
	errno = 0;
	long line = strtol(text.c_str(), &end, 10);
	while (end != nullptr && (*end == ' ' || *end == '\t'))
		end++;
	// Trailing blanks are allowed, other text is not: "12 " gives 12, "12a" gives 0.
	if (text.empty() || end == nullptr || *end != '\0' || errno != 0 || line <= 0)
		return 0;
	// Where long has 64 bits, 3000000000 passes the checks above and is limited here instead of
	// wrapping.
	return line > INT32_MAX ? INT32_MAX : int32(line);
}

void
LineBar::FocusField()
{
	fField->MakeFocus(true);
	fField->SelectAll();
}
