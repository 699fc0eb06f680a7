// The document window driven through real input: colouring at load and while typing, the
// unsaved-changes prompt, saving, and the settings reaching the next document.
#include "AppTestSupport.h"
#include "EditorFixture.h"

#include "ColorPickerWindow.h"
#include "EditorSettingsWindow.h"
#include "LanguageModule.h"
#include "ProgramRun.h"

#include <interface/Button.h>
#include <storage/private/KeptCopy.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const int32 ANSWER_DISCARD_BUTTON = 1;
const char* const C_SOURCE = "int count; // how many\nchar *name = \"x\";\nreturn count;\n";

// Runs a shell command as the unprivileged user 65534; whether it succeeded. Started as a
// new program, since the editor's threads make a forked copy of this process unsafe.
bool
RunAsOtherUser(const std::string& command)
{
	const char* arguments[] = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "sh",
	                           "-c",      command.c_str(), nullptr};
	pid_t child;
	if (posix_spawnp(&child, "setpriv", nullptr, nullptr, const_cast<char**>(arguments), environ) !=
	    0)
		return false;
	int status = 0;
	return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST_F(EditorTest, ColorsTheDocumentAtLoadAsTheWalkSays)
{
	std::string path = WriteDocument("sample.c", C_SOURCE);
	Open(path);

	std::vector<rgb_color> expected = ExpectedColors(C_SOURCE, path.c_str());
	std::vector<rgb_color> got = ByteColors();
	int32 difference = FirstDifference(got, expected);
	EXPECT_EQ(difference, -1) << "byte " << difference << ": got " << ColorText(got[difference])
	                          << ", the walk gives " << ColorText(expected[difference]);

	// What the window shows: each word's inkiest pixel is its colour, on the background.
	Locked([&] { fWindow->TextView()->Select(int32(strlen(C_SOURCE)), int32(strlen(C_SOURCE))); });
	Idle();
	struct Word
	{
		int32 start;
		int32 end;
		rgb_color color;
	};
	const Word words[] = {
	        {0, 3, KEYWORD_COLOR},
	        {4, 9, {0, 0, 0, 255}},
	        {11, 22, COMMENT_COLOR},
	        {36, 39, STRING_COLOR},
	};
	for (const Word& word : words) {
		SCOPED_TRACE(std::string(C_SOURCE + word.start, word.end - word.start));
		BRect area;
		PixelImage image = PixelsOf(word.start, word.end, &area);
		rgb_color ink = InkColor(image, area, BACKGROUND_COLOR);
		EXPECT_TRUE(NearRgb(ink, word.color))
		        << "shown in " << ColorText(ink) << ", not " << ColorText(word.color);
		EXPECT_GT(image.CountColor(BACKGROUND_COLOR, area), 0) << "not on the module's background";
	}

	Locked([&] { EXPECT_STREQ(fWindow->Title(), "sample.c"); });
}

TEST_F(EditorTest, ColorsWhatIsTypedAsTheWordItMakes)
{
	struct Case
	{
		const char* typed;
		// The word's first byte after the typed text is in, and the colour it must have.
		int32 wordStart;
		rgb_color color;
	};
	const Case cases[] = {
	        {"int", 0, KEYWORD_COLOR},
	        {"intx", 0, {0, 0, 0, 255}},
	        {"x // note", 2, COMMENT_COLOR},
	        {"s = \"str\";", 4, STRING_COLOR},
	};
	std::string path = WriteDocument("typed.c", "");
	Open(path);
	for (const Case& row : cases) {
		SCOPED_TRACE(row.typed);
		// Each row replaces the whole text, as a user would: select all, then type.
		TestDriver::PressKey('a', B_COMMAND_KEY);
		Idle();
		TestDriver::TypeText(row.typed);
		Idle();
		EXPECT_EQ(Text(), row.typed);
		std::vector<rgb_color> colors = ByteColors();
		ASSERT_GT(colors.size(), size_t(row.wordStart));
		EXPECT_TRUE(SameRgb(colors[row.wordStart], row.color))
		        << "got " << ColorText(colors[row.wordStart]) << ", expected "
		        << ColorText(row.color);
	}
	EXPECT_TRUE(Locked([&] { return fWindow->IsModified(); }));

	// Undo takes the typing back.
	for (int step = 0; step < 20 && !Text().empty(); step++) {
		ASSERT_EQ(TestDriver::ChooseMenuItem(fWindow, {"Edit", "Undo"}), B_OK);
		Idle();
	}
	EXPECT_EQ(Text(), "");
}

