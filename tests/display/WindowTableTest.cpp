// Every window of the add-ons and the host, shown on a private X server with a window manager
// and compared with what the headless display renders of the same window.
#include "AppTestSupport.h"
#include "ChildProcess.h"
#include "ScreenImages.h"
#include "XSession.h"

#include <kernel/OS.h>
#include <storage/private/KeptCopy.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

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
	// Variables set for the program beyond the test's own ("NAME=value", ROOT as above).
	std::vector<std::string> environment = {};
	// Lays out what the program must find in the test's folder, before each run.
	// Lays out what the program must find in the test's folder, before each run; whether it
	// could.
	std::function<bool(const std::string& root)> prepare = nullptr;
};

void
PrintTo(const Row& row, std::ostream* stream)
{
	*stream << row.name;
}

// What the snapshot wrote: its status, and the frame of the window it shot.
struct Shot
{
	std::string status;
	int32 left = 0, top = 0, width = 0, height = 0;
};

// Programs of the add-ons and the host on a server of the test's own, with the headless
// display's screen size.
class ProgramsOnScreen : public testing::Test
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
		// No folder can be made below a file.
		std::ofstream(fRoot + "/a-file") << "not a folder\n";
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
		environment.push_back("WINDOW_SNAPSHOT_STEPS=" + Resolved(row.steps));
		environment.push_back("WINDOW_SNAPSHOT_OUTPUT=" + output);
		environment.push_back("XDG_CONFIG_HOME=" + fRoot + "/settings");
		environment.push_back("XDG_RUNTIME_DIR=" + fRoot + "/run");
		for (const std::string& variable : row.environment) {
			std::string name = variable.substr(0, variable.find('=') + 1);
			std::erase_if(environment, [&](const std::string& other) {
				return other.compare(0, name.size(), name) == 0;
			});
			environment.push_back(Resolved(variable));
		}
		return environment;
	}

	// The text with each "ROOT/" at its start, or after "NAME=" or a step's "|", standing for
	// the test's folder.
	std::string Resolved(const std::string& text) const
	{
		std::string resolved;
		size_t done = 0;
		for (size_t start = text.find("ROOT/"); start != std::string::npos;
		     start = text.find("ROOT/", start + 5)) {
			if (start > 0 && text[start - 1] != '=' && text[start - 1] != '|')
				continue;
			resolved += text.substr(done, start - done) + fRoot;
			done = start + 4;
		}
		return resolved + text.substr(done);
	}

	// Runs the row's program until its steps are through; what they wrote.
	Shot RunSteps(const Row& row, const std::string& output, bool headless, ChildProcess* program)
	{
		Shot shot;
		if (row.prepare && !row.prepare(fRoot)) {
			shot.status = "not prepared";
			return shot;
		}
		std::vector<std::string> arguments = row.program;
		for (std::string& argument : arguments)
			argument = Resolved(argument);
		if (program->Start(arguments, Environment(row, output, headless), false, -1, true) !=
		    B_OK) {
			shot.status = "did not start";
			return shot;
		}
		bigtime_t deadline = system_time() + TIMEOUT;
		while (!std::filesystem::exists(output + ".status") && system_time() < deadline)
			snooze(50000);
		shot.status = ReadFileText(output + ".status");
		std::istringstream(ReadFileText(output + ".frame")) >> shot.left >> shot.top >>
		        shot.width >> shot.height;
		return shot;
	}

	// The X window of the program with the title, once X shows it; an empty title is an
	// alert's, among the program's other windows.
	std::string FindWindow(const std::string& title, pid_t pid)
	{
		std::vector<std::string> search = {"xdotool", "search", "--onlyvisible"};
		if (title.empty())
			search.insert(search.end(), {"--all", "--pid", std::to_string(pid), "--name", "^$"});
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

	// Waits until the window shows a picture that passes the test; the last one seen.
	bool Eventually(const std::string& window, const std::function<bool(const PixelImage&)>& test,
	                PixelImage* image)
	{
		bigtime_t deadline = system_time() + TIMEOUT;
		do {
			std::string dump;
			if (fSession.Run({"xwd", "-silent", "-id", window}, &dump) == B_OK &&
			    ReadXwd(dump, image) == B_OK && test(*image))
				return true;
			snooze(50000);
		} while (system_time() < deadline);
		return false;
	}
	void Xdo(const std::vector<std::string>& arguments)
	{
		std::vector<std::string> command = {"xdotool"};
		command.insert(command.end(), arguments.begin(), arguments.end());
		EXPECT_EQ(fSession.Run(command), B_OK) << arguments.front();
	}
	std::string Output(const std::vector<std::string>& command)
	{
		std::string output;
		fSession.Run(command, &output);
		return output;
	}
	// Clicks the manager's only title-bar button, at the right end of the bar above the
	// window.
	void PressCloseButton(const std::string& window)
	{
		int32 left = 0, top = 0;
		ASSERT_EQ(Geometry(window, &left, &top), B_OK);
		std::string info = Output({"xwininfo", "-id", window});
		int32 width = atoi(info.c_str() + info.find("Width:") + 6);
		Xdo({"mousemove", std::to_string(left + width - 10), std::to_string(top - 10), "click",
		     "1"});
	}
	bool IsViewable(const std::string& window)
	{
		return Output({"xwininfo", "-id", window}).find("IsViewable") != std::string::npos;
	}
	bool WaitUntil(const std::function<bool()>& condition)
	{
		bigtime_t deadline = system_time() + TIMEOUT;
		while (!condition()) {
			if (system_time() >= deadline)
				return false;
			snooze(50000);
		}
		return true;
	}
	// Starts a program on the screen with no steps of its own.
	status_t StartOnScreen(const std::vector<std::string>& arguments, ChildProcess* program)
	{
		Row row = {"", arguments, "", ""};
		std::vector<std::string> resolved = arguments;
		for (std::string& argument : resolved)
			argument = Resolved(argument);
		return program->Start(resolved, Environment(row, fRoot + "/unused", false), false, -1,
		                      true);
	}

	std::string fRoot;
	XSession fSession;
};

