// Drives the process through the display's input path, as the user would.
#include <testing/TestDriver.h>

#include <app/Message.h>
#include <display/private/Display.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <interface/private/AlertRegistry.h>
#include <interface/private/DragSession.h>
#include <interface/private/WindowState.h>
#include <kernel/OS.h>

#include <atomic>
#include <cstring>
#include <mutex>

using BPrivate::Display;
using BPrivate::DisplayEvent;

namespace {

// The buttons held now. Pointer moves carry them, which is what makes a move between press and
// release part of a drag.
std::atomic<uint32> sButtons{0};
// The modifier keys held between a KeyDown and its KeyUp, carried by the pointer's events too.
std::atomic<uint32> sModifiers{0};
std::mutex sAlertLock;
// The serial of the last alert taken by AnswerNextAlert, guarded by sAlertLock; 0 before the
// first.
int64 sLastAnsweredAlert = 0;

// Ctrl and Alt are the Command key on this platform, as the display reports them.
uint32
CommandModifiers(uint32 modifiers)
{
	if ((modifiers & (B_CONTROL_KEY | B_OPTION_KEY)) != 0)
		modifiers |= B_COMMAND_KEY;
	return modifiers;
}

// Every pointer event goes through here and picks up the modifiers of a key still held, so a click
// between KeyDown and KeyUp is a modified click.
void
SendMouse(DisplayEvent::Kind kind, BPoint where, uint32 buttons, int32 clicks = 1)
{
	DisplayEvent event;
	event.kind = kind;
	event.where = where;
	event.buttons = buttons;
	event.clicks = clicks;
	event.modifiers = sModifiers;
	event.when = system_time();
	Display::Default()->DeliverInput(event);
}

// Writes one to four bytes and returns their number; no NUL is added, so the buffer needs room for
// four. For example 0xe9 has 0xe9 >> 6 = 3 and low six bits 0x29, which gives the bytes 0xc3 0xa9.
int32
EncodeUtf8(uint32 character, char* bytes)
{
	if (character < 0x80) {
		bytes[0] = (char)character;
		return 1;
	}
	if (character < 0x800) {
		bytes[0] = (char)(0xc0 | (character >> 6));
		bytes[1] = (char)(0x80 | (character & 0x3f));
		return 2;
	}
	if (character < 0x10000) {
		bytes[0] = (char)(0xe0 | (character >> 12));
		bytes[1] = (char)(0x80 | ((character >> 6) & 0x3f));
		bytes[2] = (char)(0x80 | (character & 0x3f));
		return 3;
	}
	bytes[0] = (char)(0xf0 | (character >> 18));
	bytes[1] = (char)(0x80 | ((character >> 12) & 0x3f));
	bytes[2] = (char)(0x80 | ((character >> 6) & 0x3f));
	bytes[3] = (char)(0x80 | (character & 0x3f));
	return 4;
}

void
SendKey(DisplayEvent::Kind kind, uint32 key, const char* bytes, int32 length, uint32 modifiers)
{
	DisplayEvent event;
	event.kind = kind;
	event.key = (int32)key;
	// The length is cut to the event's own buffer, so the copy below cannot overrun it.
	event.byteCount = std::min<int32>(length, (int32)sizeof(event.bytes));
	memcpy(event.bytes, bytes, event.byteCount);
	event.modifiers = CommandModifiers(modifiers);
	event.when = system_time();
	// The modifiers are held from the key's press to its release.
	sModifiers = kind == DisplayEvent::KEY_DOWN ? event.modifiers : 0;
	Display::Default()->DeliverInput(event);
}

} // namespace

void
TestDriver::MoveMouse(BPoint screenPoint)
{
	SendMouse(DisplayEvent::MOUSE_MOVED, screenPoint, sButtons);
}

void
TestDriver::PressButtons(uint32 buttons)
{
	// The new buttons join those already held, and the event reports the whole set. It happens
	// wherever the display has the pointer, so move the mouse first.
	sButtons |= buttons;
	SendMouse(DisplayEvent::MOUSE_DOWN, Display::Default()->PointerPosition(), sButtons);
}

void
TestDriver::ReleaseButtons()
{
	// All held buttons are let go at once, and later moves report none.
	sButtons = 0;
	SendMouse(DisplayEvent::MOUSE_UP, Display::Default()->PointerPosition(), 0);
}

