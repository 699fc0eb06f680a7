// Huewave's window: the input view, the HTML it makes, the menus and the two colour pickers.
#include "MainWnd.h"

#include "ColorPickerWnd.h"
#include "ColorTextView.h"
#include "HuewaveMessages.h"

#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Clipboard.h>
#include <app/Message.h>
#include <app/Roster.h>
#include <interface/Alert.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/ScrollView.h>
#include <interface/TextView.h>
#include <storage/Entry.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The thickness of a scroll bar, which the views leave room for.
const float SCROLL_BAR_SIZE = 14;
const char* const INITIAL_TEXT = "Enter your text here!";

BRect
CenteredFrame(BRect screenFrame)
{
	return BRect(screenFrame.right * 0.5f - 200, screenFrame.bottom * 0.5f - 125,
	             screenFrame.right * 0.5f + 200, screenFrame.bottom * 0.5f + 125);
}

BMenuItem*
AddItem(BMenu* menu, const char* label, uint32 what, char shortcut)
{
	BMenuItem* item = new BMenuItem(label, new BMessage(what), shortcut);
	menu->AddItem(item);
	return item;
}

} // namespace

CMainWnd::CMainWnd(BRect screenFrame)
    : BWindow(CenteredFrame(screenFrame), "Huewave", B_DOCUMENT_WINDOW, B_ASYNCHRONOUS_CONTROLS,
              B_CURRENT_WORKSPACE),
      fCloseAction(MAIN_WINDOW_CLOSE_HIDES)
{
	_BuildMenus();
	_BuildViews();

	fStartPicker = _MakePicker("Edit start color", screenFrame, &fColorView->fStartColor);
	fEndPicker = _MakePicker("Edit end color", screenFrame, &fColorView->fEndColor);
}

CColorPickerWnd*
CMainWnd::_MakePicker(const char* title, BRect screenFrame, SharedColor* color)
{
	// Shown once and hidden at once: its thread runs from then on, and it stays hidden.
	CColorPickerWnd* picker = new CColorPickerWnd(title, screenFrame, color);
	picker->Show();
	picker->Hide();
	return picker;
}

CMainWnd::~CMainWnd()
{
}

void
CMainWnd::_BuildMenus()
{
	fMenuBar = new BMenuBar(BRect(0, 0, 0, 0), "Menubar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
	                        B_ITEMS_IN_ROW, true);

	fFileMenu = new BMenu("File", B_ITEMS_IN_COLUMN);
	fPreviewItem = AddItem(fFileMenu, "Preview in browser...", MSG_PREVIEW, 'P');
	fFileMenu->AddSeparatorItem();
	fHelpItem = AddItem(fFileMenu, "Help...", MSG_HELP, 'H');
	fAboutItem = AddItem(fFileMenu, "About...", B_ABOUT_REQUESTED, 'A');
	fFileMenu->AddSeparatorItem();
	fQuitItem = AddItem(fFileMenu, "Quit", B_QUIT_REQUESTED, 'Q');
	// The running application answers these: Huewave's own standalone, the host's inside it.
	fAboutItem->SetTarget(be_app);
	fQuitItem->SetTarget(be_app);
	fMenuBar->AddItem(fFileMenu);

	fEditMenu = new BMenu("Edit", B_ITEMS_IN_COLUMN);
	fStartColorItem = AddItem(fEditMenu, "Edit start color...", MSG_EDIT_START_COLOR, 'S');
	fEndColorItem = AddItem(fEditMenu, "Edit end color...", MSG_EDIT_END_COLOR, 'E');
	fEditMenu->AddSeparatorItem();
	fCopyItem = AddItem(fEditMenu, "Copy HTML-Sourcecode", MSG_COPY_HTML, 'C');
	fEditMenu->AddSeparatorItem();
	fWrapItem = AddItem(fEditMenu, "Wrap line after space?", MSG_TOGGLE_WRAP, 'W');
	fWrapItem->SetMarked(true);
	fMenuBar->AddItem(fEditMenu);

	AddChild(fMenuBar);
}

void
CMainWnd::_BuildViews()
{
	BRect menuBounds = fMenuBar->Bounds();
	BRect inputFrame(0, menuBounds.bottom + 1, menuBounds.right, menuBounds.bottom + 45);
	fColorView = new CColorTextView(inputFrame);
	fColorView->fStartColor = rgb_color{255, 0, 0, 0};
	fColorView->fEndColor = rgb_color{0, 0, 255, 0};
	fColorScrollView = new BScrollView("ScrollViewColor", fColorView, B_FOLLOW_LEFT_RIGHT, 0, true,
	                                   false, B_FANCY_BORDER);
	AddChild(fColorScrollView);

	// Below the input view lies its horizontal scroll bar, then a gap of 5; the HTML view
	// leaves room for its own two scroll bars.
	BRect htmlFrame = inputFrame;
	htmlFrame.OffsetTo(0, inputFrame.bottom + SCROLL_BAR_SIZE + 5);
	htmlFrame.right = inputFrame.right - SCROLL_BAR_SIZE;
	htmlFrame.bottom = Bounds().bottom - SCROLL_BAR_SIZE;
	BRect htmlTextRect = htmlFrame.OffsetToCopy(0, 0);
	fHtmlView = new BTextView(htmlFrame, "TextViewHtml", htmlTextRect, B_FOLLOW_ALL, B_WILL_DRAW);
	fHtmlView->MakeEditable(false);
	fHtmlScrollView = new BScrollView("ScrollViewHtml", fHtmlView, B_FOLLOW_ALL, 0, true, true,
	                                  B_FANCY_BORDER);
	AddChild(fHtmlScrollView);

	fColorView->fHtmlView = fHtmlView;
	fColorView->fWrapAfterSpace = true;
	fColorView->SetText(INITIAL_TEXT);
	fColorView->MakeFocus(true);
	fColorView->SelectAll();
}