class WindowTable : public ProgramsOnScreen, public testing::WithParamInterface<Row>
{
};

const char* const CHANGED_DOCUMENT = "int ours;\n";
const char* const CHANGED_ON_DISK = " theirs";

bool
WriteChangedDocument(const std::string& root)
{
	return WriteFileText(root + "/changed.c", CHANGED_DOCUMENT);
}

// The editor has the document open when another program appends to it; then the user saves.
Row
ChangedFileRow()
{
	return {"EditorFileChangedAlert",
	        {std::string(QUILLET_FOLDER) + "/quillet", "edit", "ROOT/changed.c"},
	        std::string("append changed.c|ROOT/changed.c|") + CHANGED_ON_DISK +
	                "\nmenu changed.c|File|Save\nshot File changed",
	        "File changed",
	        {},
	        WriteChangedDocument};
}

const char* const WHOLE_DOCUMENT = "int whole; // the text before the save\n";
const char* const TORN_DOCUMENT = "int wh";

// What a save killed while writing the hard-linked document in place leaves: the document
// torn, the copy of its old contents under the name the kit's saver gives it, private to the
// writer, and no writer holding the file (its lock went with its process).
bool
PlantKilledSave(const std::string& root)
{
	std::string folder = root + "/recovery";
	std::error_code error;
	std::filesystem::remove_all(folder, error);
	if (!std::filesystem::create_directory(folder, error))
		return false;
	std::string path = folder + "/torn.c";
	struct stat file;
	return WriteFileText(path, WHOLE_DOCUMENT) &&
	       link(path.c_str(), (folder + "/second-name.c").c_str()) == 0 &&
	       stat(path.c_str(), &file) == 0 &&
	       WriteFileText(folder + "/" + BPrivate::KeptCopy::Prefix("torn.c", file) + "0badc0de0001",
	                     WHOLE_DOCUMENT, 0600) &&
	       WriteFileText(path, TORN_DOCUMENT);
}

Row
RecoveredFileRow()
{
	return {"EditorFileRecoveredAlert",
	        {std::string(QUILLET_FOLDER) + "/quillet", "edit", "ROOT/recovery/torn.c"},
	        "shot File recovered",
	        "File recovered",
	        {},
	        PlantKilledSave};
}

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
	        // No private temporary folder can be made: the usual one and the fallback lie
	        // below a file.
	        {"HuewavePreviewNotWritableAlert",
	         {huewave},
	         "menu Huewave|File|Preview in browser...\nshot ",
	         "",
	         {"XDG_RUNTIME_DIR=ROOT/a-file/run", "TMPDIR=ROOT/a-file/tmp"}},
	        // The desktop's opener cannot be started: the launch error names the help page.
	        {"HuewaveLaunchErrorAlert",
	         {huewave},
	         "menu Huewave|File|Help...\nshot ",
	         "",
	         {"KIT_OPEN=ROOT/no-such-opener"}},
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
	        ChangedFileRow(),
	        RecoveredFileRow(),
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