void
TestDriver::Click(BPoint screenPoint, uint32 buttons, int32 clicks)
{
	// The pointer arrives before the press, as it would with a real mouse.
	MoveMouse(screenPoint);
	// This replaces any buttons held before, and after the release none are held. The click count
	// travels in the events: a count of 2 sends one press and release marked as the second click,
	// not two pairs.
	sButtons = buttons;
	SendMouse(DisplayEvent::MOUSE_DOWN, screenPoint, buttons, clicks);
	sButtons = 0;
	SendMouse(DisplayEvent::MOUSE_UP, screenPoint, 0, clicks);
}

void
TestDriver::Drag(BPoint from, BPoint to, int32 steps, uint32 buttons)
{
	// At least one step, as the fraction below divides by it.
	steps = std::max<int32>(1, steps);
	MoveMouse(from);
	PressButtons(buttons);
	for (int32 step = 1; step <= steps; step++) {
		// The fraction runs from 1/steps to 1, so the last move lands on the target before the
		// release. From x 0 to 80 in 8 steps the moves go to 10, 20 and so on up to 80.
		float fraction = (float)step / steps;
		MoveMouse(BPoint(from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction));
	}
	ReleaseButtons();
}

BPoint
TestDriver::MousePosition()
{
	return Display::Default()->PointerPosition();
}

BPoint
TestDriver::ScreenPoint(BView* view, BPoint viewPoint)
{
	BWindow* window = view->Window();
	// Without a window, or if it can't be locked, the point comes back unconverted.
	if (window == nullptr || !window->Lock())
		return viewPoint;
	BPoint point = view->ConvertToScreen(viewPoint);
	// The lock covers only the conversion and is released before the caller sends any input.
	window->Unlock();
	return point;
}

BPoint
TestDriver::ScreenPoint(BWindow* window, BPoint windowPoint)
{
	if (!window->Lock())
		return windowPoint;
	BPoint point = window->ConvertToScreen(windowPoint);
	window->Unlock();
	return point;
}

void
TestDriver::ClickView(BView* view)
{
	BPoint centre;
	BWindow* window = view->Window();
	if (window != nullptr && window->Lock()) {
		BRect bounds = view->Bounds();
		// The centre is cut to whole coordinates: bounds from 0 to 99 give 49.5, so the click goes
		// to 49.
		centre.Set((float)(int32)((bounds.left + bounds.right) / 2),
		           (float)(int32)((bounds.top + bounds.bottom) / 2));
		// Released before the click, since ScreenPoint takes the lock itself and the window needs
		// it to handle the input.
		window->Unlock();
	}
	ClickView(view, centre);
}

void
TestDriver::ClickView(BView* view, BPoint viewPoint)
{
	Click(ScreenPoint(view, viewPoint));
}

void
TestDriver::KeyDown(uint32 key, uint32 modifiers)
{
	char bytes[4];
	int32 length = EncodeUtf8(key, bytes);
	SendKey(DisplayEvent::KEY_DOWN, key, bytes, length, modifiers);
}

void
TestDriver::KeyUp(uint32 key, uint32 modifiers)
{
	char bytes[4];
	int32 length = EncodeUtf8(key, bytes);
	SendKey(DisplayEvent::KEY_UP, key, bytes, length, modifiers);
}

void
TestDriver::PressKey(uint32 key, uint32 modifiers)
{
	// Both events carry the same modifiers; after the release, pointer events carry none.
	KeyDown(key, modifiers);
	KeyUp(key, modifiers);
}

void
TestDriver::PressFunctionKey(uint32 key, uint32 modifiers)
{
	// The byte is the same for all function keys; the key code in the event tells which one was
	// pressed.
	const char bytes[1] = {B_FUNCTION_KEY};
	SendKey(DisplayEvent::KEY_DOWN, key, bytes, 1, modifiers);
	SendKey(DisplayEvent::KEY_UP, key, bytes, 1, modifiers);
}

