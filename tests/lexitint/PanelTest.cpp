// The colour settings panel, built by the image's BeginConfiguration inside a host's view.
#include "DropViews.h"
#include "LanguageImage.h"

#include <addon/AddOnMessages.h>
#include <app/AppDefs.h>
#include <app/Application.h>
#include <interface/Bitmap.h>
#include <interface/Box.h>
#include <interface/StringView.h>
#include <interface/Window.h>
#include <storage/File.h>
#include <testing/TestDriver.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Drives the colour panel through real windows: BeginConfiguration builds it in a host view,
// simulated drags and clicks work it, and the results are read back as pixels, view frames and the
// preferences file. A test usually calls Open, perhaps DropOn, then Close, and only after Close
// looks at the saved colours, because the panel writes them as it is deleted. One index runs
// through this table, the default colours, the swatches and the saved fields, so their orders must
// stay the same.
const char* const KEYS[12] = {"BG", "Text", "String", "Comment", "1", "2",
                              "3",  "4",    "5",      "6",       "7", "8"};

// Pixels right of a swatch's square that differ from the kit's own drawing of the label
// with the pen at (29, 19) on the swatch's grey, and how much ink that drawing has.
struct LabelComparison
{
	int32 differing = 0;
	// Counts the reference's dark pixels, so that a caller can tell a real match from two blank
	// areas.
	int32 ink = 0;
};

// Draws the label into an offscreen bitmap with the kit's own text drawing and compares it pixel
// by pixel with the swatch. Both sides use the same font rendering, so the test holds no stored
// image and needs an exact match.
LabelComparison
CompareLabel(const PixelImage& shown, const char* label)
{
	const rgb_color grey = make_color(216, 216, 216);
	// The last argument lets the bitmap take child views. BRect edges are inclusive, so this is
	// 131 by 26 pixels, the size of a swatch.
	BBitmap reference(BRect(0, 0, 130, 25), B_RGB32, true);
	BView* view = new BView(reference.Bounds(), "reference", B_FOLLOW_NONE, B_WILL_DRAW);
	reference.Lock();
	// The bitmap now owns the view and deletes it with itself.
	reference.AddChild(view);
	view->SetHighColor(grey);
	view->FillRect(view->Bounds());
	view->SetHighColor(make_color(0, 0, 0));
	view->SetLowColor(grey);
	view->MovePenTo(29, 19);
	view->DrawString(label);
	// Drawing is buffered; without waiting for it here, Bits() could be read before the text is
	// in.
	view->Sync();
	reference.Unlock();
	LabelComparison comparison;
	for (int32 y = 0; y < 26; y++) {
		const uint8* row =
		        static_cast<const uint8*>(reference.Bits()) + y * reference.BytesPerRow();
		// Columns 0 to 25 hold the swatch's colour square and are skipped, since its colour varies
		// by key.
		for (int32 x = 26; x < 131; x++) {
			// B_RGB32 stores blue, green, red in that byte order, so red is at offset 2.
			rgb_color expected = {row[x * 4 + 2], row[x * 4 + 1], row[x * 4], 255};
			rgb_color color = shown.ColorAt(x, y);
			// The background's red is 216 and the text's is 0; the faint edges of smoothed
			// letters, at 150 or above, aren't counted as ink.
			comparison.ink += expected.red < 150;
			comparison.differing += !(color.red == expected.red && color.green == expected.green &&
			                          color.blue == expected.blue);
		}
	}
	return comparison;
}

