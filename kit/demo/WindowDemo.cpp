// kitdemo-windows: one window with the kit's controls, which reports on stdout what it
// receives, so that a person or a script can drive it on a real screen.
#include <app/Application.h>
#include <app/Message.h>
#include <interface/Alert.h>
#include <interface/Bitmap.h>
#include <interface/Button.h>
#include <interface/ColorControl.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/Screen.h>
#include <interface/TextView.h>
#include <interface/Window.h>
#include <kernel/OS.h>
#include <testing/TestDriver.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum {
	BUTTON_PRESSED = 'bPRS',
	SAY_HELLO = 'mHEL',
	PRINT_TEXT = 'mTXT',
	COLOR_CHANGED = 'cCHG',
	COLOR_DROPPED = 'dCOL',
	SHOW_ALERT = 'mALR',
	SHOW_PALETTE = 'mPAL',
};

const char* const WINDOW_TITLE = "Kit Demo";

void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));

void
Report(const char* format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	vprintf(format, arguments);
	va_end(arguments);
	putchar('\n');
	fflush(stdout);
}

// A square of colour that a press drags away, its bitmap under the pointer.
class ColorSource : public BView
{
public:
	ColorSource(BRect frame, rgb_color color)
	    : BView(frame, "source", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), fColor(color)
	{
		SetViewColor(color);
	}

	// Waits for the pointer to move with the button held, as a swatch does, before dragging.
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
			snooze(10000);
		}
		BMessage drag(COLOR_DROPPED);
		drag.AddData("RGBColor", B_RGB_COLOR_TYPE, &fColor, sizeof(fColor));
		BBitmap* image = new BBitmap(BRect(0, 0, 15, 15), B_RGBA32);
		uint8* bits = (uint8*)image->Bits();
		for (int32 i = 0; i < image->BitsLength() / 4; i++) {
			bits[i * 4 + 0] = fColor.blue;
			bits[i * 4 + 1] = fColor.green;
			bits[i * 4 + 2] = fColor.red;
			bits[i * 4 + 3] = 160;
		}
		DragMessage(&drag, image, B_OP_ALPHA, BPoint(8, 8), Window());
	}

private:
	rgb_color fColor;
};

// Takes dropped colours and shows the last one.
class ColorTarget : public BView
{
public:
	ColorTarget(BRect frame, const char* name)
	    : BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW)
	{
		SetViewColor(255, 255, 255);
	}

	void Draw(BRect) override
	{
		SetHighColor(0, 0, 0);
		StrokeRect(Bounds());
	}

	void MessageReceived(BMessage* message) override
	{
		const void* data;
		ssize_t size;
		if (message->WasDropped() &&
		    message->FindData("RGBColor", B_RGB_COLOR_TYPE, &data, &size) == B_OK &&
		    size == sizeof(rgb_color)) {
			rgb_color color = *(const rgb_color*)data;
			Report("dropped %s %d %d %d", Name(), color.red, color.green, color.blue);
			SetViewColor(color);
			Invalidate();
			return;
		}
		BView::MessageReceived(message);
	}
};

