// The separator line of a menu.
#include <interface/SeparatorItem.h>

#include <interface/Menu.h>

// Makes a menu item with an empty label and a fixed height that draws a two-tone line in the
// menu's view and ignores requests to enable it.
BSeparatorItem::BSeparatorItem() : BMenuItem("", nullptr)
{
	// Names the base class because the override here ignores the request.
	BMenuItem::SetEnabled(false);
}

BSeparatorItem::~BSeparatorItem()
{
}

void
BSeparatorItem::SetEnabled(bool)
{
	// A separator is never chosen, so it stays disabled.
}

void
BSeparatorItem::GetContentSize(float* width, float* height)
{
	if (width != nullptr)
		*width = 0;
	if (height != nullptr)
		*height = 7;
}

void
BSeparatorItem::Draw()
{
	BView* view = MenuView();
	if (view == nullptr)
		return;
	BRect frame = Frame();
	rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
	view->SetHighColor(background);
	view->FillRect(frame);
	// Of the seven rows, counted from 0, the dark line takes row 3 and the light one row 4.
	float middle = frame.top + 3;
	view->SetHighColor(tint_color(background, B_DARKEN_2_TINT));
	view->StrokeLine(BPoint(frame.left + 2, middle), BPoint(frame.right - 2, middle));
	view->SetHighColor(tint_color(background, B_LIGHTEN_2_TINT));
	view->StrokeLine(BPoint(frame.left + 2, middle + 1), BPoint(frame.right - 2, middle + 1));
}
