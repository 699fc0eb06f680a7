// The document window: loading, colouring, saving, finding, tools and settings.
#include "DocumentWindow.h"

#include "LanguageDetection.h"

#include "AddOnCallLock.h"
#include "BarField.h"
#include "DocumentFile.h"
#include "DocumentLayout.h"
#include "DocumentMenuBar.h"
#include "DocumentPrompts.h"
#include "DocumentSearch.h"
#include "DocumentWindowHost.h"
#include "EditorSettingsWindow.h"
#include "FindBar.h"
#include "LanguageModule.h"
#include "LineBar.h"
#include "LineNumberView.h"
#include "RecentDocuments.h"
#include "StatusLine.h"
#include "ToolRegistry.h"

#include <ToolAddon.h>
#include <addon/AddOnMessages.h>
#include <app/Application.h>
#include <app/Message.h>
#include <interface/FilePanel.h>
#include <interface/MenuItem.h>
#include <interface/ScrollView.h>
#include <storage/Entry.h>
#include <storage/FileSaver.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace {

std::string
LeafName(const std::string& path)
{
	size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path as the recent list keeps it: absolute, without "." and ".." steps.
std::string
AbsolutePath(const std::string& path)
{
	std::error_code error;
	std::filesystem::path absolute = std::filesystem::absolute(path, error);
	if (error)
		return path;
	return absolute.lexically_normal().string();
}

} // namespace

const char* const DocumentWindow::UNSAVED_ALERT_TITLE = "Unsaved changes";
const char* const DocumentWindow::SAVE_FAILED_ALERT_TITLE = "Save failed";
const char* const DocumentWindow::OPEN_FAILED_ALERT_TITLE = "Open failed";
const char* const DocumentWindow::TOOL_FAILED_ALERT_TITLE = "Tool failed";
const char* const DocumentWindow::MISSING_FILE_ALERT_TITLE = "No such file";
const char* const DocumentWindow::REPLACE_FILE_ALERT_TITLE = "Replace file";
const char* const DocumentWindow::RECOVERED_ALERT_TITLE = "File recovered";
const char* const DocumentWindow::CHANGED_FILE_ALERT_TITLE = "File changed";
const char* const DocumentWindow::UNTITLED = "Untitled";

DocumentWindow::DocumentWindow(BRect frame, const char* path, const EditorSetup& setup)
    : BWindow(frame, "", B_DOCUMENT_WINDOW, 0), fSetup(setup), fTools(*setup.tools),
      fMenuBar(nullptr), fScrollView(nullptr), fTextView(nullptr), fLineNumbers(nullptr),
      fFindBar(nullptr), fLineBar(nullptr), fStatusLine(nullptr), fModule(nullptr),
      fLoadStatus(B_NO_INIT), fModified(false), fLoading(false), fPending(ACTION_NONE),
      fAsking(false), fPrompts(this), fShutDown(false)
{
	fMenuBar = new DocumentMenuBar(Bounds().right);
	AddChild(fMenuBar);
	SetKeyMenuBar(fMenuBar);

	std::vector<std::string> problems;
	fTools.Load(fSetup.toolsFolder.c_str(), this, problems);
	for (const std::string& problem : problems)
		fprintf(stderr, "quillet: %s\n", problem.c_str());
	fMenuBar->AddTools(fTools);

	BRect bounds = Bounds();
	fStatusLine = new StatusLine(bounds);
	AddChild(fStatusLine);
	fFindBar = new FindBar(BRect(0, 0, bounds.right, FindBar::HeightFor(true) - 1));
	AddChild(fFindBar);
	fFindBar->Hide();
	fLineBar = new LineBar(BRect(0, 0, bounds.right, LineBar::HEIGHT - 1));
	AddChild(fLineBar);
	fLineBar->Hide();
	fLineNumbers = new LineNumberView(BRect(0, 0, 10, 10), nullptr);
	AddChild(fLineNumbers);
	fSearch = std::make_unique<DocumentSearch>(*fFindBar, *fLineBar);
	fLayout = std::make_unique<DocumentLayout>(fFindBar, fLineBar, fLineNumbers);

	fLoadStatus = _Load(path);
	// The window needs a document all the same; its creator decides whether to show it.
	if (fLoadStatus != B_OK)
		_ShowDocument(path, std::string());
	else if (path != nullptr && path[0] != '\0')
		_RememberRecent(path);
}

DocumentWindow::~DocumentWindow()
{
}

