// The test driver itself: PNG files, alerts answered by a click, launches, finding windows.
#include <app/Roster.h>
#include <interface/Alert.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <interface/private/AlertRegistry.h>
#include <storage/Entry.h>
#include <testing/TestDriver.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <png.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::string
TemporaryFolder()
{
	// mkdtemp() writes the chosen name over the X's, so the pattern has to be a writable array. On
	// failure the result is an empty string, which the tests assert against before they build any
	// path from it.
	char pattern[] = "/tmp/kit-driver-test-XXXXXX";
	return mkdtemp(pattern) != nullptr ? pattern : "";
}

TEST(TestDriverTest, WritesPixelsAsAPngThatReadsBackTheSame)
{
	PixelImage image(3, 2);
	// Alpha is in the top byte, then red, green and blue. The half transparent 0x80101010 would
	// come back changed if alpha were dropped or multiplied into the colour.
	const uint32 pixels[2][3] = {{0xffff0000, 0xff00ff00, 0xff0000ff},
	                             {0x80101010, 0xffffffff, 0xff000000}};
	for (int y = 0; y < 2; y++) {
		for (int x = 0; x < 3; x++)
			image.SetPixel(x, y, pixels[y][x]);
	}
	std::string folder = TemporaryFolder();
	ASSERT_FALSE(folder.empty());
	std::string path = folder + "/image.png";
	ASSERT_EQ(image.WritePng(path.c_str()), B_OK);

	png_image read = {};
	read.version = PNG_IMAGE_VERSION;
	ASSERT_TRUE(png_image_begin_read_from_file(&read, path.c_str())) << read.message;
	// On a little-endian machine the bytes B, G, R, A read as one uint32 give 0xAARRGGBB, the
	// layout of the pixels above, so the values can be compared directly.
	read.format = PNG_FORMAT_BGRA;
	// The size is in bytes: 3 * 2 * 4 = 24, hence 6 values. The row stride of 0 passed below means
	// tightly packed rows, which is why y * 3 + x finds a pixel.
	std::vector<uint32> back(PNG_IMAGE_SIZE(read) / 4);
	ASSERT_TRUE(png_image_finish_read(&read, nullptr, back.data(), 0, nullptr));
	EXPECT_EQ(read.width, 3u);
	EXPECT_EQ(read.height, 2u);
	for (int y = 0; y < 2; y++) {
		for (int x = 0; x < 3; x++)
			EXPECT_EQ(back[y * 3 + x], pixels[y][x]) << x << "," << y;
	}
	unlink(path.c_str());

	EXPECT_NE(image.WritePng((folder + "/missing/image.png").c_str()), B_OK);
	EXPECT_EQ(PixelImage().WritePng(path.c_str()), B_BAD_VALUE);
	rmdir(folder.c_str());
}

TEST(TestDriverTest, PixelImageOutsideIsOpaqueBlack)
{
	PixelImage image(2, 2);
	image.SetPixel(0, 0, 0xffffffff);
	EXPECT_EQ(image.ColorAt(0, 0), make_color(255, 255, 255));
	EXPECT_EQ(image.ColorAt(-1, 0), make_color(0, 0, 0));
	EXPECT_EQ(image.ColorAt(2, 1), make_color(0, 0, 0));
	// The rectangle reaches past the image on all sides. The one white pixel is counted and the
	// outside adds nothing to it.
	EXPECT_EQ(image.CountColor(make_color(255, 255, 255), BRect(-5, -5, 5, 5)), 1);
}

