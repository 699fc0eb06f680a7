// The text view tests' window and recording view.
#include "TextViewFixture.h"

std::string
JoinCalls(const std::vector<std::string>& calls)
{
	std::string joined;
	for (const std::string& call : calls)
		joined += (joined.empty() ? "" : " ") + call;
	return joined;
}

// The left edge is the x of the start offset and the right edge lies one pixel before the x of the
// end offset, since a BRect includes both of its edges: offsets at x 10 and x 25 give columns 10
// to 24. Both offsets must be on one line, as the height comes from the start alone.
BRect
TextBox(BTextView* view, int32 start, int32 end)
{
	float height;
	BPoint left = view->PointAt(start, &height);
	BPoint right = view->PointAt(end);
	return BRect(left.x, left.y, right.x - 1, left.y + height - 1);
}

int32
CountMatching(const PixelImage& image, BRect area, const std::function<bool(rgb_color)>& matches)
{
	int32 count = 0;
	for (int32 y = (int32)area.top; y <= (int32)area.bottom; y++) {
		for (int32 x = (int32)area.left; x <= (int32)area.right; x++)
			count += matches(image.ColorAt(x, y)) ? 1 : 0;
	}
	return count;
}

void
TextViewWindowTest::SetUp()
{
	fWindow = new BWindow(BRect(100, 100, 399, 249), "Text view test", B_DOCUMENT_WINDOW, 0);
	fView = new RecordingTextView(BRect(0, 0, 299, 149));
	fWindow->AddChild(fView);
	fWindow->Show();
	TestDriver::ActivateWindow(fWindow);
	Locked([&] { fView->MakeFocus(true); });
	Idle();
}

void
TextViewWindowTest::TearDown()
{
	// Quit needs the window locked and deletes it together with the view attached to it, so
	// neither is deleted or unlocked here.
	if (fWindow->Lock())
		fWindow->Quit();
}

std::string
TextViewWindowTest::ViewText()
{
	// The copy is made while the lock is held, because Text() points into the view's own buffer.
	return Locked([&] { return std::string(fView->Text()); });
}

void
TextViewWindowTest::Idle()
{
	ASSERT_EQ(TestDriver::WaitIdle(fWindow), B_OK);
}

void
TextViewWindowTest::Type(const char* text, uint32 modifiers)
{
	TestDriver::TypeText(text, modifiers);
	Idle();
}

void
TextViewWindowTest::Press(uint32 key, uint32 modifiers)
{
	TestDriver::PressKey(key, modifiers);
	Idle();
}