TEST_F(ProgramsOnScreen, EscapeAndTheCloseButtonAnswerLexitintsAlert)
{
	struct Case
	{
		const char* name;
		bool escape;
	};
	const Case cases[] = {{"Escape", true}, {"the close button", false}};
	for (const Case& row : cases) {
		ChildProcess program;
		ASSERT_EQ(StartOnScreen({std::string(QUILLET_FOLDER) + "/Languages/Lexitint-Lang-C"},
		                        &program),
		          B_OK);
		std::string alert = FindWindow("", program.Pid());
		ASSERT_FALSE(alert.empty()) << row.name << ": no alert";
		if (row.escape) {
			Xdo({"windowactivate", "--sync", alert});
			Xdo({"key", "Escape"});
		} else {
			PressCloseButton(alert);
		}
		int exitStatus = -1;
		EXPECT_EQ(program.Wait(TIMEOUT, &exitStatus), B_OK) << row.name << ": still open";
		EXPECT_EQ(exitStatus, 0) << row.name;
	}
}

// As the kit's alert tests say: Escape presses the button that has it as its shortcut or a
// single button, Enter the last one, and the close button means Escape's button, else the
// last.
TEST_F(ProgramsOnScreen, TheEditorsFileAlertsAnswerEnterEscapeAndTheCloseButton)
{
	enum Answer { ESCAPE, ENTER, CLOSE_BUTTON };
	struct Case
	{
		const char* name;
		Row row;
		Answer answer;
		// The document afterwards, as its path below the test's folder and its contents.
		const char* document;
		std::string contents;
		// Save answered Cancel, so the next save asks again.
		bool asksAgain;
		// What the recovery file beside the document holds, if there is one.
		const char* recovered = nullptr;
	};
	const std::string theirs = std::string(CHANGED_DOCUMENT) + CHANGED_ON_DISK;
	const Case cases[] = {
	        {"ChangedEscapeCancels", ChangedFileRow(), ESCAPE, "changed.c", theirs, true},
	        {"ChangedEnterSaves", ChangedFileRow(), ENTER, "changed.c", CHANGED_DOCUMENT, false},
	        {"ChangedCloseButtonCancels", ChangedFileRow(), CLOSE_BUTTON, "changed.c", theirs,
	         true},
	        {"RecoveredEscapeAnswers", RecoveredFileRow(), ESCAPE, "recovery/torn.c", TORN_DOCUMENT,
	         false, WHOLE_DOCUMENT},
	        {"RecoveredEnterAnswers", RecoveredFileRow(), ENTER, "recovery/torn.c", TORN_DOCUMENT,
	         false, WHOLE_DOCUMENT},
	        {"RecoveredCloseButtonAnswers", RecoveredFileRow(), CLOSE_BUTTON, "recovery/torn.c",
	         TORN_DOCUMENT, false, WHOLE_DOCUMENT},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		ChildProcess editor;
		Shot shot = RunSteps(row.row, fRoot + "/" + row.name, false, &editor);
		ASSERT_EQ(shot.status, "done\n");
		std::string alert = FindWindow(row.row.title, editor.Pid());
		ASSERT_FALSE(alert.empty()) << "no alert";
		if (row.answer == CLOSE_BUTTON) {
			PressCloseButton(alert);
		} else {
			Xdo({"windowactivate", "--sync", alert});
			Xdo({"key", row.answer == ESCAPE ? "Escape" : "Return"});
		}
		EXPECT_TRUE(WaitUntil([&] { return !IsViewable(alert); })) << "the alert is still open";
		std::string path = fRoot + "/" + row.document;
		EXPECT_TRUE(WaitUntil([&] { return ReadFileText(path) == row.contents; }))
		        << ReadFileText(path);
		std::string leaf = path.substr(path.rfind('/') + 1);
		std::string window = FindWindow(leaf, editor.Pid());
		EXPECT_FALSE(window.empty()) << "the editor's window went";
		if (row.recovered != nullptr) {
			EXPECT_EQ(ReadFileText(path + ".recovered"), row.recovered);
		}
		if (row.asksAgain && !window.empty()) {
			Xdo({"windowactivate", "--sync", window});
			Xdo({"key", "ctrl+s"});
			EXPECT_FALSE(FindWindow(row.row.title, editor.Pid()).empty()) << "not asked again";
		}
	}
}