void
CMainWnd::SetPickersOwner()
{
	fStartPicker->SetOwner(this);
	fEndPicker->SetOwner(this);
}

void
CMainWnd::SetCloseAction(main_window_close action)
{
	fCloseAction = action;
}

void
CMainWnd::QuitWithPickers()
{
	if (fStartPicker->Lock())
		fStartPicker->Quit();
	fStartPicker = nullptr;
	if (fEndPicker->Lock())
		fEndPicker->Quit();
	fEndPicker = nullptr;
	Quit();
}

void
CMainWnd::MessageReceived(BMessage* message)
{
	switch (message->what) {
	case MSG_PREVIEW:
		PreviewInBrowser();
		break;
	case MSG_HELP:
		LaunchApplication(GetFullFilename("Help.html"));
		break;
	case MSG_EDIT_START_COLOR:
		_ShowPicker(fStartPicker);
		break;
	case MSG_EDIT_END_COLOR:
		_ShowPicker(fEndPicker);
		break;
	case MSG_COPY_HTML:
		CopyHtmlSource2Clipboard();
		break;
	case MSG_TOGGLE_WRAP:
		fColorView->fWrapAfterSpace = !fColorView->fWrapAfterSpace;
		fWrapItem->SetMarked(fColorView->fWrapAfterSpace);
		fColorView->RefreshHtml();
		break;
	case MSG_REFRESH:
		fColorView->RefreshHtml();
		break;
	default:
		BWindow::MessageReceived(message);
		break;
	}
}

void
CMainWnd::_ShowPicker(CColorPickerWnd* picker)
{
	// Showing a shown picker again would count one Show too many against a later Hide.
	if (picker->IsHidden())
		picker->Show();
}

bool
CMainWnd::QuitRequested()
{
	// Only what is shown is hidden, so that one Show later makes each visible again.
	if (!fStartPicker->IsHidden())
		fStartPicker->Hide();
	if (!fEndPicker->IsHidden())
		fEndPicker->Hide();
	if (!IsHidden())
		Hide();
	if (fCloseAction == MAIN_WINDOW_CLOSE_QUITS_APPLICATION && be_app != nullptr)
		be_app->PostMessage(B_QUIT_REQUESTED);
	return false;
}

void
CMainWnd::FrameResized(float width, float height)
{
	BWindow::FrameResized(width, height);
	BRect textRect = fHtmlView->TextRect();
	textRect.right = textRect.left + width - SCROLL_BAR_SIZE;
	fHtmlView->SetTextRect(textRect);
}

void
CMainWnd::PreviewInBrowser()
{
	// The page is written whole or not at all, and only a whole page is opened: a write cut
	// short (a full disk) says so as a page that cannot be opened does.
	const BString& fragment = fColorView->fHtml;
	if (fPreview.Write(fragment.String(), size_t(fragment.Length())) != B_OK) {
		BAlert* alert = new BAlert("", "Sorry, I cannot write the temporary HTML-Preview-File.",
		                           "Oh!", nullptr, nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
		alert->Go();
		return;
	}
	LaunchApplication(fPreview.Path());
}

void
CMainWnd::CopyHtmlSource2Clipboard()
{
	if (!be_clipboard->Lock())
		return;
	be_clipboard->Clear();
	BMessage* data = be_clipboard->Data();
	if (data != nullptr) {
		const BString& fragment = fColorView->fHtml;
		data->AddData("text/plain", B_MIME_TYPE, fragment.String(), fragment.Length());
		be_clipboard->Commit();
	}
	be_clipboard->Unlock();
}

const char*
CMainWnd::GetFullFilename(const char* name)
{
	app_info info;
	BEntry executable;
	if (be_app != nullptr && be_app->GetAppInfo(&info) == B_OK &&
	    executable.SetTo(&info.ref) == B_OK && executable.GetPath(&fFullPath) == B_OK &&
	    fFullPath.GetParent(&fFullPath) == B_OK) {
		fFullPath.Append(name);
	} else {
		fFullPath.SetTo(".", name);
	}
	return fFullPath.Path();
}

status_t
CMainWnd::LaunchApplication(const char* filename)
{
	BEntry entry(filename, false);
	entry_ref ref;
	status_t status = entry.GetRef(&ref);
	if (status == B_OK)
		status = be_roster->Launch(&ref);
	if (status == B_OK || status == B_ALREADY_RUNNING)
		return status;

	// The message grows with the path rather than cutting it.
	const char* format = "Error launching file: %s\n(Filename: %s)";
	const char* reason = strerror_status(status);
	int length = snprintf(nullptr, 0, format, reason, filename);
	std::string text(size_t(length > 0 ? length : 0), '\0');
	snprintf(text.data(), text.size() + 1, format, reason, filename);
	BAlert* alert =
	        new BAlert("", text.c_str(), "Ups!", nullptr, nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
	alert->Go();
	return status;
}