TEST(TestDriverTest, AnswersAnAlertShownOnAnotherThread)
{
	struct Case
	{
		int32 button;
		int32 expected;
	};
	const Case cases[] = {{0, 0}, {1, 1}};
	for (const Case& row : cases) {
		BAlert* alert = new BAlert("", "Error launching file: No such file\n(Filename: /x)", "Ups!",
		                           "Other", nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
		// Starts at -1, which neither button gives, so a result that was never stored can't pass
		// for an answer.
		std::atomic<int32> result{-1};
		// Go() blocks until a button is chosen, so it needs a thread of its own while this one
		// does the clicking. The thread holds references to locals of this loop pass and must be
		// joined before the pass ends.
		std::thread shower([&] { result = alert->Go(); });
		AlertRecord record;
		EXPECT_EQ(TestDriver::AnswerNextAlert(row.button, &record), B_OK);
		shower.join();
		EXPECT_EQ(result, row.expected);
		EXPECT_EQ(record.text, "Error launching file: No such file\n(Filename: /x)");
		EXPECT_EQ(record.buttons, (std::vector<std::string>{"Ups!", "Other"}));
	}
	EXPECT_EQ(TestDriver::AnswerNextAlert(0, nullptr, 50000), B_TIMED_OUT);
}

TEST(TestDriverTest, LaunchedDocumentsArriveAsOneArgument)
{
	LaunchRecorder recorder;
	ASSERT_EQ(recorder.InitCheck(), B_OK);
	std::string folder = TemporaryFolder();
	ASSERT_FALSE(folder.empty());
	// A shell would split or expand these names at the space, the quotes, the dollar sign or the
	// backquotes. Each must still arrive as a single argument.
	const char* names[] = {"plain.html", "with space.html", "quote \" and ' too.html",
	                       "$HOME and `date`.html"};
	for (const char* name : names) {
		std::string path = folder + "/" + name;
		// The unnamed stream is closed at the end of the statement, so the file exists before its
		// entry is looked up.
		std::ofstream(path) << "<p>";
		BEntry entry(path.c_str());
		entry_ref ref;
		ASSERT_EQ(entry.GetRef(&ref), B_OK) << name;
		EXPECT_EQ(be_roster->Launch(&ref), B_OK) << name;
	}
	ASSERT_EQ(recorder.WaitForLaunches(4), B_OK);
	std::vector<std::vector<std::string>> launches = recorder.Launches();
	ASSERT_EQ(launches.size(), 4u);
	for (size_t i = 0; i < 4; i++) {
		ASSERT_EQ(launches[i].size(), 1u) << names[i];
		EXPECT_EQ(launches[i][0], folder + "/" + names[i]);
	}
	for (const char* name : names)
		unlink((folder + "/" + name).c_str());
	rmdir(folder.c_str());
}

TEST(TestDriverTest, FindsAWindowMadeOnAnotherThread)
{
	std::thread maker([] {
		BWindow* window = new BWindow(BRect(0, 0, 9, 9), "Made elsewhere", B_TITLED_WINDOW, 0);
		window->Show();
	});
	BWindow* window = nullptr;
	EXPECT_EQ(TestDriver::WaitForWindow("Made elsewhere", &window), B_OK);
	maker.join();
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(TestDriver::WaitIdle(window), B_OK);
	// Quit() needs the window locked and destroys it, so the pointer is not used again and the
	// last search has to run out of time.
	ASSERT_TRUE(window->Lock());
	window->Quit();
	EXPECT_EQ(TestDriver::WaitForWindow("Made elsewhere", nullptr, 20000), B_TIMED_OUT);
}

} // namespace

namespace {

TEST(TestDriverTest, RecorderKeepsWorkingUnderATemporaryFolderWithAQuote)
{
	std::string base = TemporaryFolder();
	ASSERT_FALSE(base.empty());
	std::string quoted = base + "/it's here";
	ASSERT_EQ(mkdir(quoted.c_str(), 0700), 0);
	const char* previous = getenv("TMPDIR");
	// The value is copied because setenv() may invalidate what getenv() returned. Afterwards the
	// old pointer is only compared with null, to tell an unset variable from an empty one.
	std::string saved = previous != nullptr ? previous : "";
	setenv("TMPDIR", quoted.c_str(), 1);
	{
		// The inner block ends the recorder's life while TMPDIR still names the quoted folder, and
		// before that folder is removed.
		LaunchRecorder recorder;
		ASSERT_EQ(recorder.InitCheck(), B_OK);
		std::string document = base + "/page.html";
		std::ofstream(document) << "<p>";
		BEntry entry(document.c_str());
		entry_ref ref;
		ASSERT_EQ(entry.GetRef(&ref), B_OK);
		EXPECT_EQ(be_roster->Launch(&ref), B_OK);
		ASSERT_EQ(recorder.WaitForLaunches(1), B_OK);
		EXPECT_EQ(recorder.Launches(), (std::vector<std::vector<std::string>>{{document}}));
		unlink(document.c_str());
	}
	if (previous != nullptr)
		setenv("TMPDIR", saved.c_str(), 1);
	else
		unsetenv("TMPDIR");
	rmdir(quoted.c_str());
	rmdir(base.c_str());
}

} // namespace