BMenu*
DocumentWindow::ToolsMenu() const
{
	return fMenuBar->ToolsMenu();
}

void
DocumentWindow::_BuildRecentMenu()
{
	std::vector<std::string> paths;
	if (fSetup.host != nullptr)
		paths = RecentDocuments(fSetup.host->RecentFile()).Read();
	fMenuBar->SetRecent(paths);
}

void
DocumentWindow::_RememberRecent(const std::string& path)
{
	if (fSetup.host != nullptr)
		RecentDocuments(fSetup.host->RecentFile()).Add(AbsolutePath(path));
	_BuildRecentMenu();
}

status_t
DocumentWindow::_Load(const char* path)
{
	// The file is opened once: what is saved later goes to this file, and to no other that
	// may take its path meanwhile.
	std::unique_ptr<BFileSaver> saver(new BFileSaver);
	std::string bytes;
	status_t status = B_ENTRY_NOT_FOUND;
	if (path != nullptr && path[0] != '\0') {
		status = saver->SetTo(path);
		_TellRecovered(*saver);
	}
	if (status == B_OK && saver->Exists())
		status = DocumentFile::Read(*saver, bytes);
	// A file that does not exist yet is a new, empty document.
	if (status == B_ENTRY_NOT_FOUND) {
		bytes.clear();
		saver.reset();
		status = B_OK;
	} else if (status == B_OK && bytes.size() > size_t(INT32_MAX / 2))
		status = B_NO_MEMORY;
	if (status == B_OK) {
		fSaver = std::move(saver);
		_ShowDocument(path, bytes);
	}
	return status;
}

// The module that the command line would choose: the document's own name first, then the
// names its well-known leaf or its first line stands for.
LanguageModule*
DocumentWindow::_ModuleFor(const std::string& path, std::string_view text) const
{
	for (const std::string& name : LanguageDetection::Candidates(path, text)) {
		for (LanguageModule* module : fSetup.modules) {
			if (module->HandlesType(name.c_str()))
				return module;
		}
	}
	return nullptr;
}

void
DocumentWindow::_ShowDocument(const char* path, const std::string& bytes)
{
	AddOnCallGuard guard(AddOnCallLock::Get());
	fPath = path != nullptr ? path : "";
	if (fSetup.host != nullptr)
		fSetup.host->DocumentShown(this, fPath);
	fColoring.SetColorer(nullptr);
	fModule = fPath.empty() ? nullptr : _ModuleFor(fPath, bytes);
	if (fModule != nullptr)
		fColoring.SetModule(*fModule);

	// A new text view for each document: the old one's undo belongs to the old text.
	if (fScrollView != nullptr) {
		RemoveChild(fScrollView);
		delete fScrollView;
	}
	fTextView = new EditorTextView(BRect(0, 0, 100, 100), *this);
	fColors.SetTextView(fTextView);
	fLoading = true;
	fTextView->MakeEditable(false);
	fTextView->SetText(bytes.data(), int32(bytes.size()));
	fTextView->MakeEditable(true);
	fLoading = false;
	fColoring.SetText(bytes.data(), int32(bytes.size()));
	fTextView->SetViewColor(fColoring.BackgroundColor());
	fTextView->SetLowColor(fColoring.BackgroundColor());
	fColoring.ColorAll(fColors);

	fScrollView = new BScrollView("scroll", fTextView, B_FOLLOW_ALL_SIDES, 0, true, true);
	AddChild(fScrollView);
	fLineNumbers->SetTextView(fTextView);
	_Layout();
	fTextView->MakeFocus(true);
	fModified = false;
	_UpdateTitle();
	_UpdateStatus();
	fTools.TextViewChanged(fTextView, BEntry(fPath.c_str()));
}

void
DocumentWindow::_Layout()
{
	BRect bounds = Bounds();
	fLayout->Place(bounds, DocumentMenuBar::HEIGHT + 1, bounds.bottom - StatusLine::HEIGHT,
	               fScrollView, fTextView);
}

