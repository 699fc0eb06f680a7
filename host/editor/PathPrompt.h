// A small window that asks for a file's path, in place of a file panel.
#ifndef _PATH_PROMPT_H
#define _PATH_PROMPT_H

#include <app/Messenger.h>
#include <interface/Window.h>

class BButton;
class BTextView;

// Runs on its own thread once shown. "OK" (or Enter) sends a copy of the reply, with the
// typed path in the field "path", to the target and closes the prompt; "Cancel" or the close
// box only closes it. Nothing is shared with other threads.
class PathPrompt : public BWindow
{
public:
	static const char* const PATH_FIELD;

	PathPrompt(BRect frame, const char* title, const char* label, const char* initialPath,
	           BMessage* reply, BMessenger target);
	~PathPrompt() override;

	void MessageReceived(BMessage* message) override;

	BTextView* PathView() const { return fPathView; }

private:
	BTextView* fPathView;
	BMessage* fReply;
	BMessenger fTarget;
};

#endif // _PATH_PROMPT_H
