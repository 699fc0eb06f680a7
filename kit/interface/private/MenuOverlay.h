// The transparent layer over a window that holds a menu bar's open menus while they are open.
#ifndef _KIT_MENU_OVERLAY_H
#define _KIT_MENU_OVERLAY_H

#include <interface/View.h>

#include <vector>

class BMenu;
class BMenuBar;
class BMenuItem;

namespace BPrivate {

// MenuOverlay: covers its window, above every other view, while a menu of its bar is open,
// and is hidden otherwise. The open menus are its children, the bar's menu first and each
// submenu after the menu it opens from. Every press, move and release while menus are open
// reaches one of Pressed, Moved and Released in window coordinates, from the bar, from an
// open menu or from the overlay itself, so a press anywhere outside the menus closes them.
// It lives on its window's thread. The bar and the overlay unlink from each other when
// either is deleted, in whichever order the window deletes its views.
class MenuOverlay : public BView
{
public:
	explicit MenuOverlay(BMenuBar* bar);
	virtual ~MenuOverlay();

	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;

	// Opens the menu of a title of the bar, closing whatever else was open.
	void OpenTitle(BMenuItem* title);
	void CloseAll();
	bool IsOpen() const;

	void Pressed(BPoint windowPoint);
	void Moved(BPoint windowPoint);
	void Released(BPoint windowPoint);
	// A key typed while menus are open, which they take whatever it is: the arrows move
	// through the items and titles, Enter or Space chooses, Escape closes. False when none
	// is open.
	bool KeyPressed(const char* bytes, int32 length);

	void BarGone();
	// A menu being deleted closes, and the menus open from it with it.
	void MenuGone(BMenu* menu);

private:
	// The open menu or the bar under a point, and the item there (null when none).
	BMenu* _Hit(BPoint windowPoint, BMenuItem** item) const;
	void _OpenSubmenu(BMenuItem* item);
	void _CloseAfter(BMenu* menu);
	void _Place(BMenu* menu, BPoint leftTop);
	// Highlights the next item of the menu that can be, step items on, round its end.
	void _SelectNext(BMenu* menu, int32 step);
	void _OpenNextTitle(int32 step);

	BMenuBar* fBar;
	std::vector<BMenu*> fOpen;
	// Set by a press on the title whose menu is open: releasing there closes it again.
	bool fCloseOnRelease;
};

} // namespace BPrivate

#endif // _KIT_MENU_OVERLAY_H
