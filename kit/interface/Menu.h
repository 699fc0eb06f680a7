// A list of menu items, shown as a column that opens from a menu bar or from another menu.
#ifndef _MENU_H
#define _MENU_H

#include <interface/MenuItem.h>
#include <interface/SeparatorItem.h>
#include <interface/View.h>

#include <functional>
#include <vector>

class BMenuBar;
namespace BPrivate {
class MenuOverlay;
}

enum menu_layout {
	B_ITEMS_IN_ROW = 0,
	B_ITEMS_IN_COLUMN,
	B_ITEMS_IN_MATRIX,
};

// BMenu: owns its items and deletes them with itself. A menu is a view that is attached only
// while it is open, above its window's other views; it is opened, tracked and closed by the
// menu bar it hangs from, on that window's thread. Items may be added and removed while the
// menu is closed, or on the window's thread while it is open.
class BMenu : public BView
{
public:
	BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
	virtual ~BMenu();

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void GetPreferredSize(float* width, float* height) override;

	bool AddItem(BMenuItem* item);
	bool AddItem(BMenuItem* item, int32 index);
	// The submenu goes in through an item of its own that shows its name.
	bool AddItem(BMenu* submenu);
	bool AddItem(BMenu* submenu, int32 index);
	bool AddSeparatorItem();
	// Takes the item out without deleting it; the caller owns it again.
	bool RemoveItem(BMenuItem* item);
	BMenuItem* RemoveItem(int32 index);
	// Takes the submenu's item out and deletes it, but not the submenu.
	bool RemoveItem(BMenu* submenu);

	BMenuItem* ItemAt(int32 index) const;
	BMenu* SubmenuAt(int32 index) const;
	int32 CountItems() const;
	int32 IndexOf(BMenuItem* item) const;
	int32 IndexOf(BMenu* submenu) const;
	// Depth first through the submenus: the first item with the label, or with the command.
	BMenuItem* FindItem(const char* label) const;
	BMenuItem* FindItem(uint32 command) const;
	BMenuItem* FindMarked() const;

	virtual status_t SetTargetForItems(BHandler* handler);
	virtual status_t SetTargetForItems(BMessenger messenger);

	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;
	// In radio mode choosing an item marks it and clears the others' marks.
	virtual void SetRadioMode(bool on);
	bool IsRadioMode() const;

	menu_layout Layout() const;
	BMenuItem* Superitem() const;
	BMenu* Supermenu() const;

	// The item under a point of the menu's coordinates, separators included, or null.
	BMenuItem* ItemAtPoint(BPoint where) const;
	BMenuItem* SelectedItem() const;
	void SelectItem(BMenuItem* item);

protected:
	// Lays the items out and sizes the menu to them; the bar overrides the height.
	virtual void LayoutItems();
	// The bar the menu hangs from, through its superitems, or null.
	BMenuBar* _RootBar() const;

private:
	friend class BMenuItem;
	friend class BMenuBar;
	friend class BPrivate::MenuOverlay;

	void _ItemChanged();
	void _Chosen(BMenuItem* item);
	status_t _SetTargetForItems(const std::function<status_t(BMenuItem*)>& setTarget);
	// The window the menu belongs to: its own while open, else its bar's.
	BWindow* _OwnerWindow() const;

	std::vector<BMenuItem*> fItems;
	menu_layout fLayout;
	BMenuItem* fSuperitem;
	BMenuItem* fSelected;
	bool fEnabled;
	bool fRadioMode;
};

#endif // _MENU_H