void
TestDriver::TypeText(const char* text, uint32 modifiers)
{
	const uint8* bytes = (const uint8*)text;
	size_t length = strlen(text);
	size_t index = 0;
	while (index < length) {
		// The lead byte gives the character's length: 0xc3 >> 5 is 6, so two bytes. A byte that
		// can't start a character is sent on its own, so the loop still advances.
		size_t count = bytes[index] < 0x80         ? 1
		               : (bytes[index] >> 5) == 6  ? 2
		               : (bytes[index] >> 4) == 14 ? 3
		               : (bytes[index] >> 3) == 30 ? 4
		                                           : 1;
		// A character cut off by the end of the text must not be read past it.
		count = std::min(count, length - index);
		SendKey(DisplayEvent::KEY_DOWN, bytes[index], text + index, (int32)count, modifiers);
		SendKey(DisplayEvent::KEY_UP, bytes[index], text + index, (int32)count, modifiers);
		index += count;
	}
}

std::vector<BWindow*>
TestDriver::Windows()
{
	return BPrivate::WindowRegistry::Windows();
}

BWindow*
TestDriver::FindWindow(const char* title)
{
	// Titles need not be unique; the first match in the registry's order is returned.
	for (const auto& entry : BPrivate::WindowRegistry::Titles()) {
		if (entry.second == title)
			return entry.first;
	}
	return nullptr;
}

status_t
TestDriver::WaitForWindow(const char* title, BWindow** window, bigtime_t timeout)
{
	BWindow* found = nullptr;
	// The lambda stores each poll's result, so after a timeout the caller's pointer is set to null
	// rather than left as it was.
	status_t result = WaitFor([&] { return (found = FindWindow(title)) != nullptr; }, timeout);
	if (window != nullptr)
		*window = found;
	return result;
}

status_t
TestDriver::WaitIdle(BWindow* window, bigtime_t timeout)
{
	if (window == nullptr)
		return B_BAD_VALUE;
	// The sync point must exist before the message is posted, because the message carries its id
	// and the window's thread may handle it at once.
	int64 id = BPrivate::SyncPoints::Create();
	BMessage sync(BPrivate::WINDOW_SYNC);
	sync.AddInt64("id", id);
	sync.AddInt32("rounds", 0);
	status_t posted = window->PostMessage(&sync, window);
	if (posted != B_OK) {
		// The message never reached the window, so the point is signalled here; otherwise the wait
		// below would have nothing to end it but the timeout.
		BPrivate::SyncPoints::Signal(id, posted);
	}
	return BPrivate::SyncPoints::Wait(id, timeout);
}

status_t
TestDriver::WaitFor(const std::function<bool()>& condition, bigtime_t timeout)
{
	// The condition is tested before the clock, so a zero timeout still checks once, and a
	// condition met during the last pause still counts. It runs on the calling thread, repeatedly,
	// so it should be quick and bear repeating.
	bigtime_t deadline = system_time() + timeout;
	while (!condition()) {
		if (system_time() >= deadline)
			return B_TIMED_OUT;
		snooze(2000);
	}
	return B_OK;
}

void
TestDriver::ActivateWindow(BWindow* window)
{
	DisplayEvent event;
	event.kind = DisplayEvent::ACTIVATED;
	// The event is addressed to the window's own surface, so the pointer's position plays no part.
	Display::Default()->DeliverInput(event, BPrivate::WindowRegistry::SurfaceOf(window));
}

void
TestDriver::PressCloseBox(BWindow* window)
{
	DisplayEvent event;
	event.kind = DisplayEvent::CLOSE_REQUESTED;
	Display::Default()->DeliverInput(event, BPrivate::WindowRegistry::SurfaceOf(window));
}

status_t
TestDriver::ChooseMenuItem(BWindow* window, std::initializer_list<const char*> labels)
{
	// Works like WaitIdle: the message carries a sync id and the labels, added under one name in
	// menu order, and a failed post signals the id itself. The wait uses the default timeout.
	int64 id = BPrivate::SyncPoints::Create();
	BMessage choice(BPrivate::WINDOW_MENU_CHOICE);
	choice.AddInt64("id", id);
	for (const char* label : labels)
		choice.AddString("label", label);
	status_t posted = window->PostMessage(&choice, window);
	if (posted != B_OK)
		BPrivate::SyncPoints::Signal(id, posted);
	return BPrivate::SyncPoints::Wait(id, DEFAULT_TIMEOUT);
}