// A host window whose settings area is a 400 by 300 view, set off from the window's corner
// so that its frame and its bounds differ; the panel is put in it by the module itself.
class PanelTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Without this folder the panel would have nowhere to save its colours on closing.
		fImage.MakeSettingsFolder();
		ASSERT_TRUE(fImage.LoadAndInit());
		// The window stays hidden until Open has put the panel in it.
		fWindow = new BWindow(BRect(100, 100, 519, 419), "Settings", B_TITLED_WINDOW, 0);
		// The frame starts at (5, 5) but the bounds at (0, 0), so a panel placed by the host's
		// frame would sit 5 pixels off and be noticed.
		fHostView = new BView(BRect(5, 5, 405, 305), "settings area", B_FOLLOW_ALL_SIDES, 0);
		fWindow->AddChild(fHostView);
		// The drag source has a window of its own, so drops cross windows as they would between
		// applications, and the host view keeps the panel as its only child.
		fOthers = new BWindow(BRect(600, 100, 699, 199), "Others", B_TITLED_WINDOW, 0);
		fSource = new DropSource(BRect(10, 10, 60, 40));
		fOthers->AddChild(fSource);
		fOthers->Show();
		ASSERT_EQ(TestDriver::WaitIdle(fOthers), B_OK);
	}

	void TearDown() override
	{
		// Quit must be called with the window locked, and it deletes the window. The pointer is
		// null here once Close has run.
		if (fWindow != nullptr && fWindow->Lock())
			fWindow->Quit();
		if (fOthers->Lock())
			fOthers->Quit();
	}

	// Builds the panel as a host does and shows it.
	void Open()
	{
		// The module adds views to the host's window, which calls for the window's lock.
		fWindow->Lock();
		fImage.fBeginConfiguration(fHostView);
		fWindow->Unlock();
		fWindow->Show();
		ASSERT_EQ(TestDriver::WaitIdle(fWindow), B_OK);
	}

	// Closes the window with its close box, which deletes the panel with its views.
	void Close()
	{
		// The lambda below gets a copy of the pointer, which after the click is only compared and
		// never followed, as the window may already be deleted.
		BWindow* window = fWindow;
		// The thread's number has to be taken while the window still exists. Linux keeps one
		// folder here for each live thread, so its absence means that the thread has ended.
		std::string thread = "/proc/self/task/" + std::to_string(window->Thread());
		TestDriver::PressCloseBox(window);
		ASSERT_EQ(TestDriver::WaitFor([window] {
			          std::vector<BWindow*> windows = TestDriver::Windows();
			          return std::find(windows.begin(), windows.end(), window) == windows.end();
		          }),
		          B_OK);
		// The window leaves the list before its views are deleted: the panel saves the
		// colours on the window's thread, which is gone only once that is done.
		ASSERT_EQ(TestDriver::WaitFor([&thread] { return access(thread.c_str(), F_OK) != 0; }),
		          B_OK);
		// Keeps TearDown from locking a deleted window.
		fWindow = nullptr;
	}

	// The helpers below find views by their position among their siblings, so they depend on the
	// order in which the panel adds its children.
	BView* Panel() const { return fHostView->ChildAt(0); }
	BView* Box() const { return Panel()->ChildAt(0); }
	// Back to front, the box holds the two text lines, the button and the swatches in the
	// order of KEYS.
	BView* Heading() const { return Box()->ChildAt(0); }
	BView* CreditLine() const { return Box()->ChildAt(1); }
	BView* Button() const { return Box()->ChildAt(2); }
	// Three children come before the swatches: key "1" has index 4 in KEYS and is child 7 of the
	// box.
	BView* Swatch(int32 keyIndex) const { return Box()->ChildAt(3 + keyIndex); }

	// The colour shown in the middle of a swatch's square.
	rgb_color Shown(int32 keyIndex)
	{
		PixelImage image;
		EXPECT_EQ(TestDriver::WaitIdle(fWindow), B_OK);
		EXPECT_EQ(TestDriver::ReadViewPixels(Swatch(keyIndex), &image), B_OK);
		rgb_color color = image.ColorAt(12, 12);
		// Only red, green and blue are of interest on screen; a full alpha lets the result be
		// compared with opaque colours.
		color.alpha = 255;
		return color;
	}

	// Simulates dropping a colour from another application on the square of one swatch, with the
	// real pointer path from window to window.
	void DropOn(int32 keyIndex, rgb_color color)
	{
		BMessage message(B_PASTE);
		message.AddData("RGBColor", B_RGB_COLOR_TYPE, &color, sizeof(color));
		// The message must be in place before the pointer moves, because the source starts the
		// drag with whatever it holds then.
		fSource->SetMessage(message);
		TestDriver::Drag(TestDriver::ScreenPoint(fSource, BPoint(20, 15)),
		                 TestDriver::ScreenPoint(Swatch(keyIndex), BPoint(12, 12)), 6);
		// The source's window must finish its mouse loop and the panel's window must handle the
		// drop; waiting for both lets the next drop or Close start from a settled state.
		ASSERT_EQ(TestDriver::WaitIdle(fOthers), B_OK);
		ASSERT_EQ(TestDriver::WaitIdle(fWindow), B_OK);
	}

	BMessage ReadFile()
	{
		BMessage stored;
		BFile file(fImage.PreferencesPath().c_str(), B_READ_ONLY);
		// The fatal ASSERT macros work only in functions returning void, so the helpers that
		// return a value use EXPECT and carry on.
		EXPECT_EQ(file.InitCheck(), B_OK) << fImage.PreferencesPath();
		EXPECT_EQ(stored.Unflatten(&file), B_OK);
		return stored;
	}

	// The saved colour set, checked for its form: a 'PSTE' message of the twelve keys in
	// order, each one four-byte colour.
	std::vector<rgb_color> SavedColors()
	{
		BMessage stored = ReadFile();
		BMessage colors;
		EXPECT_EQ(stored.FindMessage("Colors", &colors), B_OK);
		EXPECT_EQ(colors.what, uint32(B_PASTE));
		EXPECT_EQ(colors.CountNames(B_ANY_TYPE), 12);
		std::vector<rgb_color> saved;
		for (int32 index = 0; index < 12; index++) {
			const char* name = nullptr;
			type_code type = 0;
			int32 count = 0;
			// Asking by index rather than by name is what checks the order of the fields.
			EXPECT_EQ(colors.GetInfo(B_ANY_TYPE, index, &name, &type, &count), B_OK);
			EXPECT_STREQ(name, KEYS[index]) << "field " << index;
			EXPECT_EQ(type, B_RGB_COLOR_TYPE) << KEYS[index];
			EXPECT_EQ(count, 1) << KEYS[index];
			const void* data = nullptr;
			ssize_t size = 0;
			rgb_color color = {};
			// A missing or wrongly sized field leaves the colour all zero, and an entry is still
			// added, so the result has twelve entries and its indexes match KEYS.
			if (colors.FindData(KEYS[index], B_RGB_COLOR_TYPE, &data, &size) == B_OK && size == 4)
				memcpy(&color, data, 4);
			EXPECT_EQ(size, 4) << KEYS[index];
			saved.push_back(color);
		}
		return saved;
	}

	// The panel's code lives in this image. TearDown quits the windows before the fixture's
	// members are destroyed, so no view outlives the code it runs.
	LanguageImage fImage;
	BWindow* fWindow = nullptr;
	BView* fHostView = nullptr;
	BWindow* fOthers = nullptr;
	DropSource* fSource = nullptr;
};