TEST_F(EditorTest, AsksAboutUnsavedChangesOnClose)
{
	struct Case
	{
		const char* answer;
		int32 button;
		bool closes;
		bool saves;
	};
	const Case cases[] = {
	        {"Cancel", 0, false, false},
	        {"Discard", 1, true, false},
	        {"Save", 2, true, true},
	};
	// Each row in a window of its own; the Cancel row's stays open until the end.
	DocumentWindow* kept = nullptr;
	for (const Case& row : cases) {
		SCOPED_TRACE(row.answer);
		std::string path = WriteDocument(std::string("closing-") + row.answer + ".c", "old");
		Open(path);
		TestDriver::PressKey(B_END);
		TestDriver::TypeText("new");
		Idle();

		TestDriver::PressCloseBox(fWindow);
		AlertRecord record;
		ASSERT_EQ(TestDriver::AnswerNextAlert(row.button, &record), B_OK);
		EXPECT_EQ(record.title, "Unsaved changes");
		EXPECT_EQ(record.buttons, (std::vector<std::string>{"Cancel", "Discard", "Save"}));
		EXPECT_NE(record.text.find(path.substr(path.rfind('/') + 1)), std::string::npos)
		        << record.text;
		if (row.closes) {
			EXPECT_TRUE(WindowGone(fWindow)) << "the window did not close";
			fWindow = nullptr;
		} else {
			Idle();
			EXPECT_TRUE(Locked([&] { return fWindow->IsModified(); }));
			kept = fWindow;
		}
		EXPECT_EQ(ReadFile(path), row.saves ? "oldnew" : "old");
	}
	// The editor ends with its last window.
	ASSERT_NE(kept, nullptr);
	EXPECT_EQ(TestDriver::FindWindow("*closing-Cancel.c"), kept) << "no title mark for its changes";
	TestDriver::PressCloseBox(kept);
	ASSERT_EQ(TestDriver::AnswerNextAlert(ANSWER_DISCARD_BUTTON), B_OK);
	EXPECT_TRUE(WaitForQuit()) << "the editor did not end after its last window";
	fWindow = nullptr;
}

TEST_F(EditorTest, SavesInPlaceKeepingTheFileMode)
{
	std::string path = WriteDocument("kept.c", "int a;");
	ASSERT_EQ(chmod(path.c_str(), 0640), 0);
	struct stat before;
	ASSERT_EQ(stat(path.c_str(), &before), 0);
	Open(path);
	TestDriver::PressKey(B_END);
	TestDriver::TypeText("x");
	TestDriver::PressKey('s', B_COMMAND_KEY);
	Idle();

	EXPECT_EQ(ReadFile(path), "int a;x");
	struct stat after;
	ASSERT_EQ(stat(path.c_str(), &after), 0);
	EXPECT_EQ(after.st_mode & 07777, 0640u);
	// A new file took the old one's place.
	EXPECT_NE(after.st_ino, before.st_ino);
	EXPECT_FALSE(Locked([&] { return fWindow->IsModified(); }));
}

