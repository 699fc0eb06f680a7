// The file panel: its folder's list, the typed path and the answer it sends.
#include <interface/FilePanel.h>

#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/Box.h>
#include <interface/Button.h>
#include <interface/StringView.h>
#include <interface/TextView.h>
#include <interface/private/FolderListing.h>

#include <algorithm>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

using BPrivate::FolderListing;

namespace {

// Runs a window in which the user browses folders and picks or types a path, which is then sent to
// the target in a copy of the panel's message. Choosing in the list and Enter in the path field
// post messages to the window, as the buttons do, and MessageReceived routes them all. A folder is
// entered instead of being returned; anything else is sent and closes the panel. SetFolder keeps
// fFolder, the label and the list in step.
enum : uint32 {
	MSG_ACCEPT = 'FPok',
	MSG_CANCEL = 'FPcn',
	MSG_UP = 'FPup',
	MSG_CHOOSE = 'FPch',
};

const float ROW_PADDING = 4;
// Rows a notch of the wheel moves the list by.
const int32 WHEEL_ROWS = 3;

} // namespace

const char* const BFilePanel::PATH_FIELD = "path";

// The folder's entries, one a row; a click selects (and names a file in the path field), a
// double click or Enter chooses.
class BFilePanel::EntryView : public BView
{
public:
	EntryView(BRect frame, BFilePanel& panel)
	    : BView(frame, "entries", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE), fPanel(panel),
	      fSelected(-1), fTop(0)
	{
		SetViewColor(rgb_color{255, 255, 255, 255});
	}

	void SetEntries(std::vector<FolderListing::Entry> entries)
	{
		fEntries = std::move(entries);
		// The selection and the scroll position are indexes into the old list and mean nothing in
		// the new one.
		fSelected = -1;
		fTop = 0;
		Invalidate();
	}
	const std::vector<FolderListing::Entry>& Entries() const { return fEntries; }
	int32 Selected() const { return fSelected; }

	// The rows that fit, one at least.
	int32 VisibleRows() const { return std::max(int32(Bounds().Height() / RowHeight()), int32(1)); }
	// Drawing, hit testing and scrolling all use this height, so they agree on where a row lies.
	// With an ascent of 10 and a descent of 3 a row takes 17 pixels, and a view of Height() 249
	// holds 14 whole rows.
	float RowHeight() const
	{
		font_height height;
		GetFontHeight(&height);
		return height.ascent + height.descent + ROW_PADDING;
	}

	void Draw(BRect) override
	{
		BRect bounds = Bounds();
		SetHighColor(ViewColor());
		FillRect(bounds);
		font_height height;
		GetFontHeight(&height);
		float row = RowHeight();
		for (int32 index = fTop; index < int32(fEntries.size()); index++) {
			float top = float(index - fTop) * row;
			// A last row that fits only in part is still drawn.
			if (top > bounds.bottom)
				break;
			rgb_color background = ViewColor();
			if (index == fSelected) {
				background = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
				background = tint_color(background, B_LIGHTEN_2_TINT);
				SetHighColor(background);
				FillRect(BRect(bounds.left, top, bounds.right, top + row - 1));
			}
			// The slash is for display only; the entry's name stays without it.
			std::string name = fEntries[size_t(index)].name;
			if (fEntries[size_t(index)].isFolder)
				name += "/";
			SetHighColor(rgb_color{0, 0, 0, 255});
			SetLowColor(background);
			DrawString(name.c_str(),
			           BPoint(bounds.left + 4, top + ROW_PADDING / 2 + height.ascent));
		}
	}

	void MouseDown(BPoint where) override
	{
		MakeFocus(true);
		// With rows of 17 pixels and fTop at 5, a click at y 40 lands two rows down, on entry 7. A
		// click below the last entry keeps the selection.
		int32 index = fTop + int32(where.y / RowHeight());
		if (index < 0 || index >= int32(fEntries.size()))
			return;
		int32 clicks = 1;
		if (Window()->CurrentMessage() != nullptr)
			Window()->CurrentMessage()->FindInt32("clicks", &clicks);
		// Selecting comes first because _Choose sends fSelected.
		Select(index);
		if (clicks >= 2)
			_Choose();
	}

	void KeyDown(const char* bytes, int32 numBytes) override
	{
		if (numBytes != 1) {
			BView::KeyDown(bytes, numBytes);
			return;
		}
		switch (bytes[0]) {
		case B_UP_ARROW:
			// With nothing selected, fSelected is -1 and either arrow goes to the first row. In an
			// empty list Select turns the index away.
			Select(std::max(fSelected - 1, int32(0)));
			return;
		case B_DOWN_ARROW:
			Select(std::min(fSelected + 1, int32(fEntries.size()) - 1));
			return;
		case B_ENTER:
			_Choose();
			return;
		default:
			BView::KeyDown(bytes, numBytes);
		}
	}

	// The list has no scroll bar: the wheel moves it as the keys do, so that a folder of more
	// entries than fit is reached without the keyboard too.
	void MessageReceived(BMessage* message) override
	{
		if (message->what != B_MOUSE_WHEEL_CHANGED) {
			BView::MessageReceived(message);
			return;
		}
		float delta = 0;
		message->FindFloat("be:wheel_delta_y", &delta);
		int32 rows = VisibleRows();
		// The largest fTop that still fills the view: 20 entries with 14 visible rows give 6, and
		// a list that fits gives 0.
		int32 last = std::max(int32(fEntries.size()) - rows, int32(0));
		fTop = std::clamp(fTop + int32(delta) * WHEEL_ROWS, int32(0), last);
		Invalidate();
	}

	void Select(int32 index)
	{
		if (index < 0 || index >= int32(fEntries.size()))
			return;
		fSelected = index;
		// The selected row stays in sight.
		int32 rows = VisibleRows();
		// The list moves only as far as needed: with 14 rows showing from 0, selecting entry 14
		// sets fTop to 1.
		if (fSelected < fTop)
			fTop = fSelected;
		else if (fSelected >= fTop + rows)
			fTop = fSelected - rows + 1;
		// A folder leaves the path field alone, so a name typed there survives entering the folder
		// by a double click.
		if (!fEntries[size_t(index)].isFolder)
			fPanel.PathField()->SetText(fEntries[size_t(index)].name.c_str());
		Invalidate();
	}

private:
	void _Choose()
	{
		// Posting lets this view finish its event before the panel replaces the list or quits.
		// With nothing selected the index is -1, which the panel ignores.
		BMessage choose(MSG_CHOOSE);
		choose.AddInt32("index", fSelected);
		Window()->PostMessage(&choose);
	}

	BFilePanel& fPanel;
	std::vector<FolderListing::Entry> fEntries;
	int32 fSelected;
	int32 fTop;
};

// The typed path: Enter accepts it, Tab completes it.
class BFilePanel::PathView : public BTextView
{
public:
	PathView(BRect frame, BFilePanel& panel)
	    : BTextView(frame, "path", BRect(2, 2, frame.Width() - 2, frame.Height() - 2),
	                B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW | B_NAVIGABLE),
	      fPanel(panel)
	{
		SetWordWrap(false);
	}

	std::string Content() const { return std::string(Text(), size_t(TextLength())); }

	void KeyDown(const char* bytes, int32 numBytes) override
	{
		if (numBytes == 1 && bytes[0] == B_ENTER) {
			// The same message as the Open or Save button sends, so both take one path.
			Window()->PostMessage(MSG_ACCEPT);
			return;
		}
		if (numBytes == 1 && bytes[0] == B_TAB) {
			// Completion is relative to the folder shown. Tab stops here, so it does not move the
			// focus out of the field.
			std::string completed = FolderListing::Complete(fPanel.Folder(), Content());
			SetText(completed.c_str());
			// An empty selection at the end puts the caret after the completed text, ready for
			// more typing.
			Select(TextLength(), TextLength());
			return;
		}
		BTextView::KeyDown(bytes, numBytes);
	}

private:
	BFilePanel& fPanel;
};

