// The document window's alerts and file panels.
#include "DocumentPrompts.h"

#include "DocumentWindow.h"

#include <app/Invoker.h>
#include <app/Message.h>
#include <interface/Alert.h>

// Only the pointer is kept, so DocumentWindow can pass itself while it is still being constructed.
DocumentPrompts::DocumentPrompts(BWindow* window) : fWindow(window)
{
}

void
DocumentPrompts::ShowError(const char* title, const std::string& text) const
{
	BAlert* alert =
	        new BAlert(title, text.c_str(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
	// Go() with an invoker argument, even a null one, returns without waiting for the button; here
	// nobody is told which one was pressed.
	alert->Go(nullptr);
}

// A save that a killed process left unfinished may have torn the file; the contents from
// before it were kept beside the file, and only the user can tell which to keep.
void
DocumentPrompts::TellRecovered(const std::string& name, const std::string& recovered) const
{
	std::string text = name +
	                   " may be incomplete: a save that did not finish was writing it.\n\n"
	                   "Its contents from before that save are kept in " +
	                   recovered + ".";
	BAlert* alert = new BAlert(DocumentWindow::RECOVERED_ALERT_TITLE, text.c_str(), "OK", nullptr,
	                           nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	alert->Go(nullptr);
}

// Returns at once, and the answer arrives later as a message. DocumentWindow sets its fAsking flag
// first, so another close request meanwhile does not stack a second alert.
void
DocumentPrompts::AskUnsaved(const std::string& name) const
{
	std::string text = "Save the changes to " + name + "?";
	// The order of the buttons fixes "which": Cancel 0, Discard 1, Save 2, as in unsaved_answer.
	// Change both together.
	BAlert* alert = new BAlert(DocumentWindow::UNSAVED_ALERT_TITLE, text.c_str(), "Cancel",
	                           "Discard", "Save", B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	alert->SetShortcut(0, B_ESCAPE);
	alert->Go(new BInvoker(new BMessage(MSG_UNSAVED_ANSWER), fWindow));
}

// The answer carries the button but not the path, so the window keeps the path in fAskedPath until
// then.
void
DocumentPrompts::AskCreate(const std::string& path) const
{
	std::string text = path + " does not exist.\n\nCreate it as a new document?";
	BAlert* alert = new BAlert(DocumentWindow::MISSING_FILE_ALERT_TITLE, text.c_str(), "Cancel",
	                           "Create", nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	alert->SetShortcut(0, B_ESCAPE);
	alert->Go(new BInvoker(new BMessage(MSG_CREATE_ANSWER), fWindow));
}

// On "which" 1 the window calls _SaveAsPath() again with replaceAsked set, which skips this
// question.
void
DocumentPrompts::AskReplace(const std::string& name) const
{
	std::string text = name + " already exists.\n\nReplace it?";
	BAlert* alert = new BAlert(DocumentWindow::REPLACE_FILE_ALERT_TITLE, text.c_str(), "Cancel",
	                           "Replace", nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	alert->SetShortcut(0, B_ESCAPE);
	alert->Go(new BInvoker(new BMessage(MSG_REPLACE_ANSWER), fWindow));
}

// On "which" 1 the window saves with OVER_CHANGES, which passes over the check that led here; a
// plain save would ask again.
void
DocumentPrompts::AskSaveOverChanges(const std::string& name) const
{
	std::string text = name +
	                   " was changed by another program since it was opened or saved here.\n\n"
	                   "Save over those changes?";
	BAlert* alert = new BAlert(DocumentWindow::CHANGED_FILE_ALERT_TITLE, text.c_str(), "Cancel",
	                           "Save", nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	alert->SetShortcut(0, B_ESCAPE);
	alert->Go(new BInvoker(new BMessage(MSG_CHANGED_ANSWER), fWindow));
}

void
DocumentPrompts::AskPath(file_panel_mode mode, const std::string& folder, const std::string& name,
                         bool thenClose) const
{
	BMessage* reply = new BMessage(mode == B_SAVE_PANEL ? MSG_SAVE_AS_PATH : MSG_OPEN_PATH);
	// The field is added only when true: the window's handler starts from false, so a reply
	// without it saves and leaves the window open.
	if (thenClose)
		reply->AddBool("then close", true);
	// The reply message comes back with the chosen path added. A name is offered only for saving;
	// an open panel gets null.
	BFilePanel* panel = new BFilePanel(mode, BMessenger(fWindow), folder.c_str(), reply,
	                                   mode == B_SAVE_PANEL ? name.c_str() : nullptr);
	panel->MoveTo(fWindow->Frame().left + 40, fWindow->Frame().top + 40);
	panel->Show();
}
