// Huewave as a tool of the host: a menu item that opens Huewave's window, and a small panel.
#include "HuewaveAddon.h"

#include "MainWnd.h"

#include <interface/Box.h>
#include <interface/Screen.h>
#include <interface/StringView.h>
#include <interface/View.h>

// Connects the host's tool hooks to a single CMainWnd held in fMainWnd. The window is built on the
// first menu click, reused by later ones and given up in Stop, so a null fMainWnd means there is
// none. The globals only record what the host passes in.
BWindow* MainWindow = nullptr;
BEntry addon_TextEntry;

namespace {

const char* const TOOL_TITLE = "Huewave";

} // namespace

HuewaveAddon::HuewaveAddon(BWindow* window, const char* path)
    : ToolAddOn(window, path, 'F'), fMainWnd(nullptr)
{
	MainWindow = window;
}

bool
HuewaveAddon::Init()
{
	return true;
}

BString
HuewaveAddon::GetMenuTitle()
{
	return BString(TOOL_TITLE);
}

BString
HuewaveAddon::GetTitle()
{
	return BString(TOOL_TITLE);
}

void
HuewaveAddon::MenuClicked()
{
	if (fMainWnd == nullptr) {
		fMainWnd = new CMainWnd(BScreen(B_MAIN_SCREEN_ID).Frame());
		// The pickers are already running, so they learn their owner before the window can be
		// used.
		fMainWnd->SetPickersOwner();
		fMainWnd->Show();
		return;
	}
	// Show and Hide calls are counted, so a visible window is only activated.
	if (fMainWnd->IsHidden())
		fMainWnd->Show();
	fMainWnd->Activate(true);
}

void
HuewaveAddon::Stop()
{
	if (fMainWnd == nullptr)
		return;
	fMainWnd->Hide();
	if (!fMainWnd->Lock())
		return;
	// This deletes the window, lock included, so no Unlock follows; clearing the pointer lets a
	// later click build a new one.
	fMainWnd->QuitWithPickers();
	fMainWnd = nullptr;
}

void
HuewaveAddon::StartConfig(BView* view)
{
	BRect bounds = view->Bounds();
	view->AddChild(new BStringView(
	        BRect(bounds.left + 5, bounds.top + 15, bounds.right, bounds.top + 25), "StringView",
	        "Huewave V1.0", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW));
	view->AddChild(new BStringView(
	        BRect(bounds.left + 5, bounds.top + 29, bounds.right, bounds.top + 43), "StringView",
	        "Written by the Huewave authors", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW));
	view->AddChild(new BBox(view->Bounds(), nullptr, B_FOLLOW_LEFT | B_FOLLOW_TOP,
	                        B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER));
}

void
HuewaveAddon::TextViewChanged(BTextView*, BEntry entry)
{
	addon_TextEntry = entry;
}
