// Huewave as a tool of the host: a menu item that opens Huewave's window, and a small panel.
#ifndef _HUEWAVE_ADDON_H
#define _HUEWAVE_ADDON_H

#include "ToolAddon.h"

class CMainWnd;

// The host's window of the most recently created adapter; kept, never read.
extern BWindow* MainWindow;
// The document the host last reported; kept, never read.
extern BEntry addon_TextEntry;

// Created by instantiate_tool and called on the host's window thread, one call at a time.
// With no window yet, MenuClicked creates and shows it; later it shows it again (closing it
// only hides it) and brings it forward. Stop quits it with its pickers, under their locks,
// and the adapter is back to having no window. The window deletes itself when it quits.
class HuewaveAddon : public ToolAddOn
{
public:
	HuewaveAddon(BWindow* window, const char* path);

	bool Init() override;
	void Stop() override;
	BString GetMenuTitle() override;
	void MenuClicked() override;
	BString GetTitle() override;
	void StartConfig(BView* view) override;
	void TextViewChanged(BTextView* textView, BEntry entry) override;

	CMainWnd* MainWnd() const { return fMainWnd; }

private:
	CMainWnd* fMainWnd;
};

#endif // _HUEWAVE_ADDON_H