status_t
TestDriver::AnswerNextAlert(int32 buttonIndex, AlertRecord* record, bigtime_t timeout)
{
	// Held for the whole call, waits included, so that two threads answer different alerts in turn
	// instead of both taking the same one.
	std::lock_guard<std::mutex> guard(sAlertLock);
	BPrivate::AlertRegistry::Entry alert;
	status_t result = BPrivate::AlertRegistry::WaitForAlert(sLastAnsweredAlert, timeout, &alert);
	if (result != B_OK)
		return result;
	// The serial is stored before the index is checked: an alert refused with B_BAD_INDEX counts
	// as taken though it stays open, and the next call waits for a later one. The record is filled
	// in that case too.
	sLastAnsweredAlert = alert.serial;
	if (record != nullptr) {
		record->title = alert.title;
		record->text = alert.text;
		record->buttons = alert.labels;
		record->type = alert.type;
	}
	if (buttonIndex < 0 || buttonIndex >= (int32)alert.buttons.size())
		return B_BAD_INDEX;
	// Wait until the alert is on screen and idle, so the click lands on its button.
	WaitFor([&] { return !alert.window->IsHidden(); }, timeout);
	WaitIdle(alert.window, timeout);
	ClickView(alert.buttons[buttonIndex]);
	// Success is judged by the alert leaving the registry, not by the click having been sent.
	return WaitFor([&] { return !BPrivate::AlertRegistry::IsRegistered(alert.window); }, timeout);
}

int64
TestDriver::CountDragsStarted()
{
	// The serial of the latest drag serves as the count, and 0 means that none has started.
	return BPrivate::DragSession::LastStarted().serial;
}

status_t
TestDriver::ReadLastDrag(DragRecord* record)
{
	// One record is fetched and used throughout, so its size, pixels and mode belong to the same
	// drag even if another starts meanwhile.
	BPrivate::DragSession::Record started = BPrivate::DragSession::LastStarted();
	if (started.serial == 0)
		return B_ERROR;
	record->image = PixelImage(started.width, started.height);
	for (int32 y = 0; y < started.height; y++) {
		for (int32 x = 0; x < started.width; x++)
			record->image.SetPixel(x, y, started.pixels[(size_t)y * started.width + x]);
	}
	record->mode = started.mode;
	record->offset = started.offset;
	return B_OK;
}

status_t
TestDriver::ReadWindowPixels(BWindow* window, PixelImage* image)
{
	BPrivate::SurfacePixels pixels;
	status_t result =
	        Display::Default()->ReadSurface(BPrivate::WindowRegistry::SurfaceOf(window), &pixels);
	// On failure the caller's image keeps its old contents.
	if (result != B_OK)
		return result;
	*image = PixelImage(pixels.width, pixels.height);
	for (int32 y = 0; y < pixels.height; y++) {
		for (int32 x = 0; x < pixels.width; x++)
			image->SetPixel(x, y, pixels.pixels[(size_t)y * pixels.width + x]);
	}
	return B_OK;
}

status_t
TestDriver::ReadViewPixels(BView* view, PixelImage* image)
{
	BWindow* window = view->Window();
	if (window == nullptr || !window->Lock())
		return B_BAD_VALUE;
	// Going through screen coordinates gives the view's place within its window however deeply it
	// is nested.
	BRect area = window->ConvertFromScreen(view->ConvertToScreen(view->Bounds()));
	// The lock is dropped before the pixels are read, so the view may move in between; call
	// WaitIdle first for a settled picture.
	window->Unlock();
	PixelImage whole;
	status_t result = ReadWindowPixels(window, &whole);
	if (result != B_OK)
		return result;
	// These offsets map the view's corner into the window's image. A BRect's width is right minus
	// left, so the image needs one more pixel each way: edges 0 and 99 make 100 columns.
	int32 left = (int32)area.left, top = (int32)area.top;
	*image = PixelImage(area.IntegerWidth() + 1, area.IntegerHeight() + 1);
	// PixelAt gives opaque black outside the window's image, so parts of the view beyond the
	// window come out black.
	for (int32 y = 0; y < image->Height(); y++) {
		for (int32 x = 0; x < image->Width(); x++)
			image->SetPixel(x, y, whole.PixelAt(left + x, top + y));
	}
	return B_OK;
}
