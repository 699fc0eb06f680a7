// The menu bar: its row of titles, its size in the window, and the window's shortcut hooks.
#include <interface/MenuBar.h>

#include <interface/private/MenuOverlay.h>

#include <cctype>
#include <cmath>
#include <cstring>

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
                   bool resizeToFit)
    : BMenu(name, layout), fResizeToFit(resizeToFit), fOverlay(nullptr)
{
	MoveTo(frame.LeftTop());
	ResizeTo(frame.Width(), frame.Height());
	SetResizingMode(resizingMode);
}

BMenuBar::~BMenuBar()
{
	// A bar deleted while attached is detached by the base destructors, too late for its own
	// DetachedFromWindow to run, so it unhooks itself here.
	_Unhook();
}

void
BMenuBar::AttachedToWindow()
{
	BMenu::AttachedToWindow();
	Window()->AddMenuHook(this);
	if (Window()->KeyMenuBar() == nullptr)
		Window()->SetKeyMenuBar(this);
	LayoutItems();
}

void
BMenuBar::DetachedFromWindow()
{
	_Unhook();
	BMenu::DetachedFromWindow();
}

void
BMenuBar::_Unhook()
{
	// The overlay belongs to the window, which may be deleting its views right now: it is
	// only emptied and left there, hidden; a bar attached again makes itself a new one.
	if (fOverlay != nullptr)
		fOverlay->BarGone();
	fOverlay = nullptr;
	if (Window() == nullptr)
		return;
	Window()->RemoveMenuHook(this);
	if (Window()->KeyMenuBar() == this)
		Window()->SetKeyMenuBar(nullptr);
}

void
BMenuBar::_OverlayGone()
{
	fOverlay = nullptr;
}

void
BMenuBar::LayoutItems()
{
	BMenu::LayoutItems();
	if (!fResizeToFit || Window() == nullptr)
		return;
	font_height fontHeight;
	GetFontHeight(&fontHeight);
	float height = std::ceil(fontHeight.ascent + fontHeight.descent) + 6;
	// The bar spans its parent from its own left edge, the window's width for a bar at 0.
	BRect parentBounds = Parent() != nullptr ? Parent()->Bounds() : Window()->Bounds();
	ResizeTo(parentBounds.right - Frame().left, height - 1);
}

void
BMenuBar::Draw(BRect)
{
	rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
	SetHighColor(background);
	FillRect(Bounds());
	for (int32 index = 0; index < CountItems(); index++)
		ItemAt(index)->Draw();
	BRect bounds = Bounds();
	SetHighColor(tint_color(background, B_DARKEN_2_TINT));
	StrokeLine(bounds.LeftBottom(), bounds.RightBottom());
}

BPoint
BMenuBar::_ToWindow(const BView* view, BPoint point) const
{
	return Window()->ConvertFromScreen(view->ConvertToScreen(point));
}

BPrivate::MenuOverlay*
BMenuBar::_Overlay()
{
	if (fOverlay == nullptr && Window() != nullptr) {
		fOverlay = new BPrivate::MenuOverlay(this);
		fOverlay->Hide();
		Window()->AddChild(fOverlay);
	}
	return fOverlay;
}

bool
BMenuBar::IsTracking() const
{
	return fOverlay != nullptr && fOverlay->IsOpen();
}

void
BMenuBar::MouseDown(BPoint where)
{
	BPrivate::MenuOverlay* overlay = _Overlay();
	if (overlay == nullptr)
		return;
	// The rest of the press comes here wherever the pointer goes, and is passed on.
	SetMouseEventMask(B_POINTER_EVENTS);
	overlay->Pressed(_ToWindow(this, where));
}

void
BMenuBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (fOverlay != nullptr)
		fOverlay->Moved(_ToWindow(this, where));
}

void
BMenuBar::MouseUp(BPoint where)
{
	if (fOverlay != nullptr)
		fOverlay->Released(_ToWindow(this, where));
}

void
BMenuBar::_Choose(BMenuItem* item)
{
	BMenu* menu = item->Menu();
	if (menu != nullptr)
		menu->_Chosen(item);
}

BMenuItem*
BMenuBar::_FindShortcut(const BMenu* menu, uint32 key, uint32 modifiers)
{
	for (int32 index = 0; index < menu->CountItems(); index++) {
		BMenuItem* item = menu->ItemAt(index);
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = _FindShortcut(item->Submenu(), key, modifiers))
				return found;
			continue;
		}
		uint32 itemModifiers;
		char shortcut = item->Shortcut(&itemModifiers);
		if (shortcut == 0 || !item->IsEnabled())
			continue;
		// Letters match in either case; Shift must be held exactly when the item asks for it.
		// Control and Option stand for the Command key here, so they are not compared.
		if (std::tolower((unsigned char)shortcut) != std::tolower((int)(key & 0xff)) || key > 0xff)
			continue;
		if ((itemModifiers & B_SHIFT_KEY) != (modifiers & B_SHIFT_KEY))
			continue;
		return item;
	}
	return nullptr;
}

bool
BMenuBar::InvokeShortcut(uint32 key, uint32 modifiers)
{
	if ((modifiers & B_COMMAND_KEY) == 0)
		return false;
	BMenuItem* item = _FindShortcut(this, key, modifiers);
	if (item == nullptr)
		return false;
	if (fOverlay != nullptr)
		fOverlay->CloseAll();
	_Choose(item);
	return true;
}

bool
BMenuBar::CloseMenus()
{
	if (fOverlay == nullptr || !fOverlay->IsOpen())
		return false;
	fOverlay->CloseAll();
	return true;
}

bool
BMenuBar::MenuKeyDown(const char* bytes, int32 length)
{
	return fOverlay != nullptr && fOverlay->KeyPressed(bytes, length);
}

status_t
BMenuBar::ChooseItem(const char* const labels[], int32 count)
{
	if (labels == nullptr || count <= 0)
		return B_BAD_VALUE;
	const BMenu* menu = this;
	BMenuItem* item = nullptr;
	for (int32 level = 0; level < count; level++) {
		if (menu == nullptr)
			return B_NAME_NOT_FOUND;
		item = nullptr;
		for (int32 index = 0; index < menu->CountItems(); index++) {
			if (std::strcmp(menu->ItemAt(index)->Label(), labels[level]) == 0) {
				item = menu->ItemAt(index);
				break;
			}
		}
		if (item == nullptr)
			return B_NAME_NOT_FOUND;
		menu = item->Submenu();
	}
	if (item->Submenu() != nullptr)
		return B_BAD_VALUE;
	if (!item->IsEnabled())
		return B_NOT_ALLOWED;
	if (fOverlay != nullptr)
		fOverlay->CloseAll();
	_Choose(item);
	return B_OK;
}