// In the order of KEYS: white background, black text, grey strings, red comments, blue for "1" and
// black for "2" to "8".
const rgb_color DEFAULTS[12] = {
        {255, 255, 255, 255}, {0, 0, 0, 255}, {160, 160, 160, 255}, {255, 0, 0, 255},
        {0, 0, 255, 255},     {0, 0, 0, 255}, {0, 0, 0, 255},       {0, 0, 0, 255},
        {0, 0, 0, 255},       {0, 0, 0, 255}, {0, 0, 0, 255},       {0, 0, 0, 255},
};

TEST_F(PanelTest, BeginConfigurationAddsOnePanelOnTheHostViewsBounds)
{
	Open();
	// The window's own thread is running by now, so its views are read under its lock.
	fWindow->Lock();
	EXPECT_EQ(fHostView->CountChildren(), 1);
	EXPECT_EQ(Panel()->Frame(), BRect(0, 0, 400, 300));
	EXPECT_EQ(Panel()->ResizingMode(), uint32(B_FOLLOW_ALL_SIDES));
	EXPECT_EQ(Panel()->ViewColor(), make_color(216, 216, 216));
	EXPECT_EQ(Panel()->CountChildren(), 1) << "everything lies in the box";
	EXPECT_EQ(Box()->Frame(), BRect(0, 0, 400, 300));
	fWindow->Unlock();
}

