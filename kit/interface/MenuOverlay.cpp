// Tracking the pointer through a menu bar's open menus, and opening and closing them.
#include <interface/private/MenuOverlay.h>

#include <interface/InterfaceDefs.h>
#include <interface/MenuBar.h>
#include <interface/Window.h>

#include <algorithm>

namespace BPrivate {

namespace {

// Whether choosing the item sends something: enabled, neither a separator nor a submenu's item.
bool
IsChoosable(BMenuItem* item)
{
	return item != nullptr && item->IsEnabled() && item->Submenu() == nullptr &&
	       dynamic_cast<BSeparatorItem*>(item) == nullptr;
}

// Whether the pointer over the item highlights it.
bool
IsSelectable(BMenuItem* item)
{
	// Unlike IsChoosable this accepts an item with a submenu, since highlighting it is what opens
	// the submenu.
	return item != nullptr && item->IsEnabled() && dynamic_cast<BSeparatorItem*>(item) == nullptr;
}

} // namespace

MenuOverlay::MenuOverlay(BMenuBar* bar)
    : BView(BRect(0, 0, 0, 0), "_menu_overlay_", B_FOLLOW_ALL_SIDES, 0), fBar(bar),
      fCloseOnRelease(false)
{
	// Without a background of its own the overlay does not paint over the window's views when it
	// covers them.
	SetViewColor(B_TRANSPARENT_COLOR);
}

MenuOverlay::~MenuOverlay()
{
	// The menus belong to their items, not to this view.
	while (CountChildren() > 0)
		RemoveChild(ChildAt(0));
	fOpen.clear();
	if (fBar != nullptr)
		fBar->_OverlayGone();
}

void
MenuOverlay::BarGone()
{
	// The menus are closed while fBar is still set, because closing also clears the bar's selected
	// title.
	CloseAll();
	fBar = nullptr;
}

void
MenuOverlay::MenuGone(BMenu* menu)
{
	auto found = std::find(fOpen.begin(), fOpen.end(), menu);
	if (found == fOpen.end())
		return;
	// Submenus opened from this menu stand after it in fOpen and have to go too. With A, B and C
	// open, losing B closes C and B and leaves A.
	BMenu* before = found == fOpen.begin() ? nullptr : *(found - 1);
	_CloseAfter(before);
	// If the first menu went, the overlay must also hide and the title lose its highlight.
	if (fOpen.empty())
		CloseAll();
}

bool
MenuOverlay::IsOpen() const
{
	return !fOpen.empty();
}

void
MenuOverlay::OpenTitle(BMenuItem* title)
{
	CloseAll();
	if (fBar == nullptr || title == nullptr || title->Submenu() == nullptr || !title->IsEnabled() ||
	    Window() == nullptr)
		return;

	// Above whatever was added to the window since the last time.
	BWindow* window = Window();
	// The last child lies on top. The window is kept in a local because Window() is null once the
	// overlay has been removed.
	if (window->ChildAt(window->CountChildren() - 1) != this) {
		RemoveSelf();
		window->AddChild(this);
	}
	// The overlay covers the whole window so that it also receives clicks beside the menus. Its
	// corner stays at 0, 0, which lets menu frames be compared directly with window points.
	ResizeTo(window->Bounds().Width(), window->Bounds().Height());
	if (IsHidden())
		Show();

	fBar->SelectItem(title);
	BMenu* menu = title->Submenu();
	menu->SelectItem(nullptr);
	// The layout sets the menu's size, which _Place needs to keep it inside the window.
	menu->LayoutItems();
	BPoint leftTop = fBar->_ToWindow(fBar, title->Frame().LeftBottom());
	leftTop.y += 1;
	_Place(menu, leftTop);
}

void
MenuOverlay::_Place(BMenu* menu, BPoint leftTop)
{
	// Keep the whole menu inside the window where it fits, as it cannot draw outside it.
	BRect bounds = Bounds();
	BRect size = menu->Bounds();
	// A menu 120 wide wanted at 350 in a window 400 wide moves left to 280. One wider than the
	// window starts at 0 and is cut off on the right.
	if (leftTop.x + size.Width() > bounds.right)
		leftTop.x = std::max(0.0f, bounds.right - size.Width());
	if (leftTop.y + size.Height() > bounds.bottom)
		leftTop.y = std::max(0.0f, bounds.bottom - size.Height());
	menu->MoveTo(leftTop);
	AddChild(menu);
	// fOpen runs from the title's menu to the deepest submenu, and the other methods take its last
	// entry as the deepest.
	fOpen.push_back(menu);
}

void
MenuOverlay::_OpenSubmenu(BMenuItem* item)
{
	BMenu* submenu = item->Submenu();
	if (submenu == nullptr || !item->IsEnabled() ||
	    std::find(fOpen.begin(), fOpen.end(), submenu) != fOpen.end())
		return;
	BMenu* parentMenu = item->Menu();
	submenu->SelectItem(nullptr);
	submenu->LayoutItems();
	// The parent menu is a child of the overlay, so its parent's coordinates are the ones _Place
	// expects.
	BPoint leftTop = parentMenu->ConvertToParent(item->Frame().RightTop());
	leftTop.x += 1;
	_Place(submenu, leftTop);
}

void
MenuOverlay::_CloseAfter(BMenu* menu)
{
	// Menus are closed from the deepest up until the given one is last. Null matches none and
	// closes them all, as would a menu that is not open.
	while (!fOpen.empty() && fOpen.back() != menu) {
		BMenu* last = fOpen.back();
		fOpen.pop_back();
		last->SelectItem(nullptr);
		RemoveChild(last);
	}
}

void
MenuOverlay::CloseAll()
{
	_CloseAfter(nullptr);
	fCloseOnRelease = false;
	if (fBar != nullptr)
		fBar->SelectItem(nullptr);
	// Calls to Hide add up, so a second one while hidden would outlast the single Show in
	// OpenTitle.
	if (!IsHidden()) {
		Invalidate();
		Hide();
	}
}

BMenu*
MenuOverlay::_Hit(BPoint windowPoint, BMenuItem** item) const
{
	*item = nullptr;
	// The deepest menu is tried first: it was added last, and a menu shifted to fit the window may
	// lie over its parent.
	for (auto menu = fOpen.rbegin(); menu != fOpen.rend(); ++menu) {
		if ((*menu)->Frame().Contains(windowPoint)) {
			*item = (*menu)->ItemAtPoint((*menu)->ConvertFromParent(windowPoint));
			return *menu;
		}
	}
	if (fBar != nullptr && Window() != nullptr) {
		// The bar is not a child of the overlay, so the point goes by way of the screen.
		BPoint barPoint = fBar->ConvertFromScreen(Window()->ConvertToScreen(windowPoint));
		if (fBar->Bounds().Contains(barPoint)) {
			*item = fBar->ItemAtPoint(barPoint);
			return fBar;
		}
	}
	return nullptr;
}

void
MenuOverlay::Pressed(BPoint windowPoint)
{
	BMenuItem* item;
	BMenu* menu = _Hit(windowPoint, &item);
	if (menu == nullptr) {
		// A click beside the menus only closes them; the view under it does not see it.
		CloseAll();
		return;
	}
	if (menu == fBar) {
		// A press on the title whose menu is open closes nothing yet, so the user can still drag
		// from it to an item. Released closes the menu if the pointer is still on that title.
		if (item != nullptr && item == fBar->SelectedItem() && IsOpen())
			fCloseOnRelease = true;
		else if (item != nullptr && item->Submenu() != nullptr)
			OpenTitle(item);
		else
			CloseAll();
		return;
	}
	// A press inside a menu only highlights, as a move does; the choice is made on release.
	Moved(windowPoint);
}

void
MenuOverlay::Moved(BPoint windowPoint)
{
	if (!IsOpen())
		return;
	BMenuItem* item;
	BMenu* menu = _Hit(windowPoint, &item);
	if (menu == nullptr) {
		// Off the menus: the deepest one loses its highlight unless a submenu hangs from it.
		BMenu* last = fOpen.back();
		if (last->SelectedItem() == nullptr || last->SelectedItem()->Submenu() == nullptr)
			last->SelectItem(nullptr);
		return;
	}
	if (menu == fBar) {
		// Once a menu is open, passing over another title switches to that title's menu.
		if (item != nullptr && item != fBar->SelectedItem() && item->Submenu() != nullptr) {
			fCloseOnRelease = false;
			OpenTitle(item);
		}
		return;
	}
	// This closes even the submenu of the item under the pointer, which is then opened afresh
	// below without a highlight.
	_CloseAfter(menu);
	bool selectable = IsSelectable(item);
	menu->SelectItem(selectable ? item : nullptr);
	if (selectable && item->Submenu() != nullptr)
		_OpenSubmenu(item);
}

void
MenuOverlay::Released(BPoint windowPoint)
{
	if (!IsOpen())
		return;
	BMenuItem* item;
	BMenu* menu = _Hit(windowPoint, &item);
	if (menu == fBar) {
		// A click on a title leaves its menu open; a second one on it closes the menu.
		if (fCloseOnRelease && item == fBar->SelectedItem())
			CloseAll();
		fCloseOnRelease = false;
		return;
	}
	fCloseOnRelease = false;
	if (menu == nullptr) {
		CloseAll();
		return;
	}
	// Releasing on a separator, a disabled item or a submenu's item leaves the menus open.
	if (!IsChoosable(item))
		return;
	BMenuBar* bar = fBar;
	// Everything is closed before the item is chosen, so by the time its message is sent no menu
	// is open.
	CloseAll();
	bar->_Choose(item);
}

bool
MenuOverlay::KeyPressed(const char* bytes, int32 length)
{
	if (!IsOpen())
		return false;
	// A key of several bytes does nothing here but still counts as handled, so it is not typed
	// into the view beneath.
	if (length != 1)
		return true;
	BMenu* menu = fOpen.back();
	BMenuItem* selected = menu->SelectedItem();
	bool opens = selected != nullptr && selected->Submenu() != nullptr && selected->IsEnabled();
	switch (bytes[0]) {
	case B_ESCAPE:
		CloseAll();
		break;
	case B_UP_ARROW:
	case B_DOWN_ARROW:
		_SelectNext(menu, bytes[0] == B_DOWN_ARROW ? 1 : -1);
		break;
	case B_RIGHT_ARROW:
		if (opens) {
			_OpenSubmenu(selected);
			// The submenu just opened is now the last entry, and its first selectable item is
			// highlighted.
			_SelectNext(fOpen.back(), 1);
		} else {
			_OpenNextTitle(1);
		}
		break;
	case B_LEFT_ARROW:
		// Keeping the last but one closes only the deepest menu; its parent still highlights the
		// item it came from. From a title's own menu the arrow moves to the title before.
		if (fOpen.size() > 1)
			_CloseAfter(fOpen[fOpen.size() - 2]);
		else
			_OpenNextTitle(-1);
		break;
	case B_ENTER:
	case B_SPACE:
		if (IsChoosable(selected)) {
			BMenuBar* bar = fBar;
			CloseAll();
			bar->_Choose(selected);
		} else if (opens) {
			_OpenSubmenu(selected);
			_SelectNext(fOpen.back(), 1);
		}
		break;
	default:
		break;
	}
	return true;
}

void
MenuOverlay::_SelectNext(BMenu* menu, int32 step)
{
	int32 count = menu->CountItems();
	// With nothing selected the start lies just outside the list, so the first step down lands on
	// item 0 and the first step up on the last.
	int32 start = menu->SelectedItem() != nullptr ? menu->IndexOf(menu->SelectedItem())
	              : step > 0                      ? -1
	                                              : count;
	for (int32 offset = 1; offset <= count; offset++) {
		// The remainder can be negative, so the count is added before it is taken again: up from
		// item 0 of 5 gives -1, then 4. An empty menu never enters the loop, so there is no
		// division by zero.
		int32 index = ((start + step * offset) % count + count) % count;
		BMenuItem* item = menu->ItemAt(index);
		if (IsSelectable(item)) {
			_CloseAfter(menu);
			menu->SelectItem(item);
			return;
		}
	}
}

void
MenuOverlay::_OpenNextTitle(int32 step)
{
	if (fBar == nullptr)
		return;
	int32 count = fBar->CountItems();
	int32 start = fBar->IndexOf(fBar->SelectedItem());
	// The search stops short of a full round, so the current title is not opened again when no
	// other can be.
	for (int32 offset = 1; offset < count; offset++) {
		int32 index = ((start + step * offset) % count + count) % count;
		BMenuItem* title = fBar->ItemAt(index);
		if (title->Submenu() != nullptr && title->IsEnabled()) {
			OpenTitle(title);
			if (IsOpen())
				_SelectNext(fOpen.back(), 1);
			return;
		}
	}
}

void
MenuOverlay::MouseDown(BPoint where)
{
	SetMouseEventMask(B_POINTER_EVENTS);
	// The overlay is a direct child of the window, so its parent's coordinates are the window's.
	Pressed(ConvertToParent(where));
}

void
MenuOverlay::MouseMoved(BPoint where, uint32, const BMessage*)
{
	Moved(ConvertToParent(where));
}

void
MenuOverlay::MouseUp(BPoint where)
{
	Released(ConvertToParent(where));
}

} // namespace BPrivate
