// The document window's menus, and the keys its tools get beside the editor's own.
#include "DocumentMenuBar.h"

#include "FindBar.h"
#include "ToolRegistry.h"

#include <app/Message.h>
#include <interface/Menu.h>
#include <interface/MenuItem.h>

#include <cctype>
#include <set>
#include <utility>

const float DocumentMenuBar::HEIGHT = 20;

DocumentMenuBar::DocumentMenuBar(float width)
    : BMenuBar(BRect(0, 0, width, HEIGHT), "menu bar"), fToolsMenu(nullptr), fRecentMenu(nullptr),
      fLineNumbersItem(nullptr)
{
	BMenu* file = new BMenu("File");
	file->AddItem(new BMenuItem("New", new BMessage(MSG_NEW), 'N'));
	file->AddItem(new BMenuItem("Open...", new BMessage(MSG_OPEN), 'O'));
	fRecentMenu = new BMenu("Open Recent");
	file->AddItem(fRecentMenu);
	file->AddSeparatorItem();
	file->AddItem(new BMenuItem("Save", new BMessage(MSG_SAVE), 'S'));
	file->AddItem(new BMenuItem("Save As...", new BMessage(MSG_SAVE_AS), 'S', B_SHIFT_KEY));
	file->AddSeparatorItem();
	file->AddItem(new BMenuItem("Settings...", new BMessage(MSG_SETTINGS)));
	file->AddSeparatorItem();
	file->AddItem(new BMenuItem("Close", new BMessage(B_QUIT_REQUESTED), 'W'));
	file->AddItem(new BMenuItem("Quit", new BMessage(MSG_QUIT_ALL), 'Q'));
	AddItem(file);

	// The edit items go to the window, which hands them to the focused field or the text.
	BMenu* edit = new BMenu("Edit");
	edit->AddItem(new BMenuItem("Undo", new BMessage(B_UNDO), 'Z'));
	// Ctrl+Y redoes as well; the text view takes that key itself.
	edit->AddItem(new BMenuItem("Redo", new BMessage(B_REDO), 'Z', B_SHIFT_KEY));
	edit->AddSeparatorItem();
	edit->AddItem(new BMenuItem("Cut", new BMessage(B_CUT), 'X'));
	edit->AddItem(new BMenuItem("Copy", new BMessage(B_COPY), 'C'));
	edit->AddItem(new BMenuItem("Paste", new BMessage(B_PASTE), 'V'));
	edit->AddSeparatorItem();
	edit->AddItem(new BMenuItem("Select All", new BMessage(B_SELECT_ALL), 'A'));
	edit->AddSeparatorItem();
	edit->AddItem(new BMenuItem("Find...", new BMessage(MSG_SHOW_FIND), 'F'));
	BMessage* next = new BMessage(FindBar::MSG_FIND_NEXT);
	next->AddBool("shift", false);
	edit->AddItem(new BMenuItem("Find Next (F3)", next));
	BMessage* previous = new BMessage(FindBar::MSG_FIND_NEXT);
	previous->AddBool("shift", true);
	edit->AddItem(new BMenuItem("Find Previous (Shift+F3)", previous));
	edit->AddItem(new BMenuItem("Replace...", new BMessage(MSG_SHOW_REPLACE), 'H'));
	edit->AddItem(new BMenuItem("Go to Line...", new BMessage(MSG_SHOW_LINE), 'L'));
	AddItem(edit);

	BMenu* view = new BMenu("View");
	fLineNumbersItem = new BMenuItem("Line Numbers", new BMessage(MSG_TOGGLE_LINE_NUMBERS));
	fLineNumbersItem->SetMarked(true);
	view->AddItem(fLineNumbersItem);
	AddItem(view);

	fToolsMenu = new BMenu("Tools");
	AddItem(fToolsMenu);
}

void
DocumentMenuBar::AddTools(const ToolRegistry& tools)
{
	// The editor's own keys win: a tool whose key one of them has is offered with Shift
	// too, and with none when that is taken as well.
	std::set<std::pair<int, bool>> taken;
	std::vector<BMenu*> menus;
	for (int32 index = 0; BMenu* menu = SubmenuAt(index); index++)
		menus.push_back(menu);
	for (size_t index = 0; index < menus.size(); index++) {
		for (int32 item = 0; BMenuItem* entry = menus[index]->ItemAt(item); item++) {
			if (entry->Submenu() != nullptr)
				menus.push_back(entry->Submenu());
			uint32 modifiers = 0;
			char key = entry->Shortcut(&modifiers);
			if (key != 0)
				taken.insert({tolower(uint8(key)), (modifiers & B_SHIFT_KEY) != 0});
		}
	}
	// Ctrl+Y is the text view's own redo.
	taken.insert({'y', false});

	for (size_t index = 0; index < tools.CountTools(); index++) {
		const ToolRegistry::Tool& tool = tools.ToolAt(index);
		BMessage* message = new BMessage(MSG_TOOL);
		message->AddInt32("tool", int32(index));
		// A key byte that is not a printable character makes no shortcut.
		char key = tool.shortCut > ' ' && tool.shortCut < 0x7f ? tool.shortCut : 0;
		uint32 modifiers = 0;
		if (key != 0 && taken.count({tolower(uint8(key)), false}) != 0) {
			modifiers = B_SHIFT_KEY;
			if (taken.count({tolower(uint8(key)), true}) != 0)
				key = 0;
		}
		if (key != 0)
			taken.insert({tolower(uint8(key)), modifiers != 0});
		fToolsMenu->AddItem(new BMenuItem(tool.menuTitle.String(), message, key, modifiers));
	}
	if (tools.CountTools() == 0) {
		BMenuItem* none = new BMenuItem("No tools", nullptr);
		none->SetEnabled(false);
		fToolsMenu->AddItem(none);
	}
}

void
DocumentMenuBar::SetRecent(const std::vector<std::string>& paths)
{
	while (BMenuItem* item = fRecentMenu->RemoveItem(int32(0)))
		delete item;
	for (const std::string& path : paths) {
		BMessage* message = new BMessage(MSG_OPEN_RECENT);
		message->AddString("path", path.c_str());
		fRecentMenu->AddItem(new BMenuItem(path.c_str(), message));
	}
	if (paths.empty()) {
		BMenuItem* none = new BMenuItem("No recent documents", nullptr);
		none->SetEnabled(false);
		fRecentMenu->AddItem(none);
	}
}