TEST_F(PanelTest, LaysOutTheButtonTheSwatchesAndTheTextLines)
{
	Open();
	fWindow->Lock();
	BView* box = Box();
	// Two text lines, one button and twelve swatches make 15. The check is fatal because the lines
	// below follow pointers to these children.
	ASSERT_EQ(box->CountChildren(), 15);
	EXPECT_EQ(Button()->Frame(), BRect(300, 20, 380, 40)) << "the button";
	EXPECT_EQ(Button()->ResizingMode(), uint32(B_FOLLOW_RIGHT));
	for (int32 index = 0; index < 12; index++) {
		// Six rows fill the first column before the second starts: index 7, key "4", gives x = 145
		// and y = 70 + 30 * 1 = 100.
		float x = index < 6 ? 10 : 145;
		float y = 70 + 30 * (index % 6);
		BView* swatch = Swatch(index);
		EXPECT_EQ(swatch->Frame(), BRect(x, y, x + 130, y + 25)) << "swatch " << KEYS[index];
		EXPECT_STREQ(swatch->Name(), "DragView");
	}
	EXPECT_EQ(Heading()->Frame(), BRect(10, 20, 395, 30)) << "the heading";
	EXPECT_EQ(CreditLine()->Frame(), BRect(10, 34, 395, 48)) << "the credit line";
	EXPECT_STREQ(Heading()->Name(), "StringView");
	EXPECT_STREQ(CreditLine()->Name(), "StringView");
	fWindow->Unlock();
}

TEST_F(PanelTest, TheButtonAndTheLinesFollowTheWidthWhileTheGridStays)
{
	// The middle width is the fixture's own; the others show which edges move. At 280 the button
	// spans 180 to 260 and the text lines end at 275.
	const float widths[] = {280, 400, 640};
	for (float width : widths) {
		// These windows are never shown: the frames come from the host view's size when the panel
		// is built, not from a later resize.
		BWindow* window =
		        new BWindow(BRect(100, 100, 100 + width, 400), "Width", B_TITLED_WINDOW, 0);
		BView* hostView = new BView(BRect(0, 0, width, 300), "area", B_FOLLOW_ALL_SIDES, 0);
		window->AddChild(hostView);
		window->Lock();
		fImage.fBeginConfiguration(hostView);
		BView* box = hostView->ChildAt(0)->ChildAt(0);
		EXPECT_EQ(box->ChildAt(2)->Frame(), BRect(width - 100, 20, width - 20, 40))
		        << "width " << width;
		EXPECT_EQ(box->ChildAt(0)->Frame().right, width - 5) << "width " << width;
		EXPECT_EQ(box->ChildAt(1)->Frame().right, width - 5) << "width " << width;
		// Key "8" is the last swatch, in row six of the second column: y = 70 + 30 * 5 = 220 at
		// each width.
		EXPECT_EQ(box->ChildAt(3 + 11)->Frame(), BRect(145, 220, 275, 245)) << "width " << width;
		// The lock taken above is still held, as Quit requires.
		window->Quit();
	}
}

