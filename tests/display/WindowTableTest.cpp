// Every window of the add-ons and the host, shown on a private X server with a window manager
// and compared with what the headless display renders of the same window.
#include "ChildProcess.h"
#include "ScreenImages.h"
#include "XSession.h"

#include <kernel/OS.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const bigtime_t TIMEOUT = 30000000;

struct Row
{
	// Letters and digits only: the test's name.
	const char* name;
	std::vector<std::string> program;
	// Steps for the program's windows (see WindowSnapshot.cpp), the last a shot.
	std::string steps;
	// The title of the window shot, as X shows it.
	std::string title;
};

void
PrintTo(const Row& row, std::ostream* stream)
{
	*stream << row.name;
}

std::string
ReadFile(const std::string& path)
{
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

// What the snapshot wrote: its status, and the frame of the window it shot.
struct Shot
{
	std::string status;
	int32 left = 0, top = 0, width = 0, height = 0;
};

class WindowTable : public testing::TestWithParam<Row>
{
protected:
	void SetUp() override
	{
		std::string pattern = testing::TempDir() + "window-table-XXXXXX";
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		fRoot = pattern;
		std::filesystem::create_directories(fRoot + "/settings/Quillet");
		std::filesystem::create_directories(fRoot + "/run");
		std::ofstream(fRoot + "/sample.c") << "int main(void)\n{\n\treturn 0; // done\n}\n";
		// The headless display's screen, so that windows placed by it land at the same place.
		ASSERT_EQ(fSession.Start(DISPLAY_TESTS_OPENBOX_RC, 1024, 768), B_OK) << "no X server";
	}
	void TearDown() override
	{
		std::error_code ignored;
		std::filesystem::remove_all(fRoot, ignored);
	}

	std::vector<std::string> Environment(const Row& row, const std::string& output, bool headless)
	{
		std::vector<std::string> environment;
		if (headless)
			environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "KIT_DISPLAY=headless"};
		else {
			environment = fSession.Environment();
			environment.push_back("KIT_DISPLAY=sdl");
		}
		const char* asan = getenv("ASAN_OPTIONS");
		// The snapshot library is loaded before the sanitizer's runtime.
		environment.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
		                      ":verify_asan_link_order=0");
		environment.push_back(std::string("LD_PRELOAD=") + WINDOW_SNAPSHOT_LIBRARY);
		environment.push_back("WINDOW_SNAPSHOT_STEPS=" + row.steps);
		environment.push_back("WINDOW_SNAPSHOT_OUTPUT=" + output);
		environment.push_back("XDG_CONFIG_HOME=" + fRoot + "/settings");
		environment.push_back("XDG_RUNTIME_DIR=" + fRoot + "/run");
		return environment;
	}

	// Runs the row's program until its steps are through; what they wrote.
	Shot RunSteps(const Row& row, const std::string& output, bool headless, ChildProcess* program)
	{
		Shot shot;
		std::vector<std::string> arguments = row.program;
		for (std::string& argument : arguments) {
			if (argument.rfind("ROOT/", 0) == 0)
				argument = fRoot + argument.substr(4);
		}
		if (program->Start(arguments, Environment(row, output, headless), false, -1, true) !=
		    B_OK) {
			shot.status = "did not start";
			return shot;
		}
		bigtime_t deadline = system_time() + TIMEOUT;
		while (!std::filesystem::exists(output + ".status") && system_time() < deadline)
			snooze(50000);
		shot.status = ReadFile(output + ".status");
		std::istringstream(ReadFile(output + ".frame")) >> shot.left >> shot.top >> shot.width >>
		        shot.height;
		return shot;
	}

	// The X window of the program with the title, once X shows it.
	std::string FindWindow(const std::string& title, pid_t pid)
	{
		std::vector<std::string> search = {"xdotool", "search", "--onlyvisible"};
		if (title.empty())
			search.insert(search.end(), {"--pid", std::to_string(pid)});
		else
			search.insert(search.end(), {"--name", "^" + title + "$"});
		bigtime_t deadline = system_time() + TIMEOUT;
		for (;;) {
			std::string output;
			if (fSession.Run(search, &output) == B_OK && !output.empty())
				return output.substr(0, output.find('\n'));
			if (system_time() >= deadline)
				return "";
			snooze(50000);
		}
	}

	status_t Geometry(const std::string& window, int32* left, int32* top)
	{
		std::string output;
		status_t status = fSession.Run({"xwininfo", "-id", window}, &output);
		if (status != B_OK)
			return status;
		size_t x = output.find("Absolute upper-left X:");
		size_t y = output.find("Absolute upper-left Y:");
		if (x == std::string::npos || y == std::string::npos)
			return B_BAD_DATA;
		*left = atoi(output.c_str() + x + 22);
		*top = atoi(output.c_str() + y + 22);
		return B_OK;
	}

	std::string fRoot;
	XSession fSession;
};

