// The editor tests' host folder, application and readings of the document window.
#include "EditorFixture.h"

#include "AppTestSupport.h"

#include "AddOnCallLock.h"
#include "ColorSetFile.h"
#include "CompleteColoring.h"
#include "LanguageModule.h"
#include "SettingsApplication.h"

#include <interface/Button.h>
#include <interface/Font.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

// Gives each test a temporary host folder, a running application and a session with its modules
// loaded, then takes them down again. SetUp writes the folder and these colours before it loads
// the modules, and runs the application's loop on its own thread. Open sets the window that the
// input and reading helpers then work on. TearDown quits the windows, waits for the loop to end,
// joins its thread and only then frees the application, the session and the folder. The free
// functions compare colours and pixels.
const rgb_color KEYWORD_COLOR = {0, 0, 200, 255};
const rgb_color COMMENT_COLOR = {0, 140, 0, 255};
const rgb_color STRING_COLOR = {170, 0, 170, 255};
const rgb_color BACKGROUND_COLOR = {255, 250, 220, 255};

namespace {

const rgb_color PLAIN = {0, 0, 0, 255};
const BRect WINDOW_FRAME(60, 60, 659, 459);

// Set by the loop's thread and polled by the test's, hence atomic. It outlives a single test, so
// SetUp clears it before each loop starts.
std::atomic<bool> sLoopEnded;

} // namespace

// Allows 48 either way in each channel and ignores alpha: 200 and 248 are near, 200 and 249 are
// not.
bool
NearRgb(rgb_color first, rgb_color second)
{
	return abs(first.red - second.red) <= 48 && abs(first.green - second.green) <= 48 &&
	       abs(first.blue - second.blue) <= 48;
}

// Picks the pixel farthest from the background, adding up the differences of the three channels.
// Smoothed glyph edges are blends with the background, so the farthest pixel is the nearest to the
// full text colour. Both edges of the area are included, and equal distances keep the pixel met
// first.
rgb_color
InkColor(const PixelImage& image, BRect area, rgb_color background)
{
	rgb_color ink = background;
	// Below any real distance, so the first pixel is taken even when it equals the background.
	int32 farthest = -1;
	for (int32 y = int32(area.top); y <= int32(area.bottom); y++) {
		for (int32 x = int32(area.left); x <= int32(area.right); x++) {
			rgb_color color = image.ColorAt(x, y);
			int32 distance = abs(color.red - background.red) + abs(color.green - background.green) +
			                 abs(color.blue - background.blue);
			if (distance > farthest) {
				farthest = distance;
				ink = color;
			}
		}
	}
	return ink;
}

// Returns -1 when the two are equal. Different lengths are reported at once as the shorter length,
// before any colour is compared: 3 against 5 gives 3.
int32
FirstDifference(const std::vector<rgb_color>& got, const std::vector<rgb_color>& expected)
{
	if (got.size() != expected.size())
		return int32(std::min(got.size(), expected.size()));
	for (size_t index = 0; index < got.size(); index++) {
		if (!SameRgb(got[index], expected[index]))
			return int32(index);
	}
	return -1;
}

void
MakeHostFolder(const std::string& root)
{
	std::string host = root + "/quillet";
	namespace fs = std::filesystem;
	fs::create_directories(host + "/Languages/Wordfiles");
	fs::create_directories(host + "/Tools");
	fs::create_directories(host + "/Support");
	fs::create_directories(root + "/settings/Quillet");
	fs::create_directories(root + "/run");
	// XDG_RUNTIME_DIR is meant to be accessible to its owner alone.
	fs::permissions(root + "/run", fs::perms::owner_all);
	// The modules' colours and Trimlet's temporary file stay inside the test's folder.
	setenv("XDG_CONFIG_HOME", (root + "/settings").c_str(), 1);
	setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);

	// Both modules are links to one image, so they differ only in the link's name and in the word
	// file copied for each.
	for (const char* language : {"C", "HTML"}) {
		fs::create_symlink(LEXITINT_IMAGE, host + "/Languages/Lexitint-Lang-" + language);
		fs::copy_file(std::string(WORD_FILES) + "/WordFile" + language,
		              host + "/Languages/Wordfiles/WordFile" + language);
	}
