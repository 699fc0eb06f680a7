// The kit's window for choosing a file to open or a place to save at.
#ifndef _FILE_PANEL_H
#define _FILE_PANEL_H

#include <app/Messenger.h>
#include <interface/Window.h>

#include <string>
#include <vector>

class BButton;
class BStringView;
class BTextView;

enum file_panel_mode {
	B_OPEN_PANEL,
	B_SAVE_PANEL,
};

// BFilePanel: a window listing one folder's entries, folders first, with a button to go up
// and a field for a typed path (Tab completes it). Choosing a folder goes into it; choosing
// a file, or accepting a typed path that is not a folder, sends a copy of the message with
// the absolute path in the field "path" to the target and closes the panel. Cancel, Escape
// and the close box close it sending nothing. It runs on its own thread once shown; nothing is
// shared.
class BFilePanel : public BWindow
{
public:
	static const char* const PATH_FIELD;

	// The title is "Open" or "Save As"; name fills the path field (the name to save under).
	BFilePanel(file_panel_mode mode, BMessenger target, const char* folder, BMessage* message,
	           const char* name = nullptr);
	~BFilePanel() override;

	void MessageReceived(BMessage* message) override;
	void DispatchMessage(BMessage* message, BHandler* target) override;

	// For whoever drives the panel, with it locked.
	const std::string& Folder() const { return fFolder; }
	void SetFolder(const std::string& folder);
	int32 CountEntries() const;
	// The entry's name, a folder's with a slash after it.
	std::string EntryAt(int32 index) const;
	BTextView* PathField() const;
	BView* EntryList() const;

	class EntryView;
	class PathView;

private:
	void _Accept(const std::string& typed);
	void _Choose(int32 index);

	BMessenger fTarget;
	BMessage* fMessage;
	std::string fFolder;
	BStringView* fFolderLabel;
	EntryView* fEntries;
	PathView* fPath;
};

#endif // _FILE_PANEL_H
