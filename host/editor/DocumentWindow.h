// The editor's window: one document in a text view, coloured live, with the tools at hand.
#ifndef _DOCUMENT_WINDOW_H
#define _DOCUMENT_WINDOW_H

#include "ColoringSession.h"
#include "EditorTextView.h"
#include "TextViewColors.h"

#include <app/Messenger.h>
#include <interface/Window.h>

#include <string>
#include <vector>

class BMenu;
class BMenuBar;
class BScrollView;
class LanguageModule;
class ToolRegistry;

// What the window works with; the modules and the registry outlive the window.
struct EditorSetup
{
	// Every module of the languages folder that loaded, in name order.
	std::vector<LanguageModule*> modules;
	// Empty; the window loads the tools of toolsFolder into it, made for itself.
	ToolRegistry* tools = nullptr;
	std::string toolsFolder;
};

// Runs on its own thread once shown; every hook and message below runs there, with the
// window locked. A document is read at creation and at Open, each time into a new text view
// (so that undo never reaches into another document) with a new colorer of the first module
// that handles the file's name. Every edit reaches the colorer through the text view's hooks.
//
// Closing: with unsaved changes, QuitRequested asks in an alert (Save, Discard, Cancel) and
// refuses for now; the answer comes back as a message. Quit ends the settings window, stops
// and deletes every tool, deletes the colorer and then asks the application to quit: this is
// the editor's only document window.
class DocumentWindow : public BWindow, private EditorTextView::Listener
{
public:
	static const char* const UNSAVED_ALERT_TITLE;
	static const char* const SAVE_FAILED_ALERT_TITLE;
	static const char* const OPEN_FAILED_ALERT_TITLE;
	static const char* const TOOL_FAILED_ALERT_TITLE;

	DocumentWindow(BRect frame, const char* path, const EditorSetup& setup);
	~DocumentWindow() override;

	// The document could not be read (it may simply not exist yet: then B_OK and an empty
	// text); the window is usable either way.
	status_t LoadStatus() const { return fLoadStatus; }

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	void Quit() override;

	// For whoever drives the window, with the window locked.
	EditorTextView* TextView() const { return fTextView; }
	const std::string& Path() const { return fPath; }
	bool IsModified() const { return fModified; }
	// The module colouring the document, or null.
	LanguageModule* Module() const { return fModule; }
	BMenu* ToolsMenu() const { return fToolsMenu; }
	ColoringSession& Coloring() { return fColoring; }
	TextViewColors& Colors() { return fColors; }

private:
	enum pending_action {
		ACTION_NONE,
		ACTION_CLOSE,
		ACTION_OPEN,
	};

	void _BuildMenus();
	void _BuildToolsMenu();
	// Reads the file; on failure the document shown stays.
	status_t _Load(const char* path);
	void _ShowDocument(const char* path, const std::string& bytes);
	bool _Save(const std::string& path);
	void _AskPath(const char* title, const char* label, uint32 replyWhat);
	// Runs the action now, or first asks about unsaved changes.
	void _Proceed(pending_action action, const std::string& openPath);
	void _RunPending();
	void _UnsavedAnswer(int32 which);
	void _OpenSettings();
	void _UpdateTitle();
	void _ShowError(const char* title, const std::string& text);

	// EditorTextView::Listener
	void TextInserted(int32 offset, const char* bytes, int32 length) override;
	void TextDeleted(int32 start, int32 finish) override;

	EditorSetup fSetup;
	ToolRegistry& fTools;
	BMenuBar* fMenuBar;
	BMenu* fToolsMenu;
	BScrollView* fScrollView;
	EditorTextView* fTextView;
	BRect fTextFrame;
	ColoringSession fColoring;
	TextViewColors fColors;
	LanguageModule* fModule;
	std::string fPath;
	status_t fLoadStatus;
	bool fModified;
	// While a document is read in, its bytes are not edits.
	bool fLoading;
	pending_action fPending;
	std::string fPendingPath;
	bool fAsking;
	BMessenger fSettings;
	bool fShutDown;
};

#endif // _DOCUMENT_WINDOW_H