#ifdef TRIMLET_IMAGE
	fs::create_symlink(TRIMLET_IMAGE, host + "/Tools/Trimlet");
#endif
#ifdef HUEWAVE_IMAGE
	fs::create_symlink(HUEWAVE_IMAGE, host + "/Tools/Huewave");
#endif
	fs::create_symlink(TIDY_PROGRAM, host + "/Support/tidy");

	// Stored before SetUp loads the modules. The tests compare what the window shows with these
	// same constants.
	for (const char* language : {"C", "HTML"}) {
		StoreColor(root, language, "1", KEYWORD_COLOR);
		StoreColor(root, language, "Comment", COMMENT_COLOR);
		StoreColor(root, language, "String", STRING_COLOR);
		StoreColor(root, language, "BG", BACKGROUND_COLOR);
	}
}

void
StoreColor(const std::string& root, const std::string& module, const char* key, rgb_color color)
{
	ColorSetFile file(root + "/settings/Quillet", module);
	// Reads what is already stored so that setting one key keeps the others; four calls in a row
	// for one module build up one file. A missing file is the normal start for the first of them.
	status_t status = file.Read();
	ASSERT_TRUE(status == B_OK || status == B_ENTRY_NOT_FOUND) << file.Path();
	file.SetColor(ColorSetFile::KeyIndex(key), color);
	ASSERT_EQ(file.Write(), B_OK) << file.Path();
}

void
EditorTest::SetUp()
{
	std::string pattern = testing::TempDir() + "quillet-editor-XXXXXX";
	// mkdtemp replaces the six X's in the string itself, so pattern holds the real path only after
	// this call.
	ASSERT_NE(mkdtemp(pattern.data()), nullptr);
	fRoot = pattern;
	fHost = fRoot + "/quillet";
	// Changes the environment, so it comes before the application's thread is started.
	MakeHostFolder(fRoot);

	fApplication = std::make_unique<SettingsApplication>(BPoint(700, 60));
	ASSERT_EQ(fApplication->InitCheck(), B_OK);
	sLoopEnded = false;
	BApplication* application = fApplication.get();
	fLoop = std::thread([application] {
		application->Run();
		sLoopEnded = true;
	});

	fSession = std::make_unique<EditorSession>(fHost + "/Languages", fHost + "/Tools");
	std::vector<std::string> problems;
	fSession->LoadModules(problems);
	// The message is built only when the check fails, so front() is not called on an empty list.
	EXPECT_TRUE(problems.empty()) << problems.front();
}

void
EditorTest::TearDown()
{
	// Every document window still open, the last of which ends the application.
	if (fSession != nullptr) {
		for (const BMessenger& window : fSession->Windows()) {
			// A window that has already gone cannot be locked and is skipped.
			if (!window.LockTarget())
				continue;
			BLooper* looper = nullptr;
			window.Target(&looper);
			// Quit needs the looper locked, which LockTarget did, and gives up the lock itself, so
			// there is no Unlock.
			looper->Quit();
		}
	}
	if (fApplication != nullptr) {
		if (!WaitForQuit()) {
			ADD_FAILURE() << "the editor did not end; ending its loop";
			// Asks the loop to end first, and quits the application directly only if it still runs
			// after a second wait. Otherwise the join below would block forever.
			fApplication->PostMessage(B_QUIT_REQUESTED);
			TestDriver::WaitFor([] { return sLoopEnded.load(); });
			if (!sLoopEnded) {
				fApplication->Lock();
				fApplication->Quit();
				fApplication->Unlock();
			}
		}
		// The application must outlive the thread that is inside its Run, so the join comes before
		// the reset.
		fLoop.join();
		fApplication.reset();
	}
	fSession.reset();
	std::error_code ignored;
	// With an error code, a folder that cannot be removed does not throw out of TearDown.
	std::filesystem::remove_all(fRoot, ignored);
}

void
EditorTest::Open(const std::string& path)
{
	fWindow = fSession->OpenWindow(WINDOW_FRAME, path.c_str());
	ASSERT_EQ(fWindow->LoadStatus(), B_OK);
	fWindow->Show();
	// The simulated keys go to the active window, so it is activated before any test types.
	TestDriver::ActivateWindow(fWindow);
	Idle();
}

DocumentWindow*
EditorTest::WaitForDocument(const char* title)
{
	BWindow* found = nullptr;
	if (TestDriver::WaitForWindow(title, &found) != B_OK || TestDriver::WaitIdle(found) != B_OK)
		return nullptr;
	// Gives null for a window of another kind with that title, just as for one that did not appear
	// in time. fWindow is left as it was.
	return dynamic_cast<DocumentWindow*>(found);
}

std::string
EditorTest::WriteDocument(const std::string& name, const std::string& content)
{
	std::string path = fRoot + "/" + name;
	// Binary mode keeps the line feeds as given, so offsets in the string are offsets in the file.
	// The unnamed stream closes at the end of the statement, so the content is written before the
	// path is returned.
	std::ofstream(path, std::ios::binary) << content;
	return path;
}

std::string
EditorTest::ReadFile(const std::string& path)
{
	return ReadFileText(path);
}

void
EditorTest::Idle()
{
	ASSERT_EQ(TestDriver::WaitIdle(fWindow), B_OK);
}

void
EditorTest::AnswerPathPrompt(const char* item, const char* title, const std::string& path,
                             prompt_answer answer)
{
	ASSERT_EQ(TestDriver::ChooseMenuItem(fWindow, {"File", item}), B_OK);
	BWindow* prompt = nullptr;
	ASSERT_EQ(TestDriver::WaitForWindow(title, &prompt), B_OK);
	ASSERT_EQ(TestDriver::WaitIdle(prompt), B_OK);
	// Selects whatever path the prompt offers, so that the typed one replaces it instead of being
	// added.
	TestDriver::PressKey('a', B_COMMAND_KEY);
	ASSERT_EQ(TestDriver::WaitIdle(prompt), B_OK);
	TestDriver::TypeText(path.c_str());
	if (answer == ANSWER_BY_ENTER)
		TestDriver::PressKey(B_ENTER);
	else {
		prompt->Lock();
		BView* accept = prompt->FindView("ok");
		// Unlocked before the click, since the prompt's own thread needs the lock to handle it.
		prompt->Unlock();
		TestDriver::ClickView(accept);
	}
	ASSERT_TRUE(WindowGone(prompt));
}

EditorSettingsWindow*
EditorTest::OpenSettings()
{
	BWindow* found = nullptr;
	// Each step runs only if the one before it succeeded, and any failure gives null. The cast
	// below is unchecked and relies on the title belonging to the settings window.
	if (TestDriver::ChooseMenuItem(fWindow, {"File", "Settings..."}) != B_OK ||
	    TestDriver::WaitForWindow(EditorSettingsWindow::TITLE, &found) != B_OK ||
	    TestDriver::WaitIdle(found) != B_OK)
		return nullptr;
	return static_cast<EditorSettingsWindow*>(found);
}

void
EditorTest::ChooseEntry(EditorSettingsWindow* settings, const char* label)
{
	BButton* button = nullptr;
	settings->Lock();
	for (int32 index = 0; index < settings->CountEntries(); index++) {
		// There is no early exit, so with two equal labels the last would be clicked.
		if (strcmp(settings->EntryButton(index)->Label(), label) == 0)
			button = settings->EntryButton(index);
	}
	settings->Unlock();
	ASSERT_NE(button, nullptr) << "no entry " << label;
	TestDriver::ClickView(button);
	ASSERT_EQ(TestDriver::WaitIdle(settings), B_OK);
}