// The recovery alert shows while the document's window is still being made, so that window
// appears after it: the alert must stay in front, even when the user clicks the document.
TEST_F(ProgramsOnScreen, AnAlertShownBeforeItsDocumentStaysInFrontOfIt)
{
	Row row = RecoveredFileRow();
	{
		ChildProcess program;
		ASSERT_EQ(RunSteps(row, fRoot + "/front-headless", true, &program).status, "done\n");
	}
	PixelImage expected;
	ASSERT_EQ(ReadPng((fRoot + "/front-headless.png").c_str(), &expected), B_OK);

	ChildProcess editor;
	ASSERT_EQ(RunSteps(row, fRoot + "/front-screen", false, &editor).status, "done\n");
	std::string alert = FindWindow(row.title, editor.Pid());
	std::string document = FindWindow("torn.c", editor.Pid());
	ASSERT_FALSE(alert.empty());
	ASSERT_FALSE(document.empty());
	int32 differences = -1;
	auto shownWhole = [&](const PixelImage& image) {
		differences = CountDifferences(image, expected, 8);
		return differences == 0;
	};
	PixelImage shown;
	EXPECT_TRUE(Eventually(alert, shownWhole, &shown)) << differences << " pixels differ";
	// Below the alert, which is centred on the screen, in the document's text.
	int32 left = 0, top = 0;
	ASSERT_EQ(Geometry(document, &left, &top), B_OK);
	Xdo({"mousemove", std::to_string(left + 100), std::to_string(top + 420), "click", "1"});
	EXPECT_TRUE(Eventually(alert, shownWhole, &shown))
	        << "after a click on the document: " << differences << " pixels differ";
}

TEST_F(ProgramsOnScreen, TheWheelScrollsTheEditorsText)
{
	std::ofstream lines(fRoot + "/long.c");
	for (int32 line = 0; line < 300; line++)
		lines << "int line" << line << ";\n";
	lines.close();
	ChildProcess editor;
	ASSERT_EQ(StartOnScreen({std::string(QUILLET_FOLDER) + "/quillet", "edit", "ROOT/long.c"},
	                        &editor),
	          B_OK);
	std::string window = FindWindow("long.c", editor.Pid());
	ASSERT_FALSE(window.empty());
	Xdo({"windowactivate", "--sync", window});
	Xdo({"mousemove", "--window", window, "200", "150"});
	PixelImage top;
	ASSERT_TRUE(Eventually(
	        window, [](const PixelImage& image) { return !image.IsEmpty(); }, &top));
	// Down three notches: the text moves; up as many: it is back where it was.
	snooze(200000);
	ASSERT_TRUE(Eventually(
	        window, [](const PixelImage&) { return true; }, &top));
	Xdo({"click", "--repeat", "3", "5"});
	PixelImage scrolled;
	EXPECT_TRUE(Eventually(
	        window,
	        [&top](const PixelImage& image) { return CountDifferences(image, top, 8) > 500; },
	        &scrolled))
	        << "the wheel did not scroll the text";
	Xdo({"click", "--repeat", "3", "4"});
	PixelImage back;
	EXPECT_TRUE(Eventually(
	        window,
	        [&top](const PixelImage& image) { return CountDifferences(image, top, 8) < 100; },
	        &back))
	        << "the wheel did not scroll the text back";
}

TEST_F(ProgramsOnScreen, AMinimizedHuewaveComesBackByItsMenuItem)
{
	ChildProcess editor;
	ASSERT_EQ(StartOnScreen({std::string(QUILLET_FOLDER) + "/quillet", "edit", "ROOT/sample.c"},
	                        &editor),
	          B_OK);
	std::string window = FindWindow("sample.c", editor.Pid());
	ASSERT_FALSE(window.empty());
	Xdo({"windowactivate", "--sync", window});
	// Huewave's F is the editor's Find, so its item takes Shift as well.
	Xdo({"key", "ctrl+shift+f"});
	std::string huewave = FindWindow("Huewave", editor.Pid());
	ASSERT_FALSE(huewave.empty()) << "Huewave never showed";
	Xdo({"windowminimize", "--sync", huewave});
	ASSERT_TRUE(WaitUntil([&] { return !IsViewable(huewave); })) << "still shown";

	Xdo({"windowactivate", "--sync", window});
	Xdo({"key", "ctrl+shift+f"});
	EXPECT_TRUE(WaitUntil([&] { return IsViewable(huewave); })) << "still minimized";
	EXPECT_TRUE(WaitUntil([&] {
		return Output({"xdotool", "getactivewindow"}) == huewave + "\n";
	})) << "Huewave does not have the focus";
}