void
DocumentWindow::DispatchMessage(BMessage* message, BHandler* target)
{
	if (message->what == B_KEY_DOWN) {
		const char* bytes = nullptr;
		int32 key = 0;
		int32 modifiers = 0;
		message->FindInt32("modifiers", &modifiers);
		if (message->FindString("bytes", &bytes) != B_OK || bytes == nullptr)
			bytes = "";
		// F3 finds again from wherever the focus is.
		if (bytes[0] == B_FUNCTION_KEY && message->FindInt32("key", &key) == B_OK &&
		    key == B_F3_KEY) {
			_Find((modifiers & B_SHIFT_KEY) != 0, false);
			return;
		}
		// The bars open at once, not through the menu's posted message: the keys typed
		// right after the shortcut must reach the bar's field, not the document.
		if ((modifiers & B_COMMAND_KEY) != 0 && (modifiers & B_SHIFT_KEY) == 0) {
			switch (tolower(uint8(bytes[0]))) {
			case 'f':
				_ShowBar(DocumentLayout::BAR_FIND);
				return;
			case 'h':
				_ShowBar(DocumentLayout::BAR_REPLACE);
				return;
			case 'l':
				_ShowBar(DocumentLayout::BAR_LINE);
				return;
			default:
				break;
			}
		}
	}
	BWindow::DispatchMessage(message, target);
}

void
DocumentWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
	case DocumentMenuBar::MSG_NEW:
		if (fSetup.host != nullptr)
			fSetup.host->OpenDocument(std::string(), Frame());
		break;
	case DocumentMenuBar::MSG_OPEN:
		_AskPath(B_OPEN_PANEL);
		break;
	case DocumentPrompts::MSG_OPEN_PATH:
	case DocumentMenuBar::MSG_OPEN_RECENT: {
		const char* path = nullptr;
		if (message->FindString(BFilePanel::PATH_FIELD, &path) == B_OK)
			_OpenPath(path);
		break;
	}
	case DocumentMenuBar::MSG_SAVE:
		if (fPath.empty())
			_AskPath(B_SAVE_PANEL);
		else
			_Save(fPath);
		break;
	case DocumentMenuBar::MSG_SAVE_AS:
		_AskPath(B_SAVE_PANEL);
		break;
	case DocumentPrompts::MSG_SAVE_AS_PATH: {
		// Only the Save As that the unsaved-changes question asked for closes afterwards;
		// one whose panel was cancelled leaves nothing pending.
		bool thenClose = false;
		message->FindBool("then close", &thenClose);
		fPending = thenClose ? ACTION_CLOSE : ACTION_NONE;
		const char* path = nullptr;
		if (message->FindString(BFilePanel::PATH_FIELD, &path) == B_OK)
			_SaveAsPath(path, false);
		break;
	}
	case DocumentPrompts::MSG_REPLACE_ANSWER: {
		int32 which;
		fAsking = false;
		if (message->FindInt32("which", &which) == B_OK && which == 1)
			_SaveAsPath(fAskedPath, true);
		else
			fPending = ACTION_NONE;
		break;
	}
	case DocumentPrompts::MSG_CHANGED_ANSWER: {
		int32 which;
		fAsking = false;
		if (message->FindInt32("which", &which) == B_OK && which == 1 &&
		    _Save(fPath, OVER_CHANGES) == SAVE_DONE)
			_RunPending();
		else
			fPending = ACTION_NONE;
		break;
	}
	case DocumentPrompts::MSG_CREATE_ANSWER: {
		int32 which;
		if (message->FindInt32("which", &which) == B_OK && which == 1 && fSetup.host != nullptr)
			fSetup.host->OpenDocument(fAskedPath, Frame());
		break;
	}
	case MSG_ACTIVATE:
		Activate();
		break;
	case DocumentMenuBar::MSG_SETTINGS:
		_OpenSettings();
		break;
	case DocumentMenuBar::MSG_QUIT_ALL:
		if (fSetup.host != nullptr)
			fSetup.host->CloseAll();
		else
			PostMessage(B_QUIT_REQUESTED);
		break;
	case DocumentMenuBar::MSG_TOOL: {
		int32 index;
		if (message->FindInt32("tool", &index) != B_OK || index < 0)
			break;
		// Whatever the tool, a line it prints as an error is the user's to see.
		std::string errors = fTools.MenuClicked(size_t(index));
		if (!errors.empty()) {
			fPrompts.ShowError(TOOL_FAILED_ALERT_TITLE,
			                   std::string(fTools.ToolAt(size_t(index)).menuTitle.String()) +
			                           " did not succeed:\n\n" + errors);
		}
		break;
	}
	case TOOL_TEXT_REPLACED: {
		AddOnCallGuard guard(AddOnCallLock::Get());
		fColoring.ColorAll(fColors);
		break;
	}
	case DocumentPrompts::MSG_UNSAVED_ANSWER: {
		int32 which;
		fAsking = false;
		if (message->FindInt32("which", &which) == B_OK)
			_UnsavedAnswer(which);
		break;
	}
	case B_CUT:
	case B_COPY:
	case B_PASTE:
	case B_SELECT_ALL:
	case B_UNDO:
	case B_REDO: {
		// The bars' fields take them while they have the focus.
		BTextView* field = dynamic_cast<BTextView*>(CurrentFocus());
		(field != nullptr ? field : fTextView)->MessageReceived(message);
		break;
	}
	case DocumentMenuBar::MSG_SHOW_FIND:
		_ShowBar(DocumentLayout::BAR_FIND);
		break;
	case DocumentMenuBar::MSG_SHOW_REPLACE:
		_ShowBar(DocumentLayout::BAR_REPLACE);
		break;
	case DocumentMenuBar::MSG_SHOW_LINE:
		_ShowBar(DocumentLayout::BAR_LINE);
		break;
	case FindBar::MSG_FIND_CHANGED:
		_Find(false, true);
		break;
	case FindBar::MSG_FIND_NEXT: {
		bool backwards = false;
		message->FindBool("shift", &backwards);
		_Find(backwards, false);
		break;
	}
	case FindBar::MSG_REPLACE:
		_Replace();
		break;
	case FindBar::MSG_REPLACE_ALL:
		_ReplaceAll();
		break;
	case LineBar::MSG_GO_TO_LINE:
		_GoToLine();
		break;
	case FindBar::MSG_CLOSE_BAR:
		_ShowBar(DocumentLayout::BAR_NONE);
		break;
	case DocumentMenuBar::MSG_TOGGLE_LINE_NUMBERS:
		fLayout->SetShowsLineNumbers(!fLayout->ShowsLineNumbers());
		fMenuBar->LineNumbersItem()->SetMarked(fLayout->ShowsLineNumbers());
		_Layout();
		break;
	default:
		BWindow::MessageReceived(message);
	}
}

