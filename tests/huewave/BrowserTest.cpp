// The preview page in a real browser: headless chromium renders the page the window wrote,
// and the heading's first and last glyphs show the start and end colours.
#include "AppTestSupport.h"
#include "ColorTextView.h"
#include "HuewaveFixture.h"
#include "MainWnd.h"
#include "ProgramRun.h"

#include <png.h>

#include <cstdio>
#include <unistd.h>

namespace {

// Distinct from each other, from black and from the white page. Eight visible bytes make
// seven steps of 30, so the last glyph gets the end colour exactly.
const rgb_color START = {0, 210, 0, 0};
const rgb_color END = {210, 0, 210, 0};
const char* const HEADING = "Gradient";

// Decodes a PNG file into rows of RGB pixels; empty when it cannot be read.
struct Picture
{
	int32 width = 0;
	int32 height = 0;
	std::vector<rgb_color> pixels;
	rgb_color At(int32 x, int32 y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

Picture
ReadPng(const std::string& path)
{
	Picture picture;
	png_image image = {};
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return picture;
	image.format = PNG_FORMAT_RGBA;
	std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
	if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
		png_image_free(&image);
		return picture;
	}
	picture.width = int32(image.width);
	picture.height = int32(image.height);
	for (size_t index = 0; index + 3 < buffer.size(); index += 4)
		picture.pixels.push_back({buffer[index], buffer[index + 1], buffer[index + 2], 255});
	return picture;
}

bool
Near(rgb_color a, rgb_color b, int tolerance = 24)
{
	return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
	       std::abs(a.blue - b.blue) <= tolerance;
}

bool
IsBackground(rgb_color color)
{
	return color.red > 235 && color.green > 235 && color.blue > 235;
}

class Browser : public HuewaveTest
{
};

TEST_F(Browser, DrawsTheHeadingsFirstGlyphInTheStartColourAndItsLastInTheEndColour)
{
	ASSERT_STRNE(CHROMIUM_PROGRAM, "") << "chromium is not installed (scripts/deps.sh installs it)";
	LaunchRecorder recorder;
	ASSERT_EQ(recorder.InitCheck(), B_OK);

	// The user types the heading; the colours arrive as a picker delivers them.
	CMainWnd* window = MakeMainWindow();
	TestDriver::TypeText(HEADING);
	Locked(window, [&] {
		window->ColorView()->fStartColor = START;
		window->ColorView()->fEndColor = END;
	});
	window->PostMessage('REFR');
	Idle(window);
	ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"File", "Preview in browser..."}), B_OK);
	ASSERT_EQ(recorder.WaitForLaunches(1), B_OK);
	std::string page = recorder.Launches()[0].at(0);

	ScratchFolder folder;
	std::string screenshot = folder / "page.png";
	std::vector<std::string> arguments = {"90",
	                                      CHROMIUM_PROGRAM,
	                                      "--headless",
	                                      "--disable-gpu",
	                                      "--no-first-run",
	                                      "--disable-background-networking",
	                                      "--disable-component-update",
	                                      "--disable-sync",
	                                      "--user-data-dir=" + folder.MakeFolder("profile"),
	                                      "--screenshot=" + screenshot,
	                                      "--window-size=900,300"};
	if (geteuid() == 0)
		arguments.push_back("--no-sandbox");
	arguments.push_back("file://" + page);
	// A browser that hangs is ended after its time, which the test reports.
	ProgramResult result = RunProgram("/usr/bin/timeout", arguments);
	ASSERT_EQ(result.exitStatus, 0) << result.errorOutput;

	Picture picture = ReadPng(screenshot);
	ASSERT_GT(picture.width, 0) << "no screenshot at " << screenshot << ": " << result.errorOutput;

	// The heading's glyphs are the only ink on the page: the leftmost and the rightmost
	// columns of ink belong to its first and last glyph.
	int32 left = picture.width;
	int32 right = -1;
	for (int32 y = 0; y < picture.height; y++) {
		for (int32 x = 0; x < picture.width; x++) {
			if (!IsBackground(picture.At(x, y))) {
				left = std::min(left, x);
				right = std::max(right, x);
			}
		}
	}
	ASSERT_GT(right, left) << "nothing drawn";
	// A heading centred on the page.
	EXPECT_LT(std::abs((left + right) / 2 - picture.width / 2), picture.width / 10);

	int32 glyphWidth = 6;
	int32 startInk = 0, endInk = 0, startAtRight = 0, endAtLeft = 0;
	for (int32 y = 0; y < picture.height; y++) {
		for (int32 x = left; x <= right; x++) {
			rgb_color color = picture.At(x, y);
			bool atLeft = x < left + glyphWidth;
			bool atRight = x > right - glyphWidth;
			if (Near(color, START)) {
				startInk += atLeft;
				startAtRight += atRight;
			}
			if (Near(color, END)) {
				endInk += atRight;
				endAtLeft += atLeft;
			}
		}
	}
	EXPECT_GT(startInk, 10) << "the first glyph is not drawn in " << HexColor(START);
	EXPECT_GT(endInk, 10) << "the last glyph is not drawn in " << HexColor(END);
	EXPECT_EQ(startAtRight, 0);
	EXPECT_EQ(endAtLeft, 0);
}

} // namespace