TEST_F(PanelTest, EachSwatchShowsTheLabelOfItsKey)
{
	struct Case
	{
		int32 keyIndex;
		const char* label;
	};
	const Case cases[] = {
	        {0, "Background Color"}, {1, "Text Color"}, {2, "String Color"}, {3, "Comment Color"},
	        {4, "Color 1"},          {5, "Color 2"},    {6, "Color 3"},      {7, "Color 4"},
	        {8, "Color 5"},          {9, "Color 6"},    {10, "Color 7"},     {11, "Color 8"},
	};
	Open();
	for (const Case& row : cases) {
		PixelImage image;
		ASSERT_EQ(TestDriver::ReadViewPixels(Swatch(row.keyIndex), &image), B_OK);
		LabelComparison comparison = CompareLabel(image, row.label);
		// If the reference had drawn nothing, a swatch without a label would match it perfectly.
		EXPECT_GT(comparison.ink, 20) << row.label << ": the reference holds the label's ink";
		EXPECT_EQ(comparison.differing, 0) << "the swatch of key " << KEYS[row.keyIndex]
		                                   << " does not read \"" << row.label << "\"";
	}
}

TEST_F(PanelTest, TheBoxHasAFancyBorder)
{
	Open();
	fWindow->Lock();
	auto* box = dynamic_cast<BBox*>(Box());
	ASSERT_NE(box, nullptr);
	EXPECT_EQ(box->Border(), B_FANCY_BORDER);
	// Copied under the lock, so the tints can be worked out after it is released.
	const rgb_color base = box->ViewColor();
	fWindow->Unlock();

	// The engraved line shows a light ring one pixel inside the dark one; a plain border has
	// the dark ring alone.
	PixelImage image;
	ASSERT_EQ(TestDriver::ReadViewPixels(box, &image), B_OK);
	const rgb_color dark = tint_color(base, B_DARKEN_2_TINT);
	const rgb_color light = tint_color(base, B_LIGHTEN_MAX_TINT);
	struct Probe
	{
		int32 x;
		int32 y;
		rgb_color expected;
		const char* where;
	};
	// The box is 401 by 301 pixels. The dark ring runs from (0, 0) to (399, 299) and the light one
	// is the same rectangle moved by one pixel, so it ends at (400, 300).
	const Probe probes[] = {
	        {0, 0, dark, "outer ring, top left"},
	        {1, 1, light, "inner ring, top left"},
	        {399, 299, dark, "outer ring, bottom right"},
	        {400, 300, light, "inner ring, bottom right"},
	};
	for (const Probe& probe : probes) {
		rgb_color color = image.ColorAt(probe.x, probe.y);
		color.alpha = probe.expected.alpha;
		EXPECT_EQ(color, probe.expected)
		        << probe.where << " (" << probe.x << "," << probe.y << "): came "
		        << ColorText(color) << ", expected " << ColorText(probe.expected);
	}
}

TEST_F(PanelTest, TheHeadingIsTheWordFileNameAndTheVersion)
{
	Open();
	fWindow->Lock();
	auto* heading = dynamic_cast<BStringView*>(Heading());
	ASSERT_NE(heading, nullptr);
	// The image has the default name "Test", which makes the word file's name "WordFileTest".
	EXPECT_STREQ(heading->Text(), "WordFileTest V1.0");
	fWindow->Unlock();
}

TEST_F(PanelTest, WithoutAFileTheSwatchesShowTheirDefaultsAndClosingSavesThem)
{
	Open();
	for (int32 index = 0; index < 12; index++) {
		rgb_color shown = Shown(index);
		EXPECT_TRUE(shown == DEFAULTS[index]) << KEYS[index] << ": came " << ColorText(shown)
		                                      << ", expected " << ColorText(DEFAULTS[index]);
	}
	// Nothing was changed, yet closing must still write all twelve colours.
	Close();
	std::vector<rgb_color> saved = SavedColors();
	ASSERT_EQ(saved.size(), 12u);
	for (int32 index = 0; index < 12; index++) {
		EXPECT_EQ(saved[index], DEFAULTS[index])
		        << KEYS[index] << ": came " << ColorText(saved[index]) << ", expected "
		        << ColorText(DEFAULTS[index]);
	}
}