void
DocumentWindow::WindowActivated(bool active)
{
	BWindow::WindowActivated(active);
	// Another window may have opened a document since.
	if (active)
		_BuildRecentMenu();
}

bool
DocumentWindow::QuitRequested()
{
	if (!fModified)
		return true;
	_Proceed(ACTION_CLOSE);
	return false;
}

void
DocumentWindow::Quit()
{
	if (!fShutDown) {
		fShutDown = true;
		// The settings window calls into the tools, so it goes first; it is locked without
		// the add-on call lock held, which its own thread may be waiting for.
		BMessenger settings = fSettings;
		if (settings.LockTarget()) {
			BLooper* looper = nullptr;
			settings.Target(&looper);
			looper->Quit();
		}
		fTools.StopAndDeleteTools();
		{
			AddOnCallGuard guard(AddOnCallLock::Get());
			fColoring.SetColorer(nullptr);
		}
		if (fSetup.host != nullptr)
			fSetup.host->DocumentClosed(this);
		else if (be_app != nullptr)
			be_app->PostMessage(B_QUIT_REQUESTED);
	}
	BWindow::Quit();
}

DocumentWindow::save_result
DocumentWindow::_Save(const std::string& path, save_check check)
{
	// Saved under its own path, the document goes to the file it was read from; under
	// another path, to the file that path names now.
	std::unique_ptr<BFileSaver> other;
	BFileSaver* saver = fSaver.get();
	status_t status = B_OK;
	if (saver == nullptr || path != fPath) {
		other.reset(new BFileSaver);
		status = other->SetTo(path.c_str());
		saver = other.get();
	} else if (check == CHECK_CHANGES && DocumentFile::ChangedSince(*saver)) {
		fAsking = true;
		fPrompts.AskSaveOverChanges(LeafName(path));
		return SAVE_ASKING;
	}
	// The text view's bytes are what the user sees, so they are what is saved.
	if (status == B_OK)
		status = saver->Save(fTextView->Text(), size_t(fTextView->TextLength()));
	_TellRecovered(*saver);
	if (status != B_OK) {
		fPrompts.ShowError(SAVE_FAILED_ALERT_TITLE,
		                   "Could not save " + path + ": " +
		                           DocumentFile::SaveCause(path.c_str(), status) +
		                           ".\n\nThe file on disk was left as it was.");
		return SAVE_FAILED;
	}
	// Saved as another file, the document is that file's from now on.
	if (other != nullptr)
		fSaver = std::move(other);
	_SetModified(false);
	return SAVE_DONE;
}