TEST_F(ProgramsOnScreen, AccentsAndIdeographsTypedIntoHuewaveLookAsTheHeadlessOnes)
{
	const std::string huewave = std::string(QUILLET_FOLDER) + "/Tools/Huewave";
	const std::string text = "a\xc3\xa9\xe6\xbc\xa2";
	Row headlessRow = {"typed", {huewave}, "type Huewave|" + text + "\nshot Huewave", "Huewave"};
	Shot headless;
	{
		ChildProcess program;
		headless = RunSteps(headlessRow, fRoot + "/typed-headless", true, &program);
	}
	ASSERT_EQ(headless.status, "done\n");
	PixelImage expected;
	ASSERT_EQ(ReadPng((fRoot + "/typed-headless.png").c_str(), &expected), B_OK);

	ChildProcess program;
	ASSERT_EQ(StartOnScreen({huewave}, &program), B_OK);
	std::string window = FindWindow("Huewave", program.Pid());
	ASSERT_FALSE(window.empty());
	Xdo({"windowactivate", "--sync", window});
	// One character a command: the tool types each outside the keymap by a key of its own.
	Xdo({"type", "--delay", "50", "a"});
	Xdo({"type", "--delay", "50", "\xc3\xa9"});
	Xdo({"type", "--delay", "50", "\xe6\xbc\xa2"});
	PixelImage shown;
	int32 differences = -1;
	bool same = Eventually(
	        window,
	        [&](const PixelImage& image) {
		        differences = CountDifferences(image, expected, 8);
		        return differences <= expected.Width() * expected.Height() / 500;
	        },
	        &shown);
	EXPECT_TRUE(same) << differences << " pixels differ";
	if (!same) {
		std::string saved = testing::TempDir() + "typed-into-huewave";
		shown.WritePng((saved + "-screen.png").c_str());
		expected.WritePng((saved + "-headless.png").c_str());
		printf("pictures saved as %s-screen.png and %s-headless.png\n", saved.c_str(),
		       saved.c_str());
	}
}

TEST_F(ProgramsOnScreen, ASwatchDroppedOnTheEditorsTextInsertsItsColour)
{
	std::string original;
	for (int32 line = 0; line < 40; line++)
		original += "x\n";
	std::ofstream(fRoot + "/drop.c") << original;
	// The settings and the language's panel are opened through the test driver; the drag is
	// the user's, through X.
	Row row = {"drop",
	           {std::string(QUILLET_FOLDER) + "/quillet", "edit", "ROOT/drop.c"},
	           "menu drop.c|File|Settings...\nbutton Settings|Language C\nshot Settings",
	           "Settings"};
	ChildProcess editor;
	Shot shot = RunSteps(row, fRoot + "/drop-screen", false, &editor);
	ASSERT_EQ(shot.status, "done\n");
	std::string settings = FindWindow("Settings", editor.Pid());
	std::string window = FindWindow("drop.c", editor.Pid());
	ASSERT_FALSE(settings.empty());
	ASSERT_FALSE(window.empty());
	int32 settingsLeft = 0, settingsTop = 0, left = 0, top = 0;
	ASSERT_EQ(Geometry(settings, &settingsLeft, &settingsTop), B_OK);
	ASSERT_EQ(Geometry(window, &left, &top), B_OK);

	// The first swatch of the panel, right of the list of modules, and a point of the text
	// below the settings window, right of the end of its line.
	int32 fromX = settingsLeft + 171 + 20, fromY = settingsTop + 82;
	int32 toX = left + 300, toY = top + 400;
	Xdo({"mousemove", std::to_string(fromX), std::to_string(fromY), "mousedown", "1"});
	for (int32 step = 1; step <= 10; step++) {
		Xdo({"mousemove", std::to_string(fromX + (toX - fromX) * step / 10),
		     std::to_string(fromY + (toY - fromY) * step / 10)});
	}
	Xdo({"mouseup", "1"});
	Xdo({"windowactivate", "--sync", window});
	Xdo({"key", "ctrl+s"});
	std::string saved;
	bool inserted = WaitUntil([&] {
		saved = ReadFileText(fRoot + "/drop.c");
		return saved != original;
	});
	ASSERT_TRUE(inserted) << "nothing was dropped";
	// One line took the colour as #RRGGBB at its end; the rest is as it was.
	size_t hash = saved.find('#');
	ASSERT_NE(hash, std::string::npos) << saved;
	std::string colour = saved.substr(hash, 7);
	EXPECT_EQ(colour.find_first_not_of("#0123456789ABCDEF"), std::string::npos) << colour;
	EXPECT_EQ(saved.substr(hash + 7, 1), "\n") << saved;
	EXPECT_EQ(saved.substr(0, hash) + saved.substr(hash + 7), original);
}
