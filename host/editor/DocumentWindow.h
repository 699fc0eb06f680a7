// The editor's window: one document in a text view, coloured live, with the tools at hand.
#ifndef _DOCUMENT_WINDOW_H
#define _DOCUMENT_WINDOW_H

#include "ColoringSession.h"
#include "DocumentLayout.h"
#include "DocumentPrompts.h"
#include "EditorTextView.h"
#include "TextViewColors.h"

#include <app/Messenger.h>
#include <interface/FilePanel.h>
#include <interface/Window.h>
#include <storage/FileSaver.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BMenu;
class BScrollView;
class DocumentMenuBar;
class DocumentSearch;
class DocumentWindowHost;
class FindBar;
class LanguageModule;
class LineBar;
class LineNumberView;
class StatusLine;
class ToolRegistry;

// What the window works with; the modules, the registry and the host outlive the window.
struct EditorSetup
{
	// Every module of the languages folder that loaded, in name order.
	std::vector<LanguageModule*> modules;
	// Empty and the window's own; the window loads the tools of toolsFolder into it, made
	// for itself.
	ToolRegistry* tools = nullptr;
	std::string toolsFolder;
	// Opens the other windows and ends the application after the last one; may be null,
	// and then closing this window ends the application.
	DocumentWindowHost* host = nullptr;
};

// Runs on its own thread once shown; every hook and message below runs there, with the
// window locked. A document is read at creation (and at Open into an untouched new window),
// each time into a new text view (so that undo never reaches into another document) with
// a new colorer of the first module that handles the file's name. Every edit reaches the
// colorer through the text view's hooks. Open and New open other windows through the host.
//
// Closing: with unsaved changes, QuitRequested asks in an alert (Save, Discard, Cancel) and
// refuses for now; the answer comes back as a message. Saving over a file that another
// program wrote since it was read or saved asks the same way first. Quit ends the settings
// window, stops and deletes this window's tools, deletes the colorer and tells the host,
// which ends the application after the last window.
class DocumentWindow : public BWindow, private EditorTextView::Listener
{
public:
	static const char* const UNSAVED_ALERT_TITLE;
	static const char* const SAVE_FAILED_ALERT_TITLE;
	static const char* const OPEN_FAILED_ALERT_TITLE;
	static const char* const TOOL_FAILED_ALERT_TITLE;
	static const char* const MISSING_FILE_ALERT_TITLE;
	static const char* const REPLACE_FILE_ALERT_TITLE;
	static const char* const RECOVERED_ALERT_TITLE;
	static const char* const CHANGED_FILE_ALERT_TITLE;
	static const char* const UNTITLED;
	// Brings the window to the front, posted by whoever opens its document again.
	static const uint32 MSG_ACTIVATE = 'Dact';

	DocumentWindow(BRect frame, const char* path, const EditorSetup& setup);
	~DocumentWindow() override;

	// The document could not be read (it may simply not exist yet: then B_OK and an empty
	// text); the window is usable either way.
	status_t LoadStatus() const { return fLoadStatus; }

	void MessageReceived(BMessage* message) override;
	void DispatchMessage(BMessage* message, BHandler* target) override;
	void WindowActivated(bool active) override;
	bool QuitRequested() override;
	void Quit() override;

	// For whoever drives the window, with the window locked.
	EditorTextView* TextView() const { return fTextView; }
	const std::string& Path() const { return fPath; }
	bool IsModified() const { return fModified; }
	// The module colouring the document, or null.
	LanguageModule* Module() const { return fModule; }
	BMenu* ToolsMenu() const;
	ColoringSession& Coloring() { return fColoring; }
	TextViewColors& Colors() { return fColors; }
	FindBar* Finder() const { return fFindBar; }
	LineBar* LineChooser() const { return fLineBar; }
	LineNumberView* LineNumbers() const { return fLineNumbers; }
	// What the status line says.
	std::string StatusText() const;

private:
	enum pending_action {
		ACTION_NONE,
		ACTION_CLOSE,
	};
	enum save_result {
		SAVE_DONE,
		SAVE_FAILED,
		// An alert asks first; its answer saves or not.
		SAVE_ASKING,
	};
	enum save_check {
		CHECK_CHANGES,
		OVER_CHANGES,
	};

	void _BuildRecentMenu();
	// Reads the file; on failure the document shown stays.
	status_t _Load(const char* path);
	LanguageModule* _ModuleFor(const std::string& path, std::string_view text) const;
	void _ShowDocument(const char* path, const std::string& bytes);
	// A file that another program wrote meanwhile is saved over only once the user says so.
	save_result _Save(const std::string& path, save_check check = CHECK_CHANGES);
	void _AskPath(file_panel_mode mode, bool thenClose = false);
	void _OpenPath(const std::string& path);
	void _SaveAsPath(const std::string& path, bool replaceAsked);
	void _RememberRecent(const std::string& path);
	// Runs the action now, or first asks about unsaved changes.
	void _Proceed(pending_action action);
	void _RunPending();
	void _UnsavedAnswer(int32 which);
	void _OpenSettings();
	void _UpdateTitle();
	void _UpdateStatus();
	void _SetModified(bool modified);
	// Says where the contents from before a save that did not finish were kept.
	void _TellRecovered(const BFileSaver& saver);
	// The views below the menu bar, placed for the bar shown and the gutter.
	void _Layout();
	void _ShowBar(DocumentLayout::bar_kind kind);
	void _Find(bool backwards, bool fromSelectionStart);
	void _Replace();
	void _ReplaceAll();
	void _GoToLine();
	void _SetNote(const std::string& note);

	// EditorTextView::Listener
	void TextInserted(int32 offset, const char* bytes, int32 length) override;
	void TextDeleted(int32 start, int32 finish) override;
	void SelectionChanged() override;
	void TextViewDrawn() override;

	EditorSetup fSetup;
	ToolRegistry& fTools;
	DocumentMenuBar* fMenuBar;
	BScrollView* fScrollView;
	EditorTextView* fTextView;
	LineNumberView* fLineNumbers;
	FindBar* fFindBar;
	LineBar* fLineBar;
	StatusLine* fStatusLine;
	std::unique_ptr<DocumentSearch> fSearch;
	std::unique_ptr<DocumentLayout> fLayout;
	ColoringSession fColoring;
	TextViewColors fColors;
	LanguageModule* fModule;
	std::string fPath;
	std::string fNote;
	// The file the document was read from, which Save writes; none for a new document.
	std::unique_ptr<BFileSaver> fSaver;
	status_t fLoadStatus;
	bool fModified;
	// While a document is read in, its bytes are not edits.
	bool fLoading;
	pending_action fPending;
	bool fAsking;
	// The path that an alert asks about (to create it, or to replace it).
	std::string fAskedPath;
	DocumentPrompts fPrompts;
	BMessenger fSettings;
	bool fShutDown;
};

#endif // _DOCUMENT_WINDOW_H
