// Menus: the item list, its layout and drawing, and the pointer inside an open menu.
#include <interface/Menu.h>

#include <app/Message.h>
#include <interface/MenuBar.h>
#include <interface/Window.h>
#include <interface/private/MenuOverlay.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Holds a menu's items in order, gives each one its frame, and passes the pointer on to the
// overlay of the menu bar. Adding, removing or relabelling an item runs LayoutItems again, and the
// frames it sets are what drawing and ItemAtPoint use. Menus are chained upwards through
// fSuperitem, and that chain decides whether a menu is enabled, which bar it hangs from and which
// window it belongs to. Items are owned while they are in the list, and each link to an item or
// submenu has to be cut before either side is deleted on its own.
const float ITEM_PADDING = 3;
const float MARK_AREA = 14;
const float SHORTCUT_GAP = 16;
const float ARROW_AREA = 12;
const float MINIMUM_COLUMN_WIDTH = 60;

} // namespace

BMenu::BMenu(const char* name, menu_layout layout)
    : BView(BRect(0, 0, 0, 0), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), fLayout(layout),
      fSuperitem(nullptr), fSelected(nullptr), fEnabled(true), fRadioMode(false)
{
	SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
}

BMenu::~BMenu()
{
	// An open menu hangs in its window's overlay; it must leave before it goes, and with it
	// the submenus open from it.
	if (auto* overlay = dynamic_cast<BPrivate::MenuOverlay*>(Parent()))
		overlay->MenuGone(this);
	// MenuGone has already detached a menu that was open in the overlay, so this serves a menu
	// with some other parent.
	if (Parent() != nullptr)
		RemoveSelf();
	// The list is emptied and each fMenu cleared first, because an item that still had a menu
	// would call RemoveItem on this one from its destructor, in the middle of the loop.
	std::vector<BMenuItem*> items;
	items.swap(fItems);
	for (BMenuItem* item : items) {
		item->fMenu = nullptr;
		delete item;
	}
}

bool
BMenu::AddItem(BMenuItem* item)
{
	return AddItem(item, CountItems());
}

bool
BMenu::AddItem(BMenuItem* item, int32 index)
{
	// An item that is already in a menu is refused, as two menus would both delete it. An index
	// equal to the count appends.
	if (item == nullptr || item->fMenu != nullptr || index < 0 || index > CountItems())
		return false;
	fItems.insert(fItems.begin() + index, item);
	item->fMenu = this;
	_ItemChanged();
	return true;
}

bool
BMenu::AddItem(BMenu* submenu)
{
	return AddItem(submenu, CountItems());
}

bool
BMenu::AddItem(BMenu* submenu, int32 index)
{
	if (submenu == nullptr || submenu->fSuperitem != nullptr)
		return false;
	BMenuItem* item = new BMenuItem(submenu);
	if (!AddItem(item, index)) {
		// The item's destructor deletes its submenu, so both links are cut first and the caller
		// keeps the submenu it passed in.
		item->fSubmenu = nullptr;
		submenu->fSuperitem = nullptr;
		delete item;
		return false;
	}
	return true;
}

bool
BMenu::AddSeparatorItem()
{
	return AddItem(new BSeparatorItem());
}

bool
BMenu::RemoveItem(BMenuItem* item)
{
	auto found = std::find(fItems.begin(), fItems.end(), item);
	if (found == fItems.end())
		return false;
	fItems.erase(found);
	item->fMenu = nullptr;
	// The caller may delete the item next, so the selection must not go on pointing to it.
	if (fSelected == item)
		fSelected = nullptr;
	_ItemChanged();
	return true;
}

BMenuItem*
BMenu::RemoveItem(int32 index)
{
	BMenuItem* item = ItemAt(index);
	if (item != nullptr)
		RemoveItem(item);
	return item;
}

bool
BMenu::RemoveItem(BMenu* submenu)
{
	int32 index = IndexOf(submenu);
	if (index < 0)
		return false;
	BMenuItem* item = RemoveItem(index);
	// With both links cut, deleting the item leaves the submenu alive and free to be added
	// elsewhere.
	submenu->fSuperitem = nullptr;
	item->fSubmenu = nullptr;
	delete item;
	return true;
}

BMenuItem*
BMenu::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	return fItems[index];
}

BMenu*
BMenu::SubmenuAt(int32 index) const
{
	BMenuItem* item = ItemAt(index);
	return item != nullptr ? item->Submenu() : nullptr;
}

int32
BMenu::CountItems() const
{
	return (int32)fItems.size();
}

