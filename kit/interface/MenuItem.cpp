// Menu items: their state, how they are drawn, and the message they send when chosen.
#include <interface/MenuItem.h>

#include <app/Message.h>
#include <interface/Menu.h>
#include <interface/Window.h>
#include <kernel/OS.h>

#include <cctype>
#include <cmath>

namespace {

// The column at the left of a column menu where the check mark goes.
const float MARK_AREA = 14;
// This and MARK_AREA have to match the constants of the same names in Menu.cpp: the layout there
// reserves the space that the drawing here fills, and a difference would let labels and shortcuts
// run into each other.
const float ARROW_AREA = 12;

} // namespace

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : BInvoker(message, nullptr), fLabel(label != nullptr ? label : ""), fSubmenu(nullptr),
      fMenu(nullptr), fShortcut(shortcut),
      fModifiers(shortcut != 0 ? modifiers | B_COMMAND_KEY : 0), fEnabled(true), fMarked(false)
{
}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
    : BInvoker(message, nullptr),
      fLabel(submenu != nullptr && submenu->Name() != nullptr ? submenu->Name() : ""),
      fSubmenu(submenu), fMenu(nullptr), fShortcut(0), fModifiers(0), fEnabled(true), fMarked(false)
{
	// The link back lets the submenu find its parent menu and bar. A submenu may have only one
	// such item, since the item's destructor deletes it.
	if (fSubmenu != nullptr)
		fSubmenu->fSuperitem = this;
}

BMenuItem::~BMenuItem()
{
	// Leaving the menu first keeps it from holding a dead pointer. When the menu itself is being
	// deleted it has already cleared fMenu, and this step is skipped.
	if (fMenu != nullptr)
		fMenu->RemoveItem(this);
	// If the submenu is open, its own destructor takes it out of the overlay.
	delete fSubmenu;
}

void
BMenuItem::SetLabel(const char* label)
{
	fLabel = label != nullptr ? label : "";
	// The label's width counts towards the width of the whole menu, so all of it is laid out
	// again, whereas a change of mark or enabled state only repaints.
	if (fMenu != nullptr)
		fMenu->_ItemChanged();
}

const char*
BMenuItem::Label() const
{
	return fLabel.c_str();
}

void
BMenuItem::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	if (fMenu != nullptr)
		fMenu->Invalidate();
}

bool
BMenuItem::IsEnabled() const
{
	return fEnabled && (fMenu == nullptr || fMenu->IsEnabled());
}

void
BMenuItem::SetMarked(bool marked)
{
	if (marked == fMarked)
		return;
	fMarked = marked;
	if (fMenu != nullptr)
		fMenu->Invalidate();
}

bool
BMenuItem::IsMarked() const
{
	return fMarked;
}

void
BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
	fShortcut = shortcut;
	// Without a shortcut the modifiers are dropped, so none are left over from an earlier one.
	fModifiers = shortcut != 0 ? modifiers | B_COMMAND_KEY : 0;
	if (fMenu != nullptr)
		fMenu->_ItemChanged();
}

char
BMenuItem::Shortcut(uint32* modifiers) const
{
	if (modifiers != nullptr)
		*modifiers = fModifiers;
	return fShortcut;
}

BMenu*
BMenuItem::Submenu() const
{
	return fSubmenu;
}

BMenu*
BMenuItem::Menu() const
{
	return fMenu;
}

BRect
BMenuItem::Frame() const
{
	return fFrame;
}

BView*
BMenuItem::MenuView() const
{
	return fMenu;
}

bool
BMenuItem::IsSelected() const
{
	return fMenu != nullptr && fMenu->SelectedItem() == this;
}

std::string
BMenuItem::ShortcutText() const
{
	if (fShortcut == 0)
		return std::string();
	// The order a Linux desktop writes a shortcut in.
	std::string text = "Ctrl+";
	if ((fModifiers & B_SHIFT_KEY) != 0)
		text += "Shift+";
	text += (char)std::toupper((unsigned char)fShortcut);
	return text;
}