TEST_F(EditorTest, AsksBeforeSavingOverWhatAnotherProgramWroteMeanwhile)
{
	const int32 ANSWER_SAVE_BUTTON = 2;
	struct Case
	{
		const char* name;
		// Closed with its changes (and Save answered) rather than saved with Ctrl+S.
		bool closing;
		int32 button;
		bool saves;
	};
	const Case cases[] = {
	        {"SaveThenCancel", false, 0, false},
	        {"SaveThenSave", false, 1, true},
	        {"CloseThenCancel", true, 0, false},
	        {"CloseThenSave", true, 1, true},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		std::string path = WriteDocument(std::string("changed-") + row.name + ".c", "int a;");
		Open(path);
		TestDriver::PressKey(B_END);
		TestDriver::TypeText(" ours");
		Idle();
		// Another program writes the same file in place, as a shell's >> does.
		ProgramResult other = RunProgram("sh", {"-c", "printf ' theirs' >> \"$0\"", path});
		ASSERT_EQ(other.exitStatus, 0) << Describe(other);

		if (row.closing) {
			TestDriver::PressCloseBox(fWindow);
			ASSERT_EQ(TestDriver::AnswerNextAlert(ANSWER_SAVE_BUTTON), B_OK);
		} else {
			TestDriver::PressKey('s', B_COMMAND_KEY);
		}
		AlertRecord record;
		ASSERT_EQ(TestDriver::AnswerNextAlert(row.button, &record), B_OK);
		EXPECT_EQ(record.title, "File changed");
		EXPECT_EQ(record.buttons, (std::vector<std::string>{"Cancel", "Save"}));
		EXPECT_NE(record.text.find(path.substr(path.rfind('/') + 1)), std::string::npos)
		        << record.text;
		if (row.closing && row.saves) {
			EXPECT_TRUE(WindowGone(fWindow)) << "the window did not close after its save";
			fWindow = nullptr;
		} else {
			Idle();
			EXPECT_EQ(Locked([&] { return fWindow->IsModified(); }), !row.saves);
		}
		EXPECT_EQ(ReadFile(path), row.saves ? "int a; ours" : "int a; theirs");
	}
}

TEST_F(EditorTest, AFailedSaveLeavesTheFileAndSaysSo)
{
	std::string original(64, 'o');
	std::string path = WriteDocument("full.c", original);
	Open(path);
	TestDriver::PressKey(B_END);
	TestDriver::TypeText("more text than the limit lets through");
	Idle();

	// Writes past 16 bytes fail, as on a full disk.
	struct rlimit limit;
	ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
	struct rlimit small = limit;
	small.rlim_cur = 16;
	signal(SIGXFSZ, SIG_IGN);
	ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
	ASSERT_EQ(TestDriver::ChooseMenuItem(fWindow, {"File", "Save"}), B_OK);
	AlertRecord record;
	status_t answered = TestDriver::AnswerNextAlert(0, &record);
	setrlimit(RLIMIT_FSIZE, &limit);
	ASSERT_EQ(answered, B_OK);

	EXPECT_EQ(record.title, "Save failed");
	EXPECT_NE(record.text.find("full.c"), std::string::npos) << record.text;
	EXPECT_EQ(ReadFile(path), original);
	// Nothing of the attempt is left beside the document.
	size_t entries = 0;
	for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(fRoot))
		entries++;
	EXPECT_EQ(entries, 4u) << "quillet, settings, run and the document";
	EXPECT_TRUE(Locked([&] { return fWindow->IsModified(); }));
}

// What a save killed while writing a hard-linked file in place leaves: the file torn and the
// copy of its old contents beside it, under the name the saver gives it, with no writer
// holding the file. (The kill itself is made for real in the kit's saver tests.)
TEST_F(EditorTest, SaysWhereTheContentsBeforeAKilledSaveAreKept)
{
	const std::string whole = "int whole; // the text before the save\n";
	const std::string torn = "int wh";
	std::string path = WriteDocument("torn.c", whole);
	ASSERT_EQ(link(path.c_str(), (fRoot + "/second-name.c").c_str()), 0);
	struct stat file;
	ASSERT_EQ(stat(path.c_str(), &file), 0);
	WriteFileText(fRoot + "/" + BPrivate::KeptCopy::Prefix("torn.c", file) + "0badc0de0001", whole);
	WriteFileText(path, torn);

	Open(path);
	AlertRecord record;
	ASSERT_EQ(TestDriver::AnswerNextAlert(0, &record), B_OK);
	EXPECT_EQ(record.title, "File recovered");
	EXPECT_NE(record.text.find("torn.c may be incomplete"), std::string::npos) << record.text;
	EXPECT_NE(record.text.find(path + ".recovered"), std::string::npos) << record.text;
	EXPECT_EQ(ReadFile(path + ".recovered"), whole);
	// The window shows the file as it is; nothing is put back over it unasked.
	EXPECT_EQ(Locked([&] { return std::string(fWindow->TextView()->Text()); }), torn);
	EXPECT_EQ(ReadFile(path), torn);

	// Saving again neither tells it again nor touches the kept contents.
	TestDriver::PressKey(B_END);
	TestDriver::TypeText("ole;");
	TestDriver::PressKey('s', B_COMMAND_KEY);
	Idle();
	EXPECT_EQ(ReadFile(path), "int whole;");
	EXPECT_EQ(ReadFile(path + ".recovered"), whole);
	EXPECT_NE(TestDriver::AnswerNextAlert(0, &record, 200000), B_OK) << record.title;
}

