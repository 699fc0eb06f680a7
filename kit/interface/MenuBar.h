// The bar of menu titles along the top of a window.
#ifndef _MENU_BAR_H
#define _MENU_BAR_H

#include <interface/Menu.h>
#include <interface/Window.h>

namespace BPrivate {
class MenuOverlay;
}

// BMenuBar: a menu laid out in a row whose items open their submenus. A click on a title
// opens its menu: dragging to an item and releasing chooses it; releasing on the title leaves
// the menu open until the next click, which chooses an item or, anywhere else, closes it.
// While a menu is open the keys are its own: the arrows move, Enter or Space chooses and
// Escape closes, and nothing under the menu is typed into.
// While attached the bar is its window's key menu bar and answers the window's Command-key
// shortcuts and scripted menu choices. With resizeToFit it takes its window's width and the
// height of one line of titles when it is attached.
class BMenuBar : public BMenu, public BPrivate::MenuHook
{
public:
	BMenuBar(BRect frame, const char* name,
	         uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
	         menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
	virtual ~BMenuBar();

	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;

	// Whether a menu of the bar is open.
	bool IsTracking() const;

private:
	friend class BMenu;
	friend class BPrivate::MenuOverlay;

	bool InvokeShortcut(uint32 key, uint32 modifiers) override;
	status_t ChooseItem(const char* const labels[], int32 count) override;
	bool CloseMenus() override;
	bool MenuKeyDown(const char* bytes, int32 length) override;

	void LayoutItems() override;
	BPoint _ToWindow(const BView* view, BPoint point) const;
	// Lets go of the window's hooks and of the overlay, on detaching and on deletion.
	void _Unhook();
	BPrivate::MenuOverlay* _Overlay();
	void _OverlayGone();
	// Chooses an item as the user does: radio marking, then its message.
	void _Choose(BMenuItem* item);
	static BMenuItem* _FindShortcut(const BMenu* menu, uint32 key, uint32 modifiers);

	bool fResizeToFit;
	BPrivate::MenuOverlay* fOverlay;
};

#endif // _MENU_BAR_H