status_t
BMenuItem::Invoke(BMessage* message)
{
	// This covers the menus above as well: an item in a disabled menu sends nothing even if its
	// own flag is set.
	if (!IsEnabled())
		return B_NOT_ALLOWED;
	// A message passed in replaces the item's own for this one call.
	BMessage* model = message != nullptr ? message : Message();
	if (model == nullptr)
		return B_BAD_VALUE;

	// The fields are added to a copy, as adding them to the item's own message would pile up
	// another "index" at each choice.
	BMessage copy(*model);
	if (fMenu != nullptr)
		copy.AddInt32("index", fMenu->IndexOf(this));
	if (Messenger().IsValid())
		return BInvoker::Invoke(&copy);

	// Without a target of its own, an item talks to the window its menus belong to.
	BWindow* window = fMenu != nullptr ? fMenu->_OwnerWindow() : nullptr;
	if (window == nullptr)
		return B_BAD_PORT_ID;
	// This path does not go through BInvoker::Invoke, so the time and the sender are added here.
	// The source is a bare pointer, good only while the item exists.
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	return window->PostMessage(&copy);
}

void
BMenuItem::GetContentSize(float* width, float* height)
{
	// Measured in the menu's font, or in the default font while the item is in no menu.
	BFont font;
	if (BView* view = MenuView())
		view->GetFont(&font);
	font_height fontHeight;
	font.GetHeight(&fontHeight);
	// Either pointer may be null; the menu's layout asks for one measure at a time.
	if (width != nullptr)
		*width = std::ceil(font.StringWidth(fLabel.c_str()));
	if (height != nullptr)
		*height = std::ceil(fontHeight.ascent + fontHeight.descent);
}

void
BMenuItem::Draw()
{
	BView* view = MenuView();
	if (view == nullptr)
		return;
	rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
	// A disabled item keeps the plain background even when it is selected.
	if (IsSelected() && IsEnabled())
		background = ui_color(B_MENU_SELECTION_BACKGROUND_COLOR);
	view->SetHighColor(background);
	view->FillRect(fFrame);
	// Text is blended against the low color, so it has to match the fill for the edges of the
	// letters to look right.
	view->SetLowColor(background);
	DrawContent();
}

void
BMenuItem::DrawContent()
{
	BView* view = MenuView();
	if (view == nullptr)
		return;
	font_height fontHeight;
	view->GetFontHeight(&fontHeight);
	bool inRow = fMenu->Layout() == B_ITEMS_IN_ROW;
	float textHeight = std::ceil(fontHeight.ascent + fontHeight.descent);
	// The text is centred in the frame's height. For a frame from 1 to 21 and a font with ascent
	// 12 and descent 3, 21 - 15 leaves 3 above the text, and the baseline is 1 + 3 + 12 = 16.
	float baseline =
	        std::floor(fFrame.top + (fFrame.Height() + 1 - textHeight) / 2 + fontHeight.ascent);

	rgb_color text = ui_color(B_MENU_ITEM_TEXT_COLOR);
	if (!IsEnabled())
		text = tint_color(ui_color(B_MENU_BACKGROUND_COLOR), B_DARKEN_3_TINT);
	view->SetHighColor(text);

	// In a row the 8 is half of the 16 that the layout adds to each title, which centres the
	// label.
	float left = inRow ? fFrame.left + 8 : fFrame.left + MARK_AREA;
	if (fMarked) {
		// A check mark: a short stroke down to the right, then a long one up.
		float middle = std::floor(fFrame.top + (fFrame.Height() + 1) / 2);
		float markLeft = inRow ? fFrame.left + 2 : fFrame.left + 3;
		view->StrokeLine(BPoint(markLeft, middle), BPoint(markLeft + 2, middle + 2));
		view->StrokeLine(BPoint(markLeft + 2, middle + 2), BPoint(markLeft + 7, middle - 3));
		// The same two strokes again one pixel lower make the mark two pixels thick.
		view->StrokeLine(BPoint(markLeft, middle + 1), BPoint(markLeft + 2, middle + 3));
		view->StrokeLine(BPoint(markLeft + 2, middle + 3), BPoint(markLeft + 7, middle - 2));
	}
	view->DrawString(fLabel.c_str(), BPoint(left, baseline));

	if (inRow)
		return;
	std::string shortcut = ShortcutText();
	if (!shortcut.empty()) {
		float width = view->StringWidth(shortcut.c_str());
		// Shortcuts are aligned on the right and end where the arrow area begins, whether or not
		// the item has an arrow.
		view->DrawString(shortcut.c_str(), BPoint(fFrame.right - ARROW_AREA - width, baseline));
	}
	if (fSubmenu != nullptr) {
		float middle = std::floor(fFrame.top + (fFrame.Height() + 1) / 2);
		float arrowLeft = fFrame.right - ARROW_AREA + 3;
		view->FillTriangle(BPoint(arrowLeft, middle - 3), BPoint(arrowLeft + 3, middle),
		                   BPoint(arrowLeft, middle + 3));
	}
}
