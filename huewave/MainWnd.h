// Huewave's window: the input view, the HTML it makes, the menus and the two colour pickers.
#ifndef _MAIN_WND_H
#define _MAIN_WND_H

#include "PreviewFile.h"

#include <interface/Window.h>
#include <storage/Path.h>

class BMenu;
class BMenuBar;
class BMenuItem;
class BScrollView;
class BTextView;
class CColorPickerWnd;
class CColorTextView;
class SharedColor;

// What closing the window by its close box (or any close request) does.
enum main_window_close {
	// Hide the window and its pickers; everything in them stays for the next Show.
	MAIN_WINDOW_CLOSE_HIDES,
	// The same, then ask the application to quit: the standalone program ends with its
	// last window.
	MAIN_WINDOW_CLOSE_QUITS_APPLICATION,
};

// CMainWnd is created on its creator's thread, which then makes it the owner of both
// pickers (SetPickersOwner) and shows it; from the first Show its hooks run on its own
// thread with the window locked, and every regeneration of the fragment runs there. Its
// pickers are windows of their own, created hidden with it and running from then on: the
// window shows and hides them from its thread, they post 'REFR' to it. The window never
// agrees to close. Whoever owns it ends it with QuitWithPickers, with the window locked.
class CMainWnd : public BWindow
{
public:
	CMainWnd(BRect screenFrame);
	~CMainWnd() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	void FrameResized(float width, float height) override;

	// Makes this window the one both pickers tell of their changes. Any thread.
	void SetPickersOwner();
	// Any thread, before the first Show.
	void SetCloseAction(main_window_close action);
	// Quits both pickers, each under its own lock and without asking them, then this window.
	// Needs this window locked; it is deleted on return.
	void QuitWithPickers();

	// Writes this window's own preview page (PreviewFile) and opens it.
	void PreviewInBrowser();
	void CopyHtmlSource2Clipboard();
	// The path of name in the running application's folder, or in "." when the application
	// cannot tell where it is. Valid until the next call.
	const char* GetFullFilename(const char* name);
	// Opens the file with its preferred application; shows a stop alert when that fails.
	status_t LaunchApplication(const char* filename);

	CColorTextView* ColorView() const { return fColorView; }
	BTextView* HtmlView() const { return fHtmlView; }
	CColorPickerWnd* StartPicker() const { return fStartPicker; }
	CColorPickerWnd* EndPicker() const { return fEndPicker; }
	BMenuItem* WrapItem() const { return fWrapItem; }

private:
	void _BuildMenus();
	void _BuildViews();
	CColorPickerWnd* _MakePicker(const char* title, BRect screenFrame, SharedColor* color);
	void _ShowPicker(CColorPickerWnd* picker);

	CColorPickerWnd* fStartPicker;
	CColorPickerWnd* fEndPicker;
	BMenuBar* fMenuBar;
	BMenu* fFileMenu;
	BMenuItem* fPreviewItem;
	BMenuItem* fHelpItem;
	BMenuItem* fAboutItem;
	BMenuItem* fQuitItem;
	BMenu* fEditMenu;
	BMenuItem* fStartColorItem;
	BMenuItem* fEndColorItem;
	BMenuItem* fCopyItem;
	BMenuItem* fWrapItem;
	CColorTextView* fColorView;
	BScrollView* fColorScrollView;
	BTextView* fHtmlView;
	BScrollView* fHtmlScrollView;
	BPath fFullPath;
	PreviewFile fPreview;
	main_window_close fCloseAction;
};

#endif // _MAIN_WND_H