TEST_F(PanelTest, StoredColoursAreShownAndSavedOpaqueAndOtherFieldsSurvive)
{
	// Some keys are missing, one is of another type: those keep the panel's defaults.
	BMessage colors(B_PASTE);
	// Neither stored alpha is 255, so a panel that merely passed the stored bytes through would
	// fail the check after closing.
	const rgb_color text = {10, 20, 30, 0};
	const rgb_color five = {1, 2, 3, 40};
	colors.AddData("Text", B_RGB_COLOR_TYPE, &text, 4);
	colors.AddData("5", B_RGB_COLOR_TYPE, &five, 4);
	colors.AddData("Comment", B_RAW_TYPE, &five, 4);
	BMessage preferences('pref');
	// Fields before and after "Colors" show that saving replaces that one entry and not the whole
	// message.
	preferences.AddInt32("Window Width", 640);
	preferences.AddMessage("Colors", &colors);
	preferences.AddString("Note", "kept");
	{
		// The block closes the file before the panel opens it.
		BFile file(fImage.PreferencesPath().c_str(), B_WRITE_ONLY | B_CREATE_FILE);
		ASSERT_EQ(preferences.Flatten(&file), B_OK);
	}

	Open();
	EXPECT_EQ(Shown(1), make_color(10, 20, 30));
	EXPECT_EQ(Shown(8), make_color(1, 2, 3));
	EXPECT_EQ(Shown(3), make_color(255, 0, 0)) << "a key of another type is missing";
	Close();

	std::vector<rgb_color> saved = SavedColors();
	ASSERT_EQ(saved.size(), 12u);
	std::vector<rgb_color> expected(DEFAULTS, DEFAULTS + 12);
	expected[1] = make_color(10, 20, 30);
	// Index 8 is key "5", as the four named keys come first.
	expected[8] = make_color(1, 2, 3);
	for (int32 index = 0; index < 12; index++) {
		EXPECT_EQ(saved[index], expected[index])
		        << KEYS[index] << ": came " << ColorText(saved[index]) << ", expected "
		        << ColorText(expected[index]);
	}
	BMessage stored = ReadFile();
	EXPECT_EQ(stored.what, uint32('pref'));
	int32 width = 0;
	const char* note = nullptr;
	EXPECT_EQ(stored.FindInt32("Window Width", &width), B_OK);
	EXPECT_EQ(width, 640);
	EXPECT_EQ(stored.FindString("Note", &note), B_OK);
	EXPECT_STREQ(note, "kept");
}

// Unlike colours read from the file, which become opaque, a dropped colour must be saved exactly
// as it came: 0 and 128 stay 0 and 128.
TEST_F(PanelTest, DroppedColoursAreSavedWithTheirOwnAlpha)
{
	struct Drop
	{
		int32 keyIndex;
		rgb_color color;
	};
	const Drop drops[] = {
	        {0, {12, 34, 56, 0}},
	        {4, {200, 0, 100, 128}},
	        {11, {7, 8, 9, 255}},
	};
	Open();
	for (const Drop& drop : drops)
		DropOn(drop.keyIndex, drop.color);
	Close();

	std::vector<rgb_color> saved = SavedColors();
	ASSERT_EQ(saved.size(), 12u);
	std::vector<rgb_color> expected(DEFAULTS, DEFAULTS + 12);
	for (const Drop& drop : drops)
		expected[drop.keyIndex] = drop.color;
	for (int32 index = 0; index < 12; index++) {
		EXPECT_EQ(saved[index], expected[index])
		        << KEYS[index] << ": came " << ColorText(saved[index]) << ", expected "
		        << ColorText(expected[index]);
	}
}