// Root edits a page in a folder of another user, who swaps the page while the editor has it
// open; saving must refuse and leave both files alone.
class EditorSwapTest : public EditorTest
{
protected:
	void SaveAfterSwap(const std::string& swap, const char* cause)
	{
		if (getuid() != 0)
			GTEST_SKIP() << "needs root to act as a second user";
		std::string secret = WriteDocument("secret", "root's own");
		ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
		ASSERT_EQ(chmod(fRoot.c_str(), 0755), 0);
		std::string folder = fRoot + "/user";
		ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
		std::string path = folder + "/doc.html";
		std::ofstream(path) << "<p>old";
		ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
		ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
		Open(path);
		TestDriver::PressKey(B_END);
		TestDriver::TypeText(" attacker's text");
		Idle();
		std::string command = swap;
		for (size_t at; (at = command.find("SECRET")) != std::string::npos;)
			command.replace(at, 6, "'" + secret + "'");
		ASSERT_TRUE(RunAsOtherUser("cd '" + folder + "' && " + command));
		std::string swapped = ReadFile(path);

		ASSERT_EQ(TestDriver::ChooseMenuItem(fWindow, {"File", "Save"}), B_OK);
		AlertRecord record;
		ASSERT_EQ(TestDriver::AnswerNextAlert(0, &record), B_OK);
		EXPECT_EQ(record.title, "Save failed");
		EXPECT_NE(record.text.find("doc.html"), std::string::npos) << record.text;
		EXPECT_NE(record.text.find(cause), std::string::npos) << record.text;
		EXPECT_EQ(ReadFile(secret), "root's own");
		EXPECT_EQ(ReadFile(path), swapped);
		EXPECT_TRUE(Locked([&] { return fWindow->IsModified(); }));
	}
};

TEST_F(EditorSwapTest, RefusesToSaveThroughALinkSwappedInForThePage)
{
	SaveAfterSwap("ln -s SECRET doc.tmp && mv -T doc.tmp doc.html", "has become a link");
}

TEST_F(EditorSwapTest, RefusesToSaveOverAnotherFileSwappedInForThePage)
{
	SaveAfterSwap("echo theirs > doc.tmp && mv -T doc.tmp doc.html", "names another file");
}

TEST_F(EditorTest, OpensANewDocumentForAFileThatDoesNotExist)
{
	std::string path = fRoot + "/new.c";
	Open(path);
	EXPECT_EQ(Text(), "");
	TestDriver::TypeText("int");
	TestDriver::PressKey('s', B_COMMAND_KEY);
	Idle();
	EXPECT_EQ(ReadFile(path), "int");
	struct stat info;
	ASSERT_EQ(stat(path.c_str(), &info), 0);
	mode_t mask = umask(0);
	umask(mask);
	EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
}

TEST_F(EditorTest, AModuleSettingReachesTheNextDocumentOpened)
{
	std::string first = WriteDocument("first.c", "int a;\n");
	std::string second = WriteDocument("second.c", "int b;\n");
	Open(first);

	EditorSettingsWindow* settings = OpenSettings();
	ASSERT_NE(settings, nullptr);
	ChooseEntry(settings, "Language C");
	ASSERT_EQ(CountPanelViews(settings), 1) << "the module's panel is not in the settings area";
	settings->Lock();
	BView* area = settings->SettingsArea();
	float width = area->Bounds().Width();
	settings->Unlock();

	// The panel's "Pick Color" asks the application, which opens the host's colour picker.
	TestDriver::Click(TestDriver::ScreenPoint(area, BPoint(width - 60, 30)));
	BWindow* picker = nullptr;
	EXPECT_EQ(TestDriver::WaitForWindow(ColorPickerWindow::TITLE, &picker), B_OK)
	        << "no colour picker after Pick Color";

	// The panel's swatches trade colours by drag and drop: "Comment Color" onto "Color 1".
	TestDriver::Drag(TestDriver::ScreenPoint(area, BPoint(60, 172)),
	                 TestDriver::ScreenPoint(area, BPoint(60, 202)));
	ASSERT_EQ(TestDriver::WaitIdle(settings), B_OK);
	TestDriver::PressCloseBox(settings);
	ASSERT_TRUE(WindowGone(settings));

	// The open document keeps its colorer's colours; the next one gets the new keyword colour.
	EXPECT_TRUE(SameRgb(ByteColors()[0], KEYWORD_COLOR));
	AnswerPathPrompt("Open...", "Open", second, ANSWER_BY_CLICK);
	ASSERT_FALSE(HasFatalFailure());
	fWindow = WaitForDocument(std::filesystem::path(second).filename().c_str());
	ASSERT_NE(fWindow, nullptr) << "no window for the second document";
	EXPECT_EQ(Text(), "int b;\n");
	std::vector<rgb_color> colors = ByteColors();
	EXPECT_TRUE(SameRgb(colors[0], COMMENT_COLOR)) << ColorText(colors[0]);
}