int32
BMenu::IndexOf(BMenuItem* item) const
{
	auto found = std::find(fItems.begin(), fItems.end(), item);
	return found == fItems.end() ? -1 : (int32)(found - fItems.begin());
}

int32
BMenu::IndexOf(BMenu* submenu) const
{
	for (int32 index = 0; index < CountItems(); index++) {
		if (fItems[index]->Submenu() == submenu)
			return index;
	}
	return -1;
}

BMenuItem*
BMenu::FindItem(const char* label) const
{
	if (label == nullptr)
		return nullptr;
	// An item is compared before its submenu is searched, so a submenu's own title is found ahead
	// of an equal label inside it.
	for (BMenuItem* item : fItems) {
		if (std::strcmp(item->Label(), label) == 0)
			return item;
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = item->Submenu()->FindItem(label))
				return found;
		}
	}
	return nullptr;
}

BMenuItem*
BMenu::FindItem(uint32 command) const
{
	for (BMenuItem* item : fItems) {
		// An item without a message has no command to compare, but its submenu is still searched.
		if (item->Message() != nullptr && item->Command() == command)
			return item;
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = item->Submenu()->FindItem(command))
				return found;
		}
	}
	return nullptr;
}

BMenuItem*
BMenu::FindMarked() const
{
	// Only this menu's own items are looked at, not those of its submenus.
	for (BMenuItem* item : fItems) {
		if (item->IsMarked())
			return item;
	}
	return nullptr;
}

status_t
BMenu::SetTargetForItems(BHandler* handler)
{
	return _SetTargetForItems([handler](BMenuItem* item) { return item->SetTarget(handler); });
}

status_t
BMenu::SetTargetForItems(BMessenger messenger)
{
	return _SetTargetForItems([messenger](BMenuItem* item) { return item->SetTarget(messenger); });
}

status_t
BMenu::_SetTargetForItems(const std::function<status_t(BMenuItem*)>& setTarget)
{
	// Every item is set even after a failure; the first error is the answer.
	status_t result = B_OK;
	for (BMenuItem* item : fItems) {
		status_t status = setTarget(item);
		if (status != B_OK && result == B_OK)
			result = status;
	}
	return result;
}

void
BMenu::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	Invalidate();
	if (fSuperitem != nullptr && fSuperitem->Menu() != nullptr)
		fSuperitem->Menu()->Invalidate();
}

bool
BMenu::IsEnabled() const
{
	// When this menu's own flag is set, the answer climbs through the superitems, so disabling an
	// outer menu disables everything nested in it.
	if (!fEnabled)
		return false;
	// A submenu is as enabled as the item it opens from.
	return fSuperitem == nullptr || fSuperitem->Menu() == nullptr ||
	       (fSuperitem->fEnabled && fSuperitem->Menu()->IsEnabled());
}

void
BMenu::SetRadioMode(bool on)
{
	fRadioMode = on;
}

bool
BMenu::IsRadioMode() const
{
	return fRadioMode;
}

menu_layout
BMenu::Layout() const
{
	return fLayout;
}

BMenuItem*
BMenu::Superitem() const
{
	return fSuperitem;
}

BMenu*
BMenu::Supermenu() const
{
	return fSuperitem != nullptr ? fSuperitem->Menu() : nullptr;
}

BMenuBar*
BMenu::_RootBar() const
{
	const BMenu* menu = this;
	while (menu->Supermenu() != nullptr)
		menu = menu->Supermenu();
	// The cast gives null when the topmost menu is not a bar.
	return dynamic_cast<BMenuBar*>(const_cast<BMenu*>(menu));
}

BWindow*
BMenu::_OwnerWindow() const
{
	// A closed menu is not attached and has no window. The overlay closes the menus before it
	// chooses an item, so the way through the bar is the usual one for a chosen item.
	if (Window() != nullptr)
		return Window();
	BMenuBar* bar = _RootBar();
	return bar != nullptr ? bar->Window() : nullptr;
}

BMenuItem*
BMenu::ItemAtPoint(BPoint where) const
{
	for (BMenuItem* item : fItems) {
		if (item->Frame().Contains(where))
			return item;
	}
	return nullptr;
}

BMenuItem*
BMenu::SelectedItem() const
{
	return fSelected;
}

void
BMenu::SelectItem(BMenuItem* item)
{
	if (item == fSelected)
		return;
	fSelected = item;
	Invalidate();
}

void
BMenu::_ItemChanged()
{
	LayoutItems();
	Invalidate();
}