TEST_F(PanelTest, NothingIsSavedWhileThePanelIsOpen)
{
	Open();
	// This is an empty string while there is no file, so the comparison also catches a file
	// created too early.
	std::string opened = read_file(fImage.PreferencesPath());
	DropOn(2, make_color(1, 1, 1));
	EXPECT_EQ(read_file(fImage.PreferencesPath()), opened);
	Close();
	EXPECT_NE(read_file(fImage.PreferencesPath()), opened);
}

TEST_F(PanelTest, PickColorPostsOneRequestToTheApplicationPerClick)
{
	// The application must exist before the click for the request to have a target. Its Run is
	// never called, so posted messages stay in its queue, where they can be counted.
	BApplication application("application/x-vnd.Quillet-PanelTest");
	Open();
	fWindow->Lock();
	BView* button = Button();
	fWindow->Unlock();
	BMessageQueue* queue = application.MessageQueue();
	// The first click lands where the heading overlaps the button, the second where the
	// credit line does: the button takes both.
	const BPoint points[] = {BPoint(40, 5), BPoint(40, 17)};
	for (int32 clicks = 1; clicks <= 2; clicks++) {
		// The points are in the button's coordinates: (40, 5) is (340, 25) in the box, inside the
		// heading's 20 to 30, and (40, 17) is (340, 37), inside the credit line's 34 to 48.
		TestDriver::ClickView(button, points[clicks - 1]);
		ASSERT_EQ(TestDriver::WaitIdle(fWindow), B_OK);
		queue->Lock();
		int32 requests = 0;
		// The second argument picks the nth message of this kind, so the count ends at the first
		// null. Requests aren't removed, which is why two are expected after the second click.
		while (queue->FindMessage(uint32(PICK_COLOR_REQUEST), requests) != nullptr)
			requests++;
		BMessage* request = queue->FindMessage(uint32(PICK_COLOR_REQUEST));
		// Read before unlocking, while the queue still holds the message.
		bool empty = request != nullptr && request->IsEmpty();
		queue->Unlock();
		EXPECT_EQ(requests, clicks) << "after click " << clicks;
		EXPECT_TRUE(empty) << "the request carries no fields";
	}
	Close();
}

TEST_F(PanelTest, AColorerMadeAfterThePanelClosedUsesTheSavedColours)
{
	// Puts "int" in group 1, whose colour is saved under key "1", index 4.
	fImage.WriteWordFile("File Extensions = t\n/C1\nint\n");
	// Both colorers run code from the image, so they are locals, deleted before the fixture
	// unloads it.
	std::unique_ptr<SyntaxColorer> before(fImage.NewColorer());
	Open();
	DropOn(4, make_color(90, 80, 70, 60));
	DropOn(1, make_color(11, 22, 33));
	Close();
	// Must come after Close, since the file doesn't hold the dropped colours before that.
	std::unique_ptr<SyntaxColorer> after(fImage.NewColorer());

	struct Case
	{
		const char* name;
		SyntaxColorer* colorer;
		rgb_color keyword;
		rgb_color text;
	};
	const Case cases[] = {
	        {"made after", after.get(), {90, 80, 70, 60}, {11, 22, 33, 255}},
	        {"made before keeps its colours", before.get(), {0, 0, 0, 0}, {0, 0, 0, 0}},
	};
	for (const Case& row : cases) {
		row.colorer->ReparseAll("x int y\n");
		std::vector<ColorRange> ranges = walk(row.colorer);
		// The line splits into text, keyword and text, so index 0 shows the text colour and index
		// 1 the keyword's.
		ASSERT_EQ(ranges.size(), 3u) << row.name;
		EXPECT_EQ(ranges[1].color, row.keyword)
		        << row.name << ": came " << ColorText(ranges[1].color) << ", expected "
		        << ColorText(row.keyword);
		EXPECT_EQ(ranges[0].color, row.text) << row.name << ": came " << ColorText(ranges[0].color)
		                                     << ", expected " << ColorText(row.text);
	}
}

} // namespace