TEST_F(EditorTest, SaveAsWritesTheNewFileAndTheWindowFollowsIt)
{
	std::string path = WriteDocument("before.c", "int a;");
	std::string copy = fRoot + "/after.c";
	Open(path);
	TestDriver::PressKey(B_END);
	TestDriver::TypeText("b");
	AnswerPathPrompt("Save As...", "Save As", copy);
	ASSERT_FALSE(HasFatalFailure());
	Idle();

	EXPECT_EQ(ReadFile(copy), "int a;b");
	EXPECT_EQ(ReadFile(path), "int a;");
	Locked([&] {
		EXPECT_EQ(fWindow->Path(), copy);
		EXPECT_STREQ(fWindow->Title(), "after.c");
		EXPECT_FALSE(fWindow->IsModified());
	});
}

TEST_F(EditorTest, ChoosingAnotherEntryEndsThePanelShownBefore)
{
	std::string path = WriteDocument("panels.c", "int a;");
	Open(path);
	EditorSettingsWindow* settings = OpenSettings();
	ASSERT_NE(settings, nullptr);
	std::string colors = fRoot + "/settings/Quillet/WordFileHTML_prefs";
	std::filesystem::remove(colors);

	struct Case
	{
		const char* label;
		// The views the chosen add-on put into the settings area.
		int32 children;
	};
	const Case cases[] = {
	        {"Language HTML", 1},
#ifdef TRIMLET_IMAGE
	        {"Trimlet module", 7},
#endif
#ifdef HUEWAVE_IMAGE
	        {"Huewave", 3},
#endif
	        {"Language C", 1},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.label);
		ChooseEntry(settings, row.label);
		ASSERT_FALSE(HasFatalFailure());
		EXPECT_EQ(CountPanelViews(settings), row.children);
	}
	// The HTML panel saved its colours when the next choice deleted it.
	EXPECT_TRUE(std::filesystem::exists(colors));
}

// A document without an extension gets the language its first line stands for, as on the
// command line; one whose first line says nothing gets none.
TEST_F(EditorTest, ChoosesTheLanguageByTheFirstLineWhenTheNameHasNoExtension)
{
	const struct
	{
		const char* name;
		const char* content;
		const char* language;
	} rows[] = {
	        {"index", "<!DOCTYPE html>\n<html>\n", "HTML"},
	        {"notes", "int a;\n", nullptr},
	};
	for (const auto& row : rows) {
		Open(WriteDocument(row.name, row.content));
		ASSERT_FALSE(HasFatalFailure()) << row.name;
		LanguageModule* module = Locked([&] { return fWindow->Module(); });
		if (row.language == nullptr) {
			EXPECT_EQ(module, nullptr) << row.name;
			continue;
		}
		ASSERT_NE(module, nullptr) << row.name;
		EXPECT_EQ(module->Name(), row.language) << row.name;
		// "html" after the delimiter "<" takes the keyword colour.
		std::vector<rgb_color> colors = ByteColors();
		EXPECT_TRUE(SameRgb(colors[std::string(row.content).find("html>")], KEYWORD_COLOR))
		        << row.name << ": " << ColorText(colors[std::string(row.content).find("html>")]);
	}
}