std::vector<Row>
Rows()
{
	const std::string folder = QUILLET_FOLDER;
	const std::string lexitint = folder + "/Languages/Lexitint-Lang-C";
	const std::string huewave = folder + "/Tools/Huewave";
	const std::string quillet = folder + "/quillet";
	// ROOT stands for the test's own folder, which holds the document.
	const std::vector<std::string> editor = {quillet, "edit", "ROOT/sample.c"};
	const std::string settings = "menu sample.c|File|Settings...\n";
	return {
	        {"LexitintAboutAlert", {lexitint}, "shot ", ""},
	        {"SettingsPanel", {quillet, "settings", "C"}, "shot C Settings", "C Settings"},
	        {"HostColourPicker",
	         {quillet, "settings", "C"},
	         "button C Settings|Pick Color\nshot Pick Color",
	         "Pick Color"},
	        {"HuewaveMainWindow", {huewave}, "shot Huewave", "Huewave"},
	        {"HuewaveStartColourPicker",
	         {huewave},
	         "menu Huewave|Edit|Edit start color...\nshot Edit start color",
	         "Edit start color"},
	        {"HuewaveEndColourPicker",
	         {huewave},
	         "menu Huewave|Edit|Edit end color...\nshot Edit end color",
	         "Edit end color"},
	        {"HuewaveAboutAlert",
	         {huewave},
	         "menu Huewave|File|About...\nshot AboutBox",
	         "AboutBox"},
	        {"TrimletAboutPanel", editor,
	         settings + "button Settings|Trimlet module\nshot Settings", "Settings"},
	        {"HuewaveAboutPanel", editor, settings + "button Settings|Huewave\nshot Settings",
	         "Settings"},
	        {"EditorLanguagePanel", editor, settings + "button Settings|Language C\nshot Settings",
	         "Settings"},
	        {"EditorWindow", editor, "shot sample.c", "sample.c"},
	        {"EditorFileMenu", editor, "open sample.c|File\nshot sample.c", "sample.c"},
	        {"EditorEditMenu", editor, "open sample.c|Edit\nshot sample.c", "sample.c"},
	        {"EditorViewMenu", editor, "open sample.c|View\nshot sample.c", "sample.c"},
	        {"EditorToolsMenu", editor, "open sample.c|Tools\nshot sample.c", "sample.c"},
	};
}

} // namespace

TEST_P(WindowTable, ShowsOnTheScreenAsTheHeadlessDisplayRendersIt)
{
	const Row& row = GetParam();
	std::string base = fRoot + "/" + row.name;
	Shot headless, screen;
	{
		ChildProcess program;
		headless = RunSteps(row, base + "-headless", true, &program);
	}
	ASSERT_EQ(headless.status, "done\n") << row.name << ": headless";
	PixelImage expected;
	ASSERT_EQ(ReadPng((base + "-headless.png").c_str(), &expected), B_OK) << row.name;

	ChildProcess program;
	screen = RunSteps(row, base + "-screen", false, &program);
	ASSERT_EQ(screen.status, "done\n") << row.name << ": on the screen";
	std::string window = FindWindow(row.title, program.Pid());
	ASSERT_FALSE(window.empty()) << row.name << ": X shows no window";

	// The content lies where the program asked, at the size it asked, and shows the
	// same pixels: a few may differ where a caret blinks.
	int32 left = -1, top = -1;
	PixelImage shown;
	int32 differences = -1;
	bigtime_t deadline = system_time() + TIMEOUT;
	do {
		std::string dump;
		if (Geometry(window, &left, &top) == B_OK &&
		    fSession.Run({"xwd", "-silent", "-id", window}, &dump) == B_OK &&
		    ReadXwd(dump, &shown) == B_OK) {
			differences = CountDifferences(shown, expected, 8);
			if (left == headless.left && top == headless.top && differences == 0)
				break;
		}
		snooze(50000);
	} while (system_time() < deadline);
	// The kit's own idea of the window agrees: no manager moved or resized it.
	EXPECT_EQ(screen.left, headless.left) << row.name << ": the kit's left edge";
	EXPECT_EQ(screen.top, headless.top) << row.name << ": the kit's top edge";
	EXPECT_EQ(screen.width, headless.width) << row.name << ": the kit's width";
	EXPECT_EQ(screen.height, headless.height) << row.name << ": the kit's height";
	EXPECT_EQ(shown.Width(), expected.Width()) << row.name;
	EXPECT_EQ(shown.Height(), expected.Height()) << row.name;
	EXPECT_EQ(left, headless.left) << row.name << ": the content's left edge";
	EXPECT_EQ(top, headless.top) << row.name << ": the content's top edge";
	bool same = differences >= 0 && differences <= expected.Width() * expected.Height() / 500;
	EXPECT_TRUE(same) << row.name << ": " << differences << " pixels differ";
	if (!same || shown.Width() != expected.Width() || shown.Height() != expected.Height()) {
		std::string saved = testing::TempDir() + "window-table-" + row.name;
		shown.WritePng((saved + "-screen.png").c_str());
		expected.WritePng((saved + "-headless.png").c_str());
		printf("%s: pictures saved as %s-screen.png and %s-headless.png\n", row.name, saved.c_str(),
		       saved.c_str());
	}
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowTable, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });
