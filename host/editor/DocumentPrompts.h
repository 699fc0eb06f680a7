// What a document window asks its user, and the errors it shows.
#ifndef _DOCUMENT_PROMPTS_H
#define _DOCUMENT_PROMPTS_H

#include <interface/FilePanel.h>

#include <string>

class BWindow;

// Used by the document window's thread. Each question is an alert or a file panel of its own
// window; the answer comes back to the asking window as one of the messages below, with the
// alert's "which" (the button's index) or the panel's path (BFilePanel::PATH_FIELD). An
// alert that asks has Cancel first, which Escape and the close button answer too.
class DocumentPrompts
{
public:
	enum : uint32 {
		MSG_OPEN_PATH = 'Dopp',
		// With "then close" when the window closes once saved.
		MSG_SAVE_AS_PATH = 'Dsvp',
		MSG_UNSAVED_ANSWER = 'Dans',
		MSG_CREATE_ANSWER = 'Dcra',
		MSG_REPLACE_ANSWER = 'Drpa',
		MSG_CHANGED_ANSWER = 'Dcha',
	};
	// The buttons of the unsaved-changes alert.
	enum unsaved_answer {
		ANSWER_CANCEL = 0,
		ANSWER_DISCARD = 1,
		ANSWER_SAVE = 2,
	};
	// The other questions' "which": 1 for yes (Create, Replace, Save).

	explicit DocumentPrompts(BWindow* window);

	void ShowError(const char* title, const std::string& text) const;
	// The document of that name may be torn by a save that did not finish; its contents from
	// before that save are kept in recovered.
	void TellRecovered(const std::string& name, const std::string& recovered) const;
	// Save, Discard or Cancel the changes to the document of that name.
	void AskUnsaved(const std::string& name) const;
	void AskCreate(const std::string& path) const;
	void AskReplace(const std::string& name) const;
	// Whether to save over what another program wrote to the document of that name.
	void AskSaveOverChanges(const std::string& name) const;
	// The panel starts in folder (the working folder when empty) and, for saving, offers
	// name; it answers MSG_OPEN_PATH or MSG_SAVE_AS_PATH.
	void AskPath(file_panel_mode mode, const std::string& folder, const std::string& name,
	             bool thenClose) const;

private:
	BWindow* fWindow;
};

#endif // _DOCUMENT_PROMPTS_H
