// What reaches a text view from other views and the wheel: dropped text, and scrolling that
// keeps its scroll bar in step.
#include "TextViewFixture.h"

#include <app/Clipboard.h>
#include <display/private/Display.h>
#include <interface/ScrollView.h>
#include <kernel/OS.h>

namespace {

// Drags its message out as soon as the pointer moves while pressed, as a swatch does.
class DragSource : public BView
{
public:
	DragSource(BRect frame, const BMessage& message)
	    : BView(frame, "source", B_FOLLOW_NONE, B_WILL_DRAW), fMessage(message)
	{
	}

	void MouseDown(BPoint where) override
	{
		for (;;) {
			BPoint point;
			uint32 buttons;
			GetMouse(&point, &buttons);
			if (buttons == 0)
				return;
			if (point != where)
				break;
			snooze(2000);
		}
		DragMessage(&fMessage, Bounds(), this);
	}

private:
	BMessage fMessage;
};

void
PutOnClipboard(const char* text)
{
	ASSERT_TRUE(be_clipboard->Lock());
	be_clipboard->Clear();
	be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, text, (ssize_t)strlen(text));
	be_clipboard->Commit();
	be_clipboard->Unlock();
}

} // namespace

using TextViewDropTest = TextViewWindowTest;

TEST_F(TextViewDropTest, DroppedTextGoesWhereItIsDroppedAndAPasteWithoutTextPastes)
{
	BMessage swatch(B_PASTE);
	rgb_color color = {16, 171, 205, 255};
	swatch.AddData("RGBColor", B_RGB_COLOR_TYPE, &color, sizeof(color));
	swatch.AddData("text/plain", B_MIME_TYPE, "#10ABCD", 7);
	BMessage colorOnly(B_PASTE);
	colorOnly.AddData("RGBColor", B_RGB_COLOR_TYPE, &color, sizeof(color));
	struct Case
	{
		const char* name;
		const BMessage* message;
		bool editable;
		const char* expected;
	};
	const Case cases[] = {
	        {"a swatch's text at the drop point", &swatch, true, "abc#10ABCD def"},
	        {"a paste without text takes the clipboard's", &colorOnly, true, "clipabc def"},
	        {"a view that is not editable takes nothing", &swatch, false, "abc def"},
	};
	for (const Case& row : cases) {
		PutOnClipboard("clip");
		BPoint drop;
		Locked([&] {
			fView->SetText("abc def");
			fView->MakeEditable(row.editable);
			fView->Select(0, 0);
			drop = TestDriver::ScreenPoint(fView, fView->PointAt(3) + BPoint(1, 5));
		});
		BWindow* other = new BWindow(BRect(500, 100, 599, 149), "Source", B_TITLED_WINDOW, 0);
		DragSource* source = new DragSource(other->Bounds(), *row.message);
		other->AddChild(source);
		other->Show();
		ASSERT_EQ(TestDriver::WaitIdle(other), B_OK);
		TestDriver::Drag(TestDriver::ScreenPoint(source, BPoint(50, 25)), drop);
		ASSERT_EQ(TestDriver::WaitIdle(other), B_OK);
		Idle();
		EXPECT_EQ(ViewText(), row.expected) << row.name;
		if (other->Lock())
			other->Quit();
	}
}

using TextViewWheelTest = TextViewWindowTest;

TEST_F(TextViewWheelTest, TheWheelAndTheKeysScrollAndTheBarGoesOnFromThere)
{
	BTextView* view = nullptr;
	BScrollBar* bar = nullptr;
	Locked([&] {
		fView->RemoveSelf();
		delete fView;
		fView = nullptr;
		view = new BTextView(BRect(0, 0, 280, 149), "scrolled", BRect(0, 0, 280, 149), B_FOLLOW_ALL,
		                     B_WILL_DRAW);
		BScrollView* scrollView = new BScrollView("scroller", view, B_FOLLOW_ALL, 0, false, true);
		fWindow->AddChild(scrollView);
		std::string text;
		for (int32 line = 0; line < 200; line++)
			text += "line " + std::to_string(line) + "\n";
		view->SetText(text.c_str());
		view->MakeFocus(true);
		bar = scrollView->ScrollBar(B_VERTICAL);
	});
	Idle();
	float line = Locked([&] { return view->LineHeight(0); });

	// Two notches down over the text: three lines each, and the thumb moved with it.
	BPrivate::DisplayEvent wheel;
	wheel.kind = BPrivate::DisplayEvent::WHEEL;
	wheel.where = TestDriver::ScreenPoint(view, BPoint(40, 40));
	wheel.deltaY = 2;
	BPrivate::Display::Default()->DeliverInput(wheel);
	Idle();
	EXPECT_FLOAT_EQ(Locked([&] { return view->Bounds().top; }), 6 * line);
	EXPECT_FLOAT_EQ(Locked([&] { return bar->Value(); }), 6 * line);

	// The keys take the caret to the end: the bar follows, and a click on its up arrow goes
	// one line back from there rather than from where the wheel left it.
	TestDriver::PressKey(B_END, B_COMMAND_KEY);
	Idle();
	float bottom = Locked([&] { return view->Bounds().top; });
	ASSERT_GT(bottom, 100 * line);
	EXPECT_FLOAT_EQ(Locked([&] { return bar->Value(); }), bottom);
	TestDriver::ClickView(bar, BPoint(5, 5));
	Idle();
	EXPECT_FLOAT_EQ(Locked([&] { return view->Bounds().top; }), bottom - line);
}
