// The document window: loading, colouring, saving, tools and settings.
#include "DocumentWindow.h"

#include "AddOnCallLock.h"
#include "DocumentFile.h"
#include "DocumentSaver.h"
#include "EditorSettingsWindow.h"
#include "LanguageModule.h"
#include "PathPrompt.h"
#include "ToolRegistry.h"

#include <ToolAddon.h>
#include <addon/AddOnMessages.h>
#include <app/Application.h>
#include <app/Message.h>
#include <interface/Alert.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/ScrollView.h>
#include <storage/Entry.h>

#include <cstdio>

namespace {

enum : uint32 {
	MSG_OPEN = 'Dopn',
	MSG_OPEN_PATH = 'Dopp',
	MSG_SAVE = 'Dsav',
	MSG_SAVE_AS = 'Dsva',
	MSG_SAVE_AS_PATH = 'Dsvp',
	MSG_SETTINGS = 'Dset',
	MSG_TOOL = 'Dtoo',
	MSG_UNSAVED_ANSWER = 'Dans',
};

enum unsaved_answer {
	ANSWER_CANCEL = 0,
	ANSWER_DISCARD = 1,
	ANSWER_SAVE = 2,
};

const float MENU_BAR_HEIGHT = 20;

std::string
LeafName(const std::string& path)
{
	size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

const char* const DocumentWindow::UNSAVED_ALERT_TITLE = "Unsaved changes";
const char* const DocumentWindow::SAVE_FAILED_ALERT_TITLE = "Save failed";
const char* const DocumentWindow::OPEN_FAILED_ALERT_TITLE = "Open failed";
const char* const DocumentWindow::TOOL_FAILED_ALERT_TITLE = "Tool failed";

DocumentWindow::DocumentWindow(BRect frame, const char* path, const EditorSetup& setup)
    : BWindow(frame, "", B_DOCUMENT_WINDOW, 0), fSetup(setup), fTools(*setup.tools),
      fMenuBar(nullptr), fToolsMenu(nullptr), fScrollView(nullptr), fTextView(nullptr),
      fModule(nullptr), fLoadStatus(B_NO_INIT), fModified(false), fLoading(false),
      fPending(ACTION_NONE), fAsking(false), fShutDown(false)
{
	BRect bounds = Bounds();
	fTextFrame = BRect(0, MENU_BAR_HEIGHT + 1, bounds.right - B_V_SCROLL_BAR_WIDTH,
	                   bounds.bottom - B_H_SCROLL_BAR_HEIGHT);
	_BuildMenus();

	std::vector<std::string> problems;
	fTools.Load(fSetup.toolsFolder.c_str(), this, problems);
	for (const std::string& problem : problems)
		fprintf(stderr, "quillet: %s\n", problem.c_str());
	_BuildToolsMenu();

	fLoadStatus = _Load(path);
	// The window needs a document all the same; its creator decides whether to show it.
	if (fLoadStatus != B_OK)
		_ShowDocument(path, std::string());
}

DocumentWindow::~DocumentWindow()
{
}

void
DocumentWindow::_BuildMenus()
{
	fMenuBar = new BMenuBar(BRect(0, 0, Bounds().right, MENU_BAR_HEIGHT), "menu bar");

	BMenu* file = new BMenu("File");
	file->AddItem(new BMenuItem("Open...", new BMessage(MSG_OPEN), 'O'));
	file->AddItem(new BMenuItem("Save", new BMessage(MSG_SAVE), 'S'));
	file->AddItem(new BMenuItem("Save As...", new BMessage(MSG_SAVE_AS), 'S', B_SHIFT_KEY));
	file->AddSeparatorItem();
	file->AddItem(new BMenuItem("Settings...", new BMessage(MSG_SETTINGS)));
	file->AddSeparatorItem();
	file->AddItem(new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q'));
	fMenuBar->AddItem(file);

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
	fMenuBar->AddItem(edit);

	fToolsMenu = new BMenu("Tools");
	fMenuBar->AddItem(fToolsMenu);
	AddChild(fMenuBar);
	SetKeyMenuBar(fMenuBar);
}

void
DocumentWindow::_BuildToolsMenu()
{
	for (size_t index = 0; index < fTools.CountTools(); index++) {
		const ToolRegistry::Tool& tool = fTools.ToolAt(index);
		BMessage* message = new BMessage(MSG_TOOL);
		message->AddInt32("tool", int32(index));
		// A key byte that is not a printable character makes no shortcut.
		char key = tool.shortCut > ' ' && tool.shortCut < 0x7f ? tool.shortCut : 0;
		fToolsMenu->AddItem(new BMenuItem(tool.menuTitle.String(), message, key));
	}
	if (fTools.CountTools() == 0) {
		BMenuItem* none = new BMenuItem("No tools", nullptr);
		none->SetEnabled(false);
		fToolsMenu->AddItem(none);
	}
}

status_t
DocumentWindow::_Load(const char* path)
{
	std::string bytes;
	status_t status = DocumentFile::Read(path, bytes);
	// A file that does not exist yet is a new, empty document.
	if (status == B_ENTRY_NOT_FOUND) {
		bytes.clear();
		status = B_OK;
	} else if (status == B_OK && bytes.size() > size_t(INT32_MAX / 2))
		status = B_NO_MEMORY;
	if (status == B_OK)
		_ShowDocument(path, bytes);
	return status;
}

void
DocumentWindow::_ShowDocument(const char* path, const std::string& bytes)
{
	AddOnCallGuard guard(AddOnCallLock::Get());
	fPath = path;
	fModule = nullptr;
	fColoring.SetColorer(nullptr);
	for (LanguageModule* module : fSetup.modules) {
		if (module->HandlesType(path)) {
			fModule = module;
			break;
		}
	}
	if (fModule != nullptr)
		fColoring.SetModule(*fModule);

	// A new text view for each document: the old one's undo belongs to the old text.
	if (fScrollView != nullptr) {
		RemoveChild(fScrollView);
		delete fScrollView;
	}
	fTextView = new EditorTextView(fTextFrame, *this);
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
	fTextView->MakeFocus(true);
	fModified = false;
	_UpdateTitle();

	// Every edit menu item acts on the document's text view.
	for (int32 index = 0; BMenuItem* item = fMenuBar->SubmenuAt(1)->ItemAt(index); index++)
		item->SetTarget(fTextView);
	fTools.TextViewChanged(fTextView, BEntry(path));
}

void
DocumentWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
	case MSG_OPEN:
		_AskPath("Open", "Open the file at this path:", MSG_OPEN_PATH);
		break;
	case MSG_OPEN_PATH: {
		const char* path = nullptr;
		if (message->FindString(PathPrompt::PATH_FIELD, &path) == B_OK)
			_Proceed(ACTION_OPEN, path);
		break;
	}
	case MSG_SAVE:
		_Save(fPath);
		break;
	case MSG_SAVE_AS:
		_AskPath("Save As", "Save the document at this path:", MSG_SAVE_AS_PATH);
		break;
	case MSG_SAVE_AS_PATH: {
		const char* path = nullptr;
		if (message->FindString(PathPrompt::PATH_FIELD, &path) == B_OK && _Save(path)) {
			fPath = path;
			_UpdateTitle();
			fTools.TextViewChanged(fTextView, BEntry(path));
		}
		break;
	}
	case MSG_SETTINGS:
		_OpenSettings();
		break;
	case MSG_TOOL: {
		int32 index;
		if (message->FindInt32("tool", &index) != B_OK || index < 0)
			break;
		// Whatever the tool, a line it prints as an error is the user's to see.
		std::string errors = fTools.MenuClicked(size_t(index));
		if (!errors.empty()) {
			_ShowError(TOOL_FAILED_ALERT_TITLE,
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
	case MSG_UNSAVED_ANSWER: {
		int32 which;
		fAsking = false;
		if (message->FindInt32("which", &which) == B_OK)
			_UnsavedAnswer(which);
		break;
	}
	default:
		BWindow::MessageReceived(message);
	}
}

bool
DocumentWindow::QuitRequested()
{
	if (!fModified)
		return true;
	_Proceed(ACTION_CLOSE, std::string());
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
		AddOnCallGuard guard(AddOnCallLock::Get());
		fColoring.SetColorer(nullptr);
		if (be_app != nullptr)
			be_app->PostMessage(B_QUIT_REQUESTED);
	}
	BWindow::Quit();
}

bool
DocumentWindow::_Save(const std::string& path)
{
	// The text view's bytes are what the user sees, so they are what is saved.
	status_t status =
	        DocumentSaver::Save(path.c_str(), fTextView->Text(), size_t(fTextView->TextLength()));
	if (status != B_OK) {
		_ShowError(SAVE_FAILED_ALERT_TITLE, "Could not save " + path + ": " +
		                                            strerror_status(status) +
		                                            ".\n\nThe file on disk was left as it was.");
		return false;
	}
	// Saved as another file, the document is that file's from now on.
	fModified = false;
	return true;
}

void
DocumentWindow::_AskPath(const char* title, const char* label, uint32 replyWhat)
{
	BRect frame(0, 0, 419, 109);
	frame.OffsetTo(Frame().left + 40, Frame().top + 60);
	PathPrompt* prompt = new PathPrompt(frame, title, label, fPath.c_str(), new BMessage(replyWhat),
	                                    BMessenger(this));
	prompt->Show();
}

void
DocumentWindow::_Proceed(pending_action action, const std::string& openPath)
{
	fPending = action;
	fPendingPath = openPath;
	if (!fModified) {
		_RunPending();
		return;
	}
	if (fAsking)
		return;
	fAsking = true;
	std::string text = "Save the changes to " + LeafName(fPath) + "?";
	BAlert* alert = new BAlert(UNSAVED_ALERT_TITLE, text.c_str(), "Cancel", "Discard", "Save",
	                           B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	alert->Go(new BInvoker(new BMessage(MSG_UNSAVED_ANSWER), this));
}

void
DocumentWindow::_UnsavedAnswer(int32 which)
{
	if (which == ANSWER_CANCEL) {
		fPending = ACTION_NONE;
		return;
	}
	if (which == ANSWER_SAVE && !_Save(fPath)) {
		fPending = ACTION_NONE;
		return;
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
	else if (action == ACTION_OPEN) {
		status_t status = _Load(fPendingPath.c_str());
		if (status != B_OK)
			_ShowError(OPEN_FAILED_ALERT_TITLE,
			           "Could not open " + fPendingPath + ": " + strerror_status(status) + ".");
	}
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
	SetTitle(LeafName(fPath).c_str());
}

void
DocumentWindow::_ShowError(const char* title, const std::string& text)
{
	BAlert* alert =
	        new BAlert(title, text.c_str(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
	alert->Go(nullptr);
}

void
DocumentWindow::TextInserted(int32 offset, const char* bytes, int32 length)
{
	if (fLoading)
		return;
	fModified = true;
	AddOnCallGuard guard(AddOnCallLock::Get());
	fColoring.Inserted(offset, bytes, length, fColors);
}

void
DocumentWindow::TextDeleted(int32 start, int32 finish)
{
	if (fLoading)
		return;
	fModified = true;
	AddOnCallGuard guard(AddOnCallLock::Get());
	fColoring.Deleted(start, finish, fColors);
}