void
DocumentWindow::_SaveAsPath(const std::string& path, bool replaceAsked)
{
	struct stat status;
	bool exists = stat(path.c_str(), &status) == 0;
	if (exists && S_ISDIR(status.st_mode)) {
		fPrompts.ShowError(SAVE_FAILED_ALERT_TITLE, path + " is a folder.");
		fPending = ACTION_NONE;
		return;
	}
	// Another file than the document's own is replaced only when the user says so.
	if (exists && !replaceAsked && AbsolutePath(path) != AbsolutePath(fPath)) {
		fAskedPath = path;
		fAsking = true;
		fPrompts.AskReplace(LeafName(path));
		return;
	}
	if (save_result result = _Save(path); result != SAVE_DONE) {
		if (result == SAVE_FAILED)
			fPending = ACTION_NONE;
		return;
	}
	bool languageMayChange = fPath.empty() || LeafName(fPath) != LeafName(path);
	fPath = path;
	if (fSetup.host != nullptr)
		fSetup.host->DocumentShown(this, fPath);
	_UpdateTitle();
	_RememberRecent(path);
	fTools.TextViewChanged(fTextView, BEntry(path.c_str()));
	// A document saved under a name at last gets the language that name asks for.
	if (languageMayChange && fModule == nullptr) {
		AddOnCallGuard guard(AddOnCallLock::Get());
		if (LanguageModule* module = _ModuleFor(fPath, fTextView->Text())) {
			fModule = module;
			fColoring.SetModule(*module);
			fTextView->SetViewColor(fColoring.BackgroundColor());
			fTextView->SetLowColor(fColoring.BackgroundColor());
			fColoring.ColorAll(fColors);
			fTextView->Invalidate();
		}
	}
	_UpdateStatus();
	if (fPending != ACTION_NONE)
		_RunPending();
}

void
DocumentWindow::_AskPath(file_panel_mode mode, bool thenClose)
{
	// The panel starts in the document's folder, and saving offers its name.
	std::string folder;
	std::string name;
	if (!fPath.empty()) {
		std::filesystem::path path(AbsolutePath(fPath));
		folder = path.parent_path().string();
		name = path.filename().string();
	}
	fPrompts.AskPath(mode, folder, name, thenClose);
}

void
DocumentWindow::_OpenPath(const std::string& path)
{
	struct stat status;
	if (stat(path.c_str(), &status) != 0) {
		if (errno != ENOENT) {
			fPrompts.ShowError(OPEN_FAILED_ALERT_TITLE,
			                   "Could not open " + path + ": " +
			                           strerror_status(status_from_errno(errno)) + ".");
			return;
		}
		fAskedPath = path;
		fPrompts.AskCreate(path);
		return;
	}
	if (S_ISDIR(status.st_mode)) {
		fPrompts.ShowError(OPEN_FAILED_ALERT_TITLE, path + " is a folder.");
		return;
	}
	// An untouched new window takes the document, unless another window shows it already;
	// any other opens one of its own (or brings that one to the front).
	bool untouched = fPath.empty() && !fModified && fTextView->TextLength() == 0;
	if (!untouched && fSetup.host != nullptr) {
		fSetup.host->OpenDocument(path, Frame());
		return;
	}
	if (fSetup.host != nullptr && fSetup.host->BringShownToFront(path))
		return;
	status_t loaded = _Load(path.c_str());
	if (loaded != B_OK) {
		fPrompts.ShowError(OPEN_FAILED_ALERT_TITLE,
		                   "Could not open " + path + ": " +
		                           DocumentFile::ReadCause(path.c_str(), loaded) + ".");
		return;
	}
	_RememberRecent(path);
}

void
DocumentWindow::_Proceed(pending_action action)
{
	fPending = action;
	if (!fModified) {
		_RunPending();
		return;
	}
	if (fAsking)
		return;
	fAsking = true;
	fPrompts.AskUnsaved(fPath.empty() ? UNTITLED : LeafName(fPath));
}

void
DocumentWindow::_UnsavedAnswer(int32 which)
{
	if (which == DocumentPrompts::ANSWER_CANCEL) {
		fPending = ACTION_NONE;
		return;
	}
	if (which == DocumentPrompts::ANSWER_SAVE && fPath.empty()) {
		// Saved first under a name the user gives; the close follows the save.
		fPending = ACTION_NONE;
		_AskPath(B_SAVE_PANEL, true);
		return;
	}
	if (which == DocumentPrompts::ANSWER_SAVE) {
		if (save_result result = _Save(fPath); result != SAVE_DONE) {
			if (result == SAVE_FAILED)
				fPending = ACTION_NONE;
			return;
		}
	}
	fModified = false;
	_RunPending();
}