void
BMenu::_Chosen(BMenuItem* item)
{
	// The marks change before the message is sent, so they are already right when it is handled.
	// An Invoke that fails does not put them back.
	if (fRadioMode) {
		for (BMenuItem* other : fItems)
			other->SetMarked(other == item);
	}
	item->Invoke();
}

void
BMenu::LayoutItems()
{
	font_height fontHeight;
	GetFontHeight(&fontHeight);
	float lineHeight = std::ceil(fontHeight.ascent + fontHeight.descent) + 2 * ITEM_PADDING;

	if (fLayout == B_ITEMS_IN_ROW) {
		float x = 0;
		for (BMenuItem* item : fItems) {
			float width;
			item->GetContentSize(&width, nullptr);
			// A frame includes its right edge, so neighbours touch without overlapping: a first
			// title 40 wide runs from 0 to 55 and the next starts at 56. The row does not resize
			// the view; the bar does that itself.
			item->fFrame = BRect(x, 0, x + width + 15, lineHeight - 1);
			x += width + 16;
		}
		return;
	}

	// Columns (and matrices, which are laid out as columns): one width for all items.
	float widest = 0;
	for (BMenuItem* item : fItems) {
		float width;
		item->GetContentSize(&width, nullptr);
		float shortcut = StringWidth(item->ShortcutText().c_str());
		// The gap is added only for items with a shortcut, so a menu without shortcuts stays
		// narrow.
		if (shortcut > 0)
			width += SHORTCUT_GAP + std::ceil(shortcut);
		widest = std::max(widest, width);
	}
	// The mark and arrow areas are reserved even if no item uses them. A widest content of 80
	// gives 14 + 80 + 12 = 106, while one of 20 gives 46 and is raised to 60.
	float columnWidth = std::max(MINIMUM_COLUMN_WIDTH, MARK_AREA + widest + ARROW_AREA);
	float y = 1;
	for (BMenuItem* item : fItems) {
		float height;
		item->GetContentSize(nullptr, &height);
		// A separator keeps the height it asks for, without the padding of a text item.
		if (dynamic_cast<BSeparatorItem*>(item) == nullptr)
			height += 2 * ITEM_PADDING;
		// With a content height of 15 the first item is 21 high and runs from 1 to 21, and the
		// next starts at 22. After the last item, y is therefore the row of the bottom border.
		item->fFrame = BRect(1, y, columnWidth, y + height - 1);
		y += height;
	}
	// One pixel of border on every side.
	ResizeTo(columnWidth + 1, std::max(y, 2.0f));
}

void
BMenu::GetPreferredSize(float* width, float* height)
{
	// For a column the layout also resizes the view, so the bounds read below are the preferred
	// size. A row is measured by its last item instead, and an empty one gives 0.
	LayoutItems();
	BRect last = fItems.empty() ? BRect(0, 0, 0, 0) : fItems.back()->Frame();
	if (width != nullptr)
		*width = fLayout == B_ITEMS_IN_ROW ? last.right : Bounds().Width();
	if (height != nullptr)
		*height = fLayout == B_ITEMS_IN_ROW ? last.bottom : Bounds().Height();
}

void
BMenu::Draw(BRect)
{
	for (BMenuItem* item : fItems)
		item->Draw();
	// The frame goes on the outermost pixels, which LayoutItems leaves free of items. A row has no
	// such border.
	if (fLayout != B_ITEMS_IN_ROW) {
		SetHighColor(tint_color(ui_color(B_MENU_BACKGROUND_COLOR), B_DARKEN_3_TINT));
		StrokeRect(Bounds());
	}
}

void
BMenu::MouseDown(BPoint where)
{
	BMenuBar* bar = _RootBar();
	if (bar == nullptr || bar->fOverlay == nullptr)
		return;
	// The moves and the release of this press then arrive here even when the pointer leaves the
	// menu. They are passed on in window coordinates, from which the overlay works out which open
	// menu is meant.
	SetMouseEventMask(B_POINTER_EVENTS);
	bar->fOverlay->Pressed(bar->_ToWindow(this, where));
}

void
BMenu::MouseMoved(BPoint where, uint32, const BMessage*)
{
	BMenuBar* bar = _RootBar();
	if (bar == nullptr || bar->fOverlay == nullptr)
		return;
	bar->fOverlay->Moved(bar->_ToWindow(this, where));
}

void
BMenu::MouseUp(BPoint where)
{
	BMenuBar* bar = _RootBar();
	if (bar == nullptr || bar->fOverlay == nullptr)
		return;
	bar->fOverlay->Released(bar->_ToWindow(this, where));
}
