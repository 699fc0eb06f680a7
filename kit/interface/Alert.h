// A modal window with a message and up to three buttons.
#ifndef _ALERT_H
#define _ALERT_H

#include <interface/Window.h>
#include <interface/private/AlertView.h>

#include <memory>
#include <string>

class BButton;
class BInvoker;
class BTextView;

enum button_width {
	B_WIDTH_AS_USUAL,
	B_WIDTH_FROM_WIDEST,
	B_WIDTH_FROM_LABEL,
};

// BAlert: shows its text beside the icon of its kind, with the buttons in a row along the
// bottom right, the last one the default button that Enter presses. The alert runs on its own
// window thread. Go() shows it and blocks the calling thread until a button is pressed, then
// returns the button's index (0 to 2); the alert is deleted by then. Go(invoker) returns at
// once and, when a button is pressed, sends a copy of the invoker's message with the field
// "which" (the index) and deletes the invoker. Either way the alert quits itself after a
// press: do not touch it after calling Go. Before Go, it may be set up from the creating
// thread. A window manager's close button means the last button, and Escape answers an alert
// that has a single button. SetShortcut gives a button a key of its own: given B_ESCAPE, the
// button (a Cancel, say) answers both Escape and the close button.
class BAlert : public BWindow
{
public:
	BAlert(const char* title, const char* text, const char* button0, const char* button1 = nullptr,
	       const char* button2 = nullptr, button_width width = B_WIDTH_AS_USUAL,
	       alert_type type = B_INFO_ALERT);
	virtual ~BAlert();

	int32 Go();
	status_t Go(BInvoker* invoker);

	void DispatchMessage(BMessage* message, BHandler* target) override;
	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	void Show() override;

	// A key without Command that presses the button; 0 for none.
	void SetShortcut(int32 index, char key);
	char Shortcut(int32 index) const;

	BButton* ButtonAt(int32 index) const;
	int32 CountButtons() const;
	BTextView* TextView() const;
	alert_type Type() const;

private:
	struct Outcome;

	void _Layout(const char* text, button_width width);
	void _Pressed(int32 index);
	int32 _ButtonFor(char key) const;

	std::string fTitle;
	std::string fText;
	BPrivate::AlertView* fBackground;
	BTextView* fTextView;
	BButton* fButtons[3];
	char fShortcuts[3];
	int32 fButtonCount;
	alert_type fType;
	BInvoker* fInvoker;
	std::shared_ptr<Outcome> fOutcome;
	bool fRegistered;
};

#endif // _ALERT_H
