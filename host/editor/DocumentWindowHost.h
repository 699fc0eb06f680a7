// What a document window asks of whoever keeps the editor's windows.
#ifndef _DOCUMENT_WINDOW_HOST_H
#define _DOCUMENT_WINDOW_HOST_H

#include <interface/Rect.h>

#include <string>

class DocumentWindow;

// Called from any document window's thread, with that window locked; an implementation
// takes no other window's lock while it holds its own.
class DocumentWindowHost
{
public:
	virtual ~DocumentWindowHost();

	// A new window for the document at path (an untitled one for an empty path), placed
	// beside the given frame, shown; or, for a document that a window shows already, that
	// window brought to the front, so that one file is never edited in two windows at once.
	virtual void OpenDocument(const std::string& path, BRect besideFrame) = 0;
	// Brings the window that shows the document at path to the front; false when none does.
	virtual bool BringShownToFront(const std::string& path) = 0;
	// The window shows the document at path from now on (none for an empty path).
	virtual void DocumentShown(DocumentWindow* window, const std::string& path) = 0;
	// The window is going: the last one to go ends the application.
	virtual void DocumentClosed(DocumentWindow* window) = 0;
	// Asks every document window to close, each after its own questions.
	virtual void CloseAll() = 0;
	// Where the recent documents are kept, or empty when there is no settings folder.
	virtual std::string RecentFile() const = 0;
};

#endif // _DOCUMENT_WINDOW_HOST_H
