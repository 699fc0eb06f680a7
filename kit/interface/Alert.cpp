// The alert window: its layout, the blocking and asynchronous Go, and its registration.
#include <interface/Alert.h>

#include <app/Invoker.h>
#include <app/Message.h>
#include <interface/Button.h>
#include <interface/Screen.h>
#include <interface/TextView.h>
#include <interface/private/AlertRegistry.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <iterator>
#include <mutex>

namespace {

const uint32 ALERT_BUTTON_PRESSED = '_ALB';
const float MARGIN = 10;
const float BUTTON_GAP = 8;
const float USUAL_BUTTON_WIDTH = 75;
const float MINIMUM_WIDTH = 320;
const float TEXT_LEFT_WITH_ICON = 52;

} // namespace

// What the caller of Go() waits for. It outlives the alert, which is gone when Go returns.
struct BAlert::Outcome
{
	std::mutex lock;
	std::condition_variable done;
	bool finished = false;
	int32 index = -1;
};

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width width, alert_type type)
    : BWindow(BRect(0, 0, MINIMUM_WIDTH - 1, 99), title != nullptr ? title : "", B_MODAL_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_ASYNCHRONOUS_CONTROLS),
      fTitle(title != nullptr ? title : ""), fText(text != nullptr ? text : ""),
      fBackground(nullptr), fTextView(nullptr), fButtons{nullptr, nullptr, nullptr},
      fButtonCount(0), fType(type), fInvoker(nullptr), fOutcome(std::make_shared<Outcome>()),
      fRegistered(false)
{
	std::fill(std::begin(fShortcuts), std::end(fShortcuts), '\0');
	const char* labels[3] = {button0, button1, button2};
	for (const char* label : labels) {
		// The buttons come in order; a missing one ends the row.
		if (label == nullptr)
			break;
		BMessage* message = new BMessage(ALERT_BUTTON_PRESSED);
		message->AddInt32("which", fButtonCount);
		fButtons[fButtonCount] = new BButton(BRect(0, 0, 10, 10), "_button_", label, message);
		fButtonCount++;
	}
	_Layout(fText.c_str(), width);
}

BAlert::~BAlert()
{
	BPrivate::AlertRegistry::Unregister(this);
	delete fInvoker;
	std::lock_guard<std::mutex> guard(fOutcome->lock);
	fOutcome->finished = true;
	fOutcome->done.notify_all();
}

void
BAlert::_Layout(const char* text, button_width width)
{
	float buttonWidths[3] = {0, 0, 0};
	float buttonHeight = 0;
	float widest = 0;
	for (int32 index = 0; index < fButtonCount; index++) {
		float preferredWidth;
		fButtons[index]->GetPreferredSize(&preferredWidth, &buttonHeight);
		if (width == B_WIDTH_AS_USUAL)
			preferredWidth = std::max(preferredWidth, USUAL_BUTTON_WIDTH);
		buttonWidths[index] = preferredWidth;
		widest = std::max(widest, preferredWidth);
	}
	float rowWidth = 0;
	for (int32 index = 0; index < fButtonCount; index++) {
		if (width == B_WIDTH_FROM_WIDEST)
			buttonWidths[index] = widest;
		rowWidth += buttonWidths[index] + (index > 0 ? BUTTON_GAP : 0);
	}
	float windowWidth = std::max(MINIMUM_WIDTH, rowWidth + 2 * MARGIN);

	float textLeft = fType == B_EMPTY_ALERT ? MARGIN : TEXT_LEFT_WITH_ICON;
	BRect textFrame(textLeft, MARGIN, windowWidth - 1 - MARGIN, MARGIN + 1000);
	BRect textRect = textFrame;
	textRect.OffsetTo(0, 0);
	fTextView = new BTextView(textFrame, "_tv_", textRect, B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	fTextView->MakeEditable(false);
	fTextView->SetWordWrap(true);
	fTextView->SetText(text);
	float textHeight = std::ceil(fTextView->TextHeight(0, fTextView->CountLines() - 1));
	fTextView->ResizeTo(textFrame.Width(), std::max(textHeight - 1, 0.0f));

	float contentBottom = fTextView->Frame().bottom;
	if (fType != B_EMPTY_ALERT)
		contentBottom = std::max(contentBottom, MARGIN + BPrivate::AlertView::ICON_SIZE - 1);
	float buttonTop = contentBottom + 12;

	// Right-aligned, in order, so the last (default) button sits in the corner.
	float right = windowWidth - 1 - MARGIN;
	for (int32 index = fButtonCount - 1; index >= 0; index--) {
		BButton* button = fButtons[index];
		button->ResizeTo(buttonWidths[index] - 1, buttonHeight - 1);
		button->MoveTo(right - buttonWidths[index] + 1, buttonTop);
		button->SetResizingMode(B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
		right -= buttonWidths[index] + BUTTON_GAP;
	}

	// The window takes its size before the views go in, so they keep the places found above.
	float windowHeight = buttonTop + buttonHeight + MARGIN;
	ResizeTo(windowWidth - 1, windowHeight - 1);
	fBackground = new BPrivate::AlertView(Bounds(), fType);
	AddChild(fBackground);
	fTextView->SetViewColor(fBackground->ViewColor());
	fTextView->SetLowColor(fBackground->ViewColor());
	fBackground->AddChild(fTextView);
	for (int32 index = 0; index < fButtonCount; index++)
		fBackground->AddChild(fButtons[index]);
	if (fButtonCount > 0)
		fButtons[fButtonCount - 1]->MakeDefault(true);

	// Centred across the screen, a little above the middle, where the eye looks first.
	BRect screen = BScreen().Frame();
	MoveTo(std::floor(screen.left + (screen.Width() - windowWidth) / 2),
	       std::floor(screen.top + (screen.Height() - windowHeight) / 3));
}

void
BAlert::Show()
{
	// Once shown, the alert can be answered and gone at any moment, so everything that reads
	// it happens first; showing also makes it the active window.
	if (!fRegistered) {
		fRegistered = true;
		BPrivate::AlertRegistry::Entry entry;
		entry.window = this;
		entry.title = fTitle;
		entry.text = fText;
		entry.type = fType;
		for (int32 index = 0; index < fButtonCount; index++) {
			entry.labels.push_back(fButtons[index]->Label());
			entry.buttons.push_back(fButtons[index]);
		}
		BPrivate::AlertRegistry::Register(entry);
	}
	BWindow::Show();
}

int32
BAlert::Go()
{
	std::shared_ptr<Outcome> outcome = fOutcome;
	Show();
	std::unique_lock<std::mutex> guard(outcome->lock);
	outcome->done.wait(guard, [&outcome] { return outcome->finished; });
	return outcome->index;
}

status_t
BAlert::Go(BInvoker* invoker)
{
	fInvoker = invoker;
	Show();
	return B_OK;
}

void
BAlert::DispatchMessage(BMessage* message, BHandler* target)
{
	bool toWindow = target == this || target == nullptr;
	// Window managers draw a close button on every dialog, and one that did nothing would
	// leave the user stuck: it presses the last button, the one Enter presses too.
	if (toWindow && message->what == B_QUIT_REQUESTED && fButtonCount > 0) {
		int32 escape = _ButtonFor(B_ESCAPE);
		_Pressed(escape >= 0 ? escape : fButtonCount - 1);
		return;
	}
	const char* bytes = nullptr;
	int32 modifiers = 0;
	message->FindInt32("modifiers", &modifiers);
	if (toWindow && message->what == B_KEY_DOWN && (modifiers & B_COMMAND_KEY) == 0 &&
	    message->FindString("bytes", &bytes) == B_OK && bytes[0] != '\0' && bytes[1] == '\0') {
		int32 index = _ButtonFor(bytes[0]);
		if (index < 0 && fButtonCount == 1 && bytes[0] == B_ESCAPE)
			index = 0;
		if (index >= 0) {
			_Pressed(index);
			return;
		}
	}
	BWindow::DispatchMessage(message, target);
}

void
BAlert::MessageReceived(BMessage* message)
{
	if (message->what != ALERT_BUTTON_PRESSED) {
		BWindow::MessageReceived(message);
		return;
	}
	int32 index;
	if (message->FindInt32("which", &index) == B_OK && index >= 0 && index < fButtonCount)
		_Pressed(index);
}

void
BAlert::_Pressed(int32 index)
{
	if (fInvoker != nullptr) {
		BMessage* model = fInvoker->Message();
		if (model != nullptr) {
			BMessage copy(*model);
			copy.AddInt32("which", index);
			fInvoker->Invoke(&copy);
		}
	}
	{
		std::lock_guard<std::mutex> guard(fOutcome->lock);
		fOutcome->index = index;
	}
	// The destructor wakes the caller of Go, so it returns only once the alert is gone. On
	// the alert's own thread Quit hides it and leaves the deletion to the end of this dispatch.
	Quit();
	// Out of the record only once the answer is queued at its target and the alert no longer
	// holds the keys, so that whoever saw it go may act on both.
	BPrivate::AlertRegistry::Unregister(this);
}

bool
BAlert::QuitRequested()
{
	// Only a button ends an alert: the caller of Go is waiting for an answer.
	return false;
}

void
BAlert::SetShortcut(int32 index, char key)
{
	if (index >= 0 && index < fButtonCount)
		fShortcuts[index] = key;
}

char
BAlert::Shortcut(int32 index) const
{
	return index >= 0 && index < fButtonCount ? fShortcuts[index] : '\0';
}

int32
BAlert::_ButtonFor(char key) const
{
	for (int32 index = 0; key != '\0' && index < fButtonCount; index++) {
		if (fShortcuts[index] == key)
			return index;
	}
	return -1;
}

BButton*
BAlert::ButtonAt(int32 index) const
{
	if (index < 0 || index >= fButtonCount)
		return nullptr;
	return fButtons[index];
}

int32
BAlert::CountButtons() const
{
	return fButtonCount;
}

BTextView*
BAlert::TextView() const
{
	return fTextView;
}

alert_type
BAlert::Type() const
{
	return fType;
}
