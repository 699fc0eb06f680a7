// Trimlet: the tool that cleans up the HTML of the host's document with the outside tidy.
#ifndef _TRIMLET_H
#define _TRIMLET_H

#include "ToolAddon.h"

// Created by instantiate_tool and driven by the host on its window thread. MenuClicked runs
// one clean-up to its end on the calling thread: the whole text goes to "Quillet.tmp" in a
// fresh folder of the clean-up's own inside the user's private temporary folder,
// Support/tidy (in the folder above the add-on's own folder) rewrites it, and the result
// replaces the whole text before TOOL_TEXT_REPLACED is posted to the host window. The
// program is ended after TRIMLET_TIMEOUT_SECONDS (60 when unset). A clean-up that fails
// (no program, a crash, the time limit, a result that may be incomplete or is too large)
// leaves the text as it was, posts nothing and prints one "ERROR: Trimlet: ..." line.
//
// All Trimlets of an image share the module-wide TidyAddonPath: one lock keeps clean-ups
// from overlapping and keeps the path from being written during one.
class Trimlet : public ToolAddOn
{
public:
	Trimlet(BWindow* window, const char* path);
	~Trimlet() override;

	BString GetMenuTitle() override;
	void MenuClicked() override;
	BString GetTitle() override;
	void StartConfig(BView* view) override;
	void TextViewChanged(BTextView* textView, BEntry entry) override;

private:
	BWindow* fHostWindow;
	BTextView* fTextView;
};

#endif // _TRIMLET_H
