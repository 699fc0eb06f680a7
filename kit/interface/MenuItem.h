// An entry of a menu: a label, a message, a shortcut, a check mark, or a submenu.
#ifndef _MENU_ITEM_H
#define _MENU_ITEM_H

#include <app/Invoker.h>
#include <interface/Rect.h>

#include <string>

class BMenu;
class BView;

// BMenuItem: sends a copy of its message to its target when chosen or when its shortcut is
// typed with the Command key; without a target of its own it sends to the window that holds
// its menu. The copy gains the field "index", the item's place in its menu. An item made with
// a submenu shows the submenu's name and owns it. An item belongs to at most one menu and is
// used on that menu's window thread.
class BMenuItem : public BInvoker
{
public:
	BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
	BMenuItem(BMenu* submenu, BMessage* message = nullptr);
	virtual ~BMenuItem();

	virtual void SetLabel(const char* label);
	const char* Label() const;
	virtual void SetEnabled(bool enabled);
	// False as well while the menu that holds the item is disabled.
	bool IsEnabled() const;
	virtual void SetMarked(bool marked);
	bool IsMarked() const;
	// The modifiers always include B_COMMAND_KEY.
	virtual void SetShortcut(char shortcut, uint32 modifiers);
	char Shortcut(uint32* modifiers = nullptr) const;

	BMenu* Submenu() const;
	BMenu* Menu() const;
	// In the coordinates of the menu that holds the item.
	BRect Frame() const;

	status_t Invoke(BMessage* message = nullptr) override;

	// How the item is drawn; a subclass may draw itself otherwise.
	virtual void GetContentSize(float* width, float* height);
	virtual void DrawContent();
	virtual void Draw();
	bool IsSelected() const;

	// The shortcut as the menu shows it, "Ctrl+P", or empty without one.
	std::string ShortcutText() const;

protected:
	BView* MenuView() const;

private:
	friend class BMenu;

	std::string fLabel;
	BMenu* fSubmenu;
	BMenu* fMenu;
	BRect fFrame;
	char fShortcut;
	uint32 fModifiers;
	bool fEnabled;
	bool fMarked;
};

#endif // _MENU_ITEM_H