int32
EditorTest::CountPanelViews(EditorSettingsWindow* settings)
{
	settings->Lock();
	BView* area = settings->SettingsArea();
	// -1 means there is no settings area, as opposed to 0 for an empty one.
	int32 count = area != nullptr ? area->CountChildren() : -1;
	settings->Unlock();
	return count;
}

bool
EditorTest::WindowGone(BWindow* window)
{
	// Only compares addresses and never follows the pointer, so it can be called for a window that
	// has already been deleted.
	return TestDriver::WaitFor([window] {
		       for (BWindow* shown : TestDriver::Windows()) {
			       if (shown == window)
				       return false;
		       }
		       return true;
	       }) == B_OK;
}

bool
EditorTest::WaitForQuit()
{
	return TestDriver::WaitFor([] { return sLoopEnded.load(); }) == B_OK;
}

std::string
EditorTest::Text()
{
	return Locked([&] {
		BTextView* view = fWindow->TextView();
		// Copied under the lock, with its length given so that a zero byte would not cut it short.
		return std::string(view->Text(), size_t(view->TextLength()));
	});
}

std::vector<rgb_color>
EditorTest::ByteColors()
{
	return Locked([&] {
		BTextView* view = fWindow->TextView();
		// One entry per byte, so an index is a text offset and a multi-byte character takes
		// several entries. An empty text gives an empty vector, which callers must not index.
		std::vector<rgb_color> colors(size_t(view->TextLength()));
		for (int32 offset = 0; offset < view->TextLength(); offset++) {
			BFont font;
			view->GetFontAndColor(offset, &font, &colors[offset]);
		}
		return colors;
	});
}

std::vector<rgb_color>
EditorTest::ExpectedColors(const std::string& text, const char* fileName)
{
	// The host's own reading of the module's ranges, on the whole parse and the words it
	// left out; what the window must then show.
	AddOnCallGuard guard(AddOnCallLock::Get());
	std::vector<rgb_color> colors(text.size(), PLAIN);
	// The first module that handles the file name decides. If none does, every byte stays PLAIN.
	for (LanguageModule* module : fSession->Modules()) {
		if (!module->HandlesType(fileName))
			continue;
		std::unique_ptr<SyntaxColorer> colorer = module->InstantiateColorer();
		WordFileFacts facts;
		EXPECT_EQ(facts.Read(module->WordFilePath()), B_OK);
		RangePainter painter(text.size(), text.size());
		CompleteColoring::Run(*colorer, text.c_str(), int32(text.size()), RangeRule(facts),
		                      painter);
		// Runs are half open: a keyword run from 0 to 3 colours bytes 0, 1 and 2. Runs without a
		// colour keep PLAIN, and alpha is forced to opaque.
		painter.ForEachRun([&](size_t start, size_t end, uint32 colorIndex) {
			for (size_t index = start; index < end; index++) {
				if (colorIndex != RangePainter::NO_COLOR) {
					colors[index] = painter.Palette()[colorIndex];
					colors[index].alpha = 255;
				}
			}
		});
		break;
	}
	return colors;
}

PixelImage
EditorTest::PixelsOf(int32 start, int32 end, BRect* area)
{
	BTextView* view = fWindow->TextView();
	PixelImage image;
	EXPECT_EQ(TestDriver::ReadViewPixels(view, &image), B_OK);
	// Subtracting the bounds' corner turns view coordinates into image coordinates when the text
	// is scrolled. BRect includes its right and bottom edges, hence the -1: from x 20 to 41 the
	// area spans 20 to 40, 21 pixels. Both offsets must be on one line, as the top and height come
	// from the start alone.
	Locked([&] {
		float height = 0;
		BPoint left = view->PointAt(start, &height);
		BPoint right = view->PointAt(end);
		BRect bounds = view->Bounds();
		*area = BRect(left.x - bounds.left, left.y - bounds.top, right.x - bounds.left - 1,
		              left.y - bounds.top + height - 1);
	});
	return image;
}
