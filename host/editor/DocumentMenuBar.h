// The document window's menu bar: File, Edit, View and the tools' menu.
#ifndef _DOCUMENT_MENU_BAR_H
#define _DOCUMENT_MENU_BAR_H

#include <interface/MenuBar.h>

#include <string>
#include <vector>

class BMenu;
class BMenuItem;
class ToolRegistry;

// Built and used by the document window's thread; its items post the messages below (and
// the kit's edit messages) to the window.
class DocumentMenuBar : public BMenuBar
{
public:
	enum : uint32 {
		MSG_NEW = 'Dnew',
		MSG_OPEN = 'Dopn',
		MSG_OPEN_RECENT = 'Dorc',
		MSG_SAVE = 'Dsav',
		MSG_SAVE_AS = 'Dsva',
		MSG_SETTINGS = 'Dset',
		MSG_QUIT_ALL = 'Dqal',
		// With "tool", the tool's index in the registry.
		MSG_TOOL = 'Dtoo',
		MSG_SHOW_FIND = 'Dfnd',
		MSG_SHOW_REPLACE = 'Drpl',
		MSG_SHOW_LINE = 'Dlin',
		MSG_TOGGLE_LINE_NUMBERS = 'Dlnr',
	};

	static const float HEIGHT;

	explicit DocumentMenuBar(float width);

	// One item per tool, after the editor's own items are in place.
	void AddTools(const ToolRegistry& tools);
	// File > Open Recent: one item per path (MSG_OPEN_RECENT with "path").
	void SetRecent(const std::vector<std::string>& paths);

	BMenu* ToolsMenu() const { return fToolsMenu; }
	BMenuItem* LineNumbersItem() const { return fLineNumbersItem; }

private:
	BMenu* fToolsMenu;
	BMenu* fRecentMenu;
	BMenuItem* fLineNumbersItem;
};

#endif // _DOCUMENT_MENU_BAR_H
