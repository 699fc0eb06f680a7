// Asking for a path and sending it on.
#include "PathPrompt.h"

#include <app/Message.h>
#include <interface/Box.h>
#include <interface/Button.h>
#include <interface/StringView.h>
#include <interface/TextView.h>

#include <string>

namespace {

enum : uint32 {
	MSG_ACCEPT = 'Ppok',
	MSG_CANCEL = 'Ppcn',
};

} // namespace

const char* const PathPrompt::PATH_FIELD = "path";

PathPrompt::PathPrompt(BRect frame, const char* title, const char* label, const char* initialPath,
                       BMessage* reply, BMessenger target)
    : BWindow(frame, title, B_TITLED_WINDOW, 0), fReply(reply), fTarget(target)
{
	BRect bounds = Bounds();
	BBox* background =
	        new BBox(bounds, "background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW, B_PLAIN_BORDER);
	AddChild(background);

	background->AddChild(new BStringView(BRect(10, 10, bounds.right - 10, 26), "label", label));
	BRect pathFrame(10, 32, bounds.right - 10, 52);
	// The text rectangle is in the view's own coordinates, hence from 2 and not from the frame's
	// corner.
	fPathView = new BTextView(pathFrame, "path", BRect(2, 2, pathFrame.Width() - 2, 18),
	                          B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	fPathView->SetWordWrap(false);
	// One line: Enter answers the prompt instead of breaking the path.
	fPathView->DisallowChar(B_ENTER);
	fPathView->SetText(initialPath != nullptr ? initialPath : "");
	background->AddChild(fPathView);

	BRect buttonFrame(bounds.right - 90, bounds.bottom - 34, bounds.right - 10, bounds.bottom - 10);
	BButton* accept = new BButton(buttonFrame, "ok", "OK", new BMessage(MSG_ACCEPT),
	                              B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	// The buttons are 80 wide, so a step of 90 leaves a gap of 10 between them.
	buttonFrame.OffsetBy(-90, 0);
	BButton* cancel = new BButton(buttonFrame, "cancel", "Cancel", new BMessage(MSG_CANCEL),
	                              B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	background->AddChild(cancel);
	background->AddChild(accept);
	SetDefaultButton(accept);
	fPathView->MakeFocus(true);
	// The initial path is selected whole, so typing replaces it.
	fPathView->SelectAll();
}

PathPrompt::~PathPrompt()
{
	// The prompt owns the reply from its construction on, so the caller must pass one made with
	// new and not delete it.
	delete fReply;
}

void
PathPrompt::MessageReceived(BMessage* message)
{
	switch (message->what) {
	case MSG_ACCEPT: {
		std::string path(fPathView->Text(), size_t(fPathView->TextLength()));
		// An empty path is no answer: the prompt stays open and sends nothing.
		if (path.empty())
			return;
		// The copy keeps the caller's own fields and adds the path, leaving the reply itself as it
		// was given.
		BMessage reply(*fReply);
		reply.AddString(PATH_FIELD, path.c_str());
		fTarget.SendMessage(&reply);
		// Quit() deletes the window, so the reply is sent before it and no member may be used
		// after it.
		Quit();
		break;
	}
	case MSG_CANCEL:
		Quit();
		break;
	default:
		BWindow::MessageReceived(message);
	}
}