// A floating window of colours that stays above the demo window.
class PaletteWindow : public BWindow
{
public:
	PaletteWindow()
	    : BWindow(BRect(470, 80, 589, 159), "Palette", B_FLOATING_WINDOW,
	              B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
	{
		BView* panel = new BView(Bounds(), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
		panel->SetViewColor(216, 216, 216);
		AddChild(panel);
		fTarget = new ColorTarget(BRect(20, 20, 99, 59), "palette");
		panel->AddChild(fTarget);
	}

	// Closing only puts it away; the menu brings it back.
	bool QuitRequested() override
	{
		Report("palette hidden");
		Hide();
		return false;
	}

	void ReportLayout()
	{
		BRect frame = fTarget->Frame();
		Report("layout palette %.0f %.0f", (frame.left + frame.right) / 2,
		       (frame.top + frame.bottom) / 2);
	}

private:
	ColorTarget* fTarget;
};

// The demo window, which only hides when asked to close: the application's Quit ends it.
class DemoWindow : public BWindow
{
public:
	DemoWindow() : BWindow(BRect(80, 80, 439, 299), WINDOW_TITLE, B_TITLED_WINDOW, B_NOT_ZOOMABLE)
	{
		BMenuBar* bar = new BMenuBar(BRect(0, 0, 359, 19), "bar");
		BMenu* file = new BMenu("File");
		file->AddItem(new BMenuItem("Say Hello", new BMessage(SAY_HELLO), 'H'));
		file->AddItem(new BMenuItem("Print Text", new BMessage(PRINT_TEXT), 'T'));
		file->AddItem(new BMenuItem("Ask", new BMessage(SHOW_ALERT), 'K'));
		file->AddItem(new BMenuItem("Show Palette", new BMessage(SHOW_PALETTE), 'P'));
		BMenuItem* quit = new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q');
		file->AddItem(quit);
		file->SetTargetForItems(this);
		// Quitting is the application's: the window only hides when asked to close.
		quit->SetTarget(be_app);
		bar->AddItem(file);
		AddChild(bar);

		BView* panel = new BView(BRect(0, 20, 359, 219), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
		panel->SetViewColor(216, 216, 216);
		AddChild(panel);

		BRect textFrame(10, 10, 229, 89);
		fText = new BTextView(textFrame, "text", textFrame.OffsetToCopy(0, 0).InsetByCopy(3, 3),
		                      B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
		panel->AddChild(fText);

		fButton = new BButton(BRect(240, 10, 349, 35), "button", "Press Me",
		                      new BMessage(BUTTON_PRESSED));
		panel->AddChild(fButton);

		panel->AddChild(new ColorSource(BRect(240, 50, 289, 89), rgb_color{200, 40, 40, 255}));
		panel->AddChild(new ColorTarget(BRect(300, 50, 349, 89), "target"));

		fColor = new BColorControl(BPoint(10, 100), B_CELLS_32x8, 4, "color",
		                           new BMessage(COLOR_CHANGED));
		panel->AddChild(fColor);
	}

	void MessageReceived(BMessage* message) override
	{
		switch (message->what) {
		case BUTTON_PRESSED:
			Report("button pressed");
			return;
		case SAY_HELLO:
			Report("menu Say Hello");
			return;
		case PRINT_TEXT: {
			// One line of output whatever the text holds.
			std::string text;
			for (const char* byte = fText->Text(); *byte != '\0'; byte++) {
				if (*byte == '\n')
					text += "\\n";
				else
					text += *byte;
			}
			Report("text [%s]", text.c_str());
			return;
		}
		case SHOW_ALERT:
			be_app->PostMessage(SHOW_ALERT);
			return;
		case SHOW_PALETTE:
			if (fPalette == nullptr) {
				fPalette = new PaletteWindow;
				fPalette->Show();
				if (fPalette->Lock()) {
					fPalette->ReportLayout();
					fPalette->Unlock();
				}
			} else if (fPalette->IsHidden()) {
				fPalette->Show();
				fPalette->Activate();
			}
			return;
		case COLOR_CHANGED: {
			rgb_color color = fColor->ValueAsColor();
			Report("color %d %d %d", color.red, color.green, color.blue);
			return;
		}
		}
		BWindow::MessageReceived(message);
	}

	bool QuitRequested() override
	{
		Report("quit requested");
		Hide();
		return false;
	}

	void FrameResized(float width, float height) override
	{
		Report("resized %.0f %.0f", width, height);
	}

	// Where a script finds the controls: their centres in the window's coordinates.
	void ReportLayout()
	{
		for (BView* view : {(BView*)fText, (BView*)fButton, (BView*)fColor, FindView("source"),
		                    FindView("target")}) {
			BRect frame = view->ConvertToScreen(view->Bounds());
			ConvertFromScreen(&frame);
			Report("layout %s %.0f %.0f", view->Name(), (frame.left + frame.right) / 2,
			       (frame.top + frame.bottom) / 2);
		}
		BRect ramp = fColor->ConvertToScreen(fColor->RampFrame(0));
		ConvertFromScreen(&ramp);
		Report("ramp red %.0f %.0f %.0f", ramp.left, (ramp.top + ramp.bottom) / 2, ramp.right);
	}

private:
	BTextView* fText;
	BButton* fButton;
	BColorControl* fColor;
	PaletteWindow* fPalette = nullptr;
};

class DemoApplication : public BApplication
{
public:
	DemoApplication() : BApplication("application/x-vnd.kit-demo-windows")
	{
		fWindow = new DemoWindow;
		fWindow->Show();
	}

	void ReadyToRun() override
	{
		if (fWindow->Lock()) {
			fWindow->ReportLayout();
			fWindow->Unlock();
		}
		BRect screen = BScreen().Frame();
		Report("screen %.0f %.0f", screen.Width() + 1, screen.Height() + 1);
		Report("ready");
	}

	// The window refuses to quit on its own; the application's Quit ends it.
	bool QuitRequested() override
	{
		if (fWindow->Lock())
			fWindow->Quit();
		Report("quitting");
		return true;
	}

	// The alert blocks the application's thread, the main one, while the screen goes on.
	void MessageReceived(BMessage* message) override
	{
		if (message->what != SHOW_ALERT) {
			BApplication::MessageReceived(message);
			return;
		}
		BAlert* alert = new BAlert("Question", "Keep the colours?", "Discard", "Keep");
		int32 answer = alert->Go();
		Report("alert answered %d", (int)answer);
	}

	DemoWindow* Window() const { return fWindow; }

private:
	DemoWindow* fWindow;
};

// Renders the window off screen and writes what it shows to a PNG file.
int
WriteHeadlessRendering(const char* path)
{
	setenv("KIT_DISPLAY", "headless", 1);
	DemoApplication application;
	DemoWindow* window = application.Window();
	PixelImage image;
	status_t status = TestDriver::WaitIdle(window);
	if (status == B_OK)
		status = TestDriver::ReadWindowPixels(window, &image);
	if (status == B_OK)
		status = image.WritePng(path);
	if (window->Lock())
		window->Quit();
	if (status != B_OK) {
		fprintf(stderr, "kitdemo-windows: cannot write %s: %s\n", path, strerror_status(status));
		return 1;
	}
	return 0;
}

} // namespace

int
main(int argc, char** argv)
{
	if (argc == 3 && strcmp(argv[1], "--headless-png") == 0)
		return WriteHeadlessRendering(argv[2]);
	if (argc != 1) {
		fprintf(stderr, "usage: kitdemo-windows [--headless-png FILE]\n");
		return 2;
	}
	if (!BScreen().IsValid()) {
		fprintf(stderr, "kitdemo-windows: no screen to show the window on\n");
		return 1;
	}
	DemoApplication application;
	application.Run();
	return 0;
}