BFilePanel::BFilePanel(file_panel_mode mode, BMessenger target, const char* folder,
                       BMessage* message, const char* name)
    : BWindow(BRect(100, 100, 539, 459), mode == B_OPEN_PANEL ? "Open" : "Save As", B_TITLED_WINDOW,
              0),
      fTarget(target), fMessage(message)
{
	BRect bounds = Bounds();
	BBox* background =
	        new BBox(bounds, "background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW, B_PLAIN_BORDER);
	AddChild(background);
	fFolderLabel = new BStringView(BRect(10, 10, bounds.right - 70, 26), "folder", "",
	                               B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
	background->AddChild(fFolderLabel);
	background->AddChild(new BButton(BRect(bounds.right - 60, 6, bounds.right - 10, 28), "up", "Up",
	                                 new BMessage(MSG_UP), B_FOLLOW_RIGHT | B_FOLLOW_TOP));
	fEntries = new EntryView(BRect(10, 34, bounds.right - 10, bounds.bottom - 76), *this);
	background->AddChild(fEntries);
	fPath = new PathView(BRect(10, bounds.bottom - 66, bounds.right - 10, bounds.bottom - 46),
	                     *this);
	background->AddChild(fPath);

	BRect buttonFrame(bounds.right - 90, bounds.bottom - 34, bounds.right - 10, bounds.bottom - 10);
	BButton* accept = new BButton(buttonFrame, "ok", mode == B_OPEN_PANEL ? "Open" : "Save",
	                              new BMessage(MSG_ACCEPT), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	buttonFrame.OffsetBy(-90, 0);
	background->AddChild(new BButton(buttonFrame, "cancel", "Cancel", new BMessage(MSG_CANCEL),
	                                 B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM));
	background->AddChild(accept);

	std::string start = folder != nullptr ? folder : "";
	// A null or empty folder means the working directory, or the root when that cannot be found.
	if (start.empty()) {
		char working[PATH_MAX];
		start = getcwd(working, sizeof(working)) != nullptr ? working : "/";
	}
	// SetFolder writes to the label and the list, so both must exist by now.
	SetFolder(start);
	fPath->SetText(name != nullptr ? name : "");
	fPath->MakeFocus(true);
	// The suggested name is selected whole, so typing replaces it.
	fPath->SelectAll();
}

BFilePanel::~BFilePanel()
{
	// The panel owns the message it was built with; the target only gets copies.
	delete fMessage;
}

void
BFilePanel::SetFolder(const std::string& folder)
{
	std::vector<FolderListing::Entry> entries;
	// An unreadable folder shows as empty; the user can still go up or type a path.
	FolderListing::Read(folder, entries);
	// Set even when reading failed, so that Up and relative paths start from the folder named in
	// the label.
	fFolder = folder;
	fFolderLabel->SetText(folder.c_str());
	fEntries->SetEntries(std::move(entries));
}

int32
BFilePanel::CountEntries() const
{
	return int32(fEntries->Entries().size());
}

std::string
BFilePanel::EntryAt(int32 index) const
{
	if (index < 0 || index >= CountEntries())
		return std::string();
	const FolderListing::Entry& entry = fEntries->Entries()[size_t(index)];
	return entry.isFolder ? entry.name + "/" : entry.name;
}

BTextView*
BFilePanel::PathField() const
{
	return fPath;
}

BView*
BFilePanel::EntryList() const
{
	return fEntries;
}

void
BFilePanel::_Choose(int32 index)
{
	// The index arrives by message, so it may be -1 for no selection, or stale if the list changed
	// after it was posted.
	if (index < 0 || index >= CountEntries())
		return;
	const FolderListing::Entry& entry = fEntries->Entries()[size_t(index)];
	// The path is built before SetFolder runs, because entry refers into the list that SetFolder
	// replaces.
	std::string path = FolderListing::Resolve(fFolder, entry.name);
	if (entry.isFolder) {
		SetFolder(path);
		return;
	}
	_Accept(path);
}

void
BFilePanel::_Accept(const std::string& typed)
{
	// Enter on an empty field does nothing and leaves the panel open.
	if (typed.empty())
		return;
	std::string path = FolderListing::Resolve(fFolder, typed);
	struct stat status;
	// stat follows symbolic links, so a link to a folder is entered as well. A path that does not
	// exist goes on to the reply in either mode, as the name of a new file must when saving.
	if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
		SetFolder(path);
		// Cleared so that a second Enter does not look for the same name inside the folder just
		// entered.
		fPath->SetText("");
		return;
	}
	BMessage reply(*fMessage);
	reply.AddString(PATH_FIELD, path.c_str());
	fTarget.SendMessage(&reply);
	// Quitting comes last because it ends the window, and the reply needs its members.
	Quit();
}

void
BFilePanel::DispatchMessage(BMessage* message, BHandler* target)
{
	// Escape cancels from the field and the list alike, as the Cancel button does.
	const char* bytes = nullptr;
	// Caught before dispatch because key presses go to the focused view, not to the window's
	// MessageReceived. The test of the second byte lets only a lone Escape match.
	if (message->what == B_KEY_DOWN && message->FindString("bytes", &bytes) == B_OK &&
	    bytes[0] == B_ESCAPE && bytes[1] == '\0') {
		Quit();
		return;
	}
	BWindow::DispatchMessage(message, target);
}

void
BFilePanel::MessageReceived(BMessage* message)
{
	switch (message->what) {
	case MSG_ACCEPT:
		// The text is read when the message is handled, not when it was posted.
		_Accept(fPath->Content());
		break;
	case MSG_CANCEL:
		Quit();
		break;
	case MSG_UP:
		// Going up keeps the text in the path field, so a name can be typed first and its folder
		// found afterwards.
		SetFolder(FolderListing::Parent(fFolder));
		break;
	case MSG_CHOOSE: {
		int32 index = -1;
		message->FindInt32("index", &index);
		_Choose(index);
		break;
	}
	default:
		BWindow::MessageReceived(message);
	}
}