void
DocumentWindow::_RunPending()
{
	pending_action action = fPending;
	fPending = ACTION_NONE;
	if (action == ACTION_CLOSE)
		Quit();
}

void
DocumentWindow::_OpenSettings()
{
	if (fSettings.LockTarget()) {
		BLooper* looper = nullptr;
		fSettings.Target(&looper);
		static_cast<BWindow*>(looper)->Activate();
		looper->Unlock();
		return;
	}
	BRect frame(0, 0, 479, 299);
	frame.OffsetTo(Frame().left + 60, Frame().top + 40);
	EditorSettingsWindow* settings = new EditorSettingsWindow(frame, fSetup.modules, fTools);
	fSettings = BMessenger(nullptr, settings);
	settings->Show();
}

void
DocumentWindow::_UpdateTitle()
{
	std::string title = fPath.empty() ? UNTITLED : LeafName(fPath);
	// The mark says there is something to save.
	if (fModified)
		title = "*" + title;
	SetTitle(title.c_str());
}

std::string
DocumentWindow::StatusText() const
{
	return StatusLine::TextFor(fTextView, fModule != nullptr ? fModule->Name() : "Plain text",
	                           fModified, fNote);
}

void
DocumentWindow::_UpdateStatus()
{
	if (fStatusLine != nullptr)
		fStatusLine->SetStatus(StatusText());
}

void
DocumentWindow::_SetModified(bool modified)
{
	if (modified == fModified)
		return;
	fModified = modified;
	_UpdateTitle();
	_UpdateStatus();
}

void
DocumentWindow::_SetNote(const std::string& note)
{
	fNote = note;
	_UpdateStatus();
}

void
DocumentWindow::_TellRecovered(const BFileSaver& saver)
{
	for (const std::string& recovered : saver.Recovered())
		fPrompts.TellRecovered(LeafName(saver.Path()), recovered);
}

void
DocumentWindow::_ShowBar(DocumentLayout::bar_kind kind)
{
	fLayout->SetBar(kind);
	_Layout();
	_SetNote(std::string());
	if (kind == DocumentLayout::BAR_FIND || kind == DocumentLayout::BAR_REPLACE) {
		fSearch->TakeSelection(fTextView, *fFindBar);
		fFindBar->FocusFind();
	} else if (kind == DocumentLayout::BAR_LINE)
		fLineBar->FocusField();
	else
		fTextView->MakeFocus(true);
}

void
DocumentWindow::_Find(bool backwards, bool fromSelectionStart)
{
	_SetNote(fSearch->Find(fTextView, backwards, fromSelectionStart));
}

void
DocumentWindow::_Replace()
{
	if (std::optional<std::string> note = fSearch->Replace(fTextView))
		_SetNote(*note);
}

void
DocumentWindow::_ReplaceAll()
{
	if (std::optional<std::string> note = fSearch->ReplaceAll(fTextView))
		_SetNote(*note);
}

void
DocumentWindow::_GoToLine()
{
	std::string note;
	if (fSearch->GoToLine(fTextView, &note))
		_ShowBar(DocumentLayout::BAR_NONE);
	else
		_SetNote(note);
}

void
DocumentWindow::TextInserted(int32 offset, const char* bytes, int32 length)
{
	if (fLoading)
		return;
	_SetModified(true);
	{
		AddOnCallGuard guard(AddOnCallLock::Get());
		fColoring.Inserted(offset, bytes, length, fColors);
	}
	_UpdateStatus();
}

void
DocumentWindow::TextDeleted(int32 start, int32 finish)
{
	if (fLoading)
		return;
	_SetModified(true);
	{
		AddOnCallGuard guard(AddOnCallLock::Get());
		fColoring.Deleted(start, finish, fColors);
	}
	_UpdateStatus();
}

void
DocumentWindow::SelectionChanged()
{
	if (!fLoading)
		_UpdateStatus();
}

void
DocumentWindow::TextViewDrawn()
{
	// A gutter grown too narrow for the line count makes room first.
	if (fLayout->GutterTooNarrow(fTextView))
		_Layout();
	fLineNumbers->TextViewDrawn();
}
