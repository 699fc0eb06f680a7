// Trimlet loaded from copies of its image in folder layouts of the test's own, with the real
// tidy and with small programs that misbehave.
#include "AppTestSupport.h"
#include "TidyReference.h"
#include "ToolAddon.h"

#include <addon/AddOnMessages.h>
#include <addon/ToolEntryPoint.h>
#include <app/Message.h>
#include <app/MessageQueue.h>
#include <interface/Box.h>
#include <interface/StringView.h>
#include <interface/TextView.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <storage/Entry.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// One Trimlet made by instantiate_tool of a loaded copy of the image.
class LoadedTool
{
public:
	// A failed load or a missing entry point is recorded as a test failure, not thrown, and leaves
	// the tool null. A test that would go on to call through the tool checks Get() first.
	LoadedTool(const std::string& imagePath, BWindow* window, const char* toolPath)
	{
		// RTLD_NOW resolves every function at load, so an unresolved one fails here and not in the
		// middle of a clean-up. RTLD_LOCAL keeps the image's symbols out of the lookups of images
		// loaded later.
		fHandle = dlopen(imagePath.c_str(), RTLD_NOW | RTLD_LOCAL);
		EXPECT_NE(fHandle, nullptr) << dlerror();
		if (fHandle == nullptr)
			return;
		fInstantiate =
		        reinterpret_cast<instantiate_tool_func>(dlsym(fHandle, INSTANTIATE_TOOL_SYMBOL));
		EXPECT_NE(fInstantiate, nullptr) << "the image exports no " << INSTANTIATE_TOOL_SYMBOL;
		if (fInstantiate != nullptr)
			fTool.reset(fInstantiate(window, toolPath));
	}
	~LoadedTool()
	{
		// The tool's virtual destructor is code inside the image, so the tool has to go before
		// dlclose can unmap it. Leaving this to the member's own destructor would run it after the
		// handle is closed.
		fTool.reset();
		if (fHandle != nullptr)
			dlclose(fHandle);
	}

	ToolAddOn* operator->() const { return fTool.get(); }
	ToolAddOn* Get() const { return fTool.get(); }
	// Another tool of the same image, which the caller deletes before this object goes.
	ToolAddOn* Instantiate(BWindow* window, const char* toolPath) const
	{
		return fInstantiate != nullptr ? fInstantiate(window, toolPath) : nullptr;
	}

private:
	void* fHandle = nullptr;
	instantiate_tool_func fInstantiate = nullptr;
	std::unique_ptr<ToolAddOn> fTool;
};

// The host's side: a window that is never shown, so that what the tool posts stays in its
// queue, and a text view in it. The window is locked while the tool runs, as it would be on
// its own thread.
class HostWindow
{
public:
	explicit HostWindow(const std::string& text = "")
	{
		// The window owns the text view once it is added, so neither pointer is held by a smart
		// pointer and the view needs no delete of its own.
		fWindow = new BWindow(BRect(0, 0, 399, 299), "Host", B_DOCUMENT_WINDOW, 0);
		fWindow->Lock();
		BRect bounds = fWindow->Bounds();
		fTextView = new BTextView(bounds, "text", bounds, B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		fWindow->AddChild(fTextView);
		fTextView->SetText(text.data(), int32(text.size()));
		fWindow->Unlock();
	}
	~HostWindow()
	{
		// Quit must be called with the window locked. It deletes the window with its views, so
		// there is nothing left to unlock afterwards.
		fWindow->Lock();
		fWindow->Quit();
	}

	BWindow* Window() const { return fWindow; }
	BTextView* TextView() const { return fTextView; }

	// Callers read the text and the queue as soon as this returns, so they rely on the clean-up
	// being finished when MenuClicked returns. Without giveTextView the tool is never told of a
	// view.
	void Run(ToolAddOn* tool, bool giveTextView = true)
	{
		fWindow->Lock();
		if (giveTextView)
			tool->TextViewChanged(fTextView, BEntry());
		tool->MenuClicked();
		fWindow->Unlock();
	}

	std::string Text() const
	{
		fWindow->Lock();
		// The length is passed along so that a null byte in the text would not cut the comparison
		// short.
		std::string text(fTextView->Text(), size_t(fTextView->TextLength()));
		fWindow->Unlock();
		return text;
	}

	// The number of text-replaced notifications waiting, each checked to carry no fields.
	int32 CountNotifications() const
	{
		BMessageQueue* queue = fWindow->MessageQueue();
		queue->Lock();
		int32 count = 0;
		// FindMessage takes the position among messages of this code, so the count so far is the
		// next index: with two waiting, 0 and 1 are found, 2 gives null, and the count is 2.
		// Nothing is removed, so counting again gives the same number.
		while (BMessage* message = queue->FindMessage(uint32(TOOL_TEXT_REPLACED), count)) {
			EXPECT_EQ(message->CountNames(B_ANY_TYPE), 0);
			count++;
		}
		queue->Unlock();
		return count;
	}

private:
	BWindow* fWindow;
	BTextView* fTextView;
};

// Each test gets a new scratch folder and sets the environment up afresh, since the variables
// belong to the process and outlive a test. The usual order is Install, InstallProgram, a
// HostWindow, then a LoadedTool, so that the tool is deleted before the window it was given.
class TrimletTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// A fatal failure in SetUp keeps the test body from running, so the bodies can count on
		// the folder and the image bytes being there.
		ASSERT_FALSE(fFolder.Path().empty());
		ASSERT_TRUE(ReadFileText(TRIMLET_IMAGE, fImage)) << TRIMLET_IMAGE;
		// The private temporary folder goes where the test can see it.
		std::string runtime = fFolder.MakeFolder("runtime");
		// chmod sets the exact mode whatever the umask is; a runtime folder is expected to be open
		// to its owner alone.
		ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
		setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
		// A limit from the caller's shell or from an earlier test would change how long a program
		// may run. The table of misbehaving programs ends with 0.3 still set.
		unsetenv("TRIMLET_TIMEOUT_SECONDS");
		// Only the path is worked out here. The folder is not made, so a test can first plant
		// something else in its place.
		fPrivate = runtime + "/quillet";
	}

	// Anything a clean-up left in the private folder; nothing, once it has returned.
	bool PrivateFolderIsEmpty() const
	{
		// A folder that was never made counts as empty, so this also holds for runs that end
		// before they need it.
		DIR* folder = opendir(fPrivate.c_str());
		if (folder == nullptr)
			return true;
		bool empty = true;
		while (dirent* entry = readdir(folder))
			empty = empty && entry->d_name[0] == '.';
		closedir(folder);
		return empty;
	}

	// Runs the tool with the console caught: answers what it printed.
	std::string RunCaught(HostWindow& host, ToolAddOn* tool)
	{
		// The capture takes over the process's standard output itself, so it catches what the
		// loaded image prints as well as what a started program prints. Standard error is not
		// caught.
		testing::internal::CaptureStdout();
		host.Run(tool);
		return testing::internal::GetCapturedStdout();
	}

	// Lays out root/Tools/Trimlet, a copy of the image, and answers the add-on's path.
	std::string Install(const std::string& root)
	{
		// The image is written anew under each root, and the returned path serves both to load it
		// and to tell the tool where its add-on file lies.
		std::string tools = fFolder.MakeFolder(root + "/Tools");
		std::string path = tools + "/Trimlet";
		EXPECT_TRUE(WriteFileText(path, fImage, 0755));
		return path;
	}

	// Puts a program at root/Support/tidy: a link to the real tidy, or a shell script.
	void InstallProgram(const std::string& root, const std::string& script = "",
	                    const std::string& folder = "Support")
	{
		// By default the program lands beside Tools and not in it: for root "host",
		// host/Tools/Trimlet goes with host/Support/tidy. A failed ASSERT here returns from this
		// helper only; the test itself goes on.
		std::string program = fFolder.MakeFolder(root + "/" + folder) + "/tidy";
		// An empty script means the real tidy, so a test that wants no program at all must not
		// call this.
		if (script.empty())
			ASSERT_EQ(symlink(TIDY.c_str(), program.c_str()), 0);
		else
			ASSERT_TRUE(WriteFileText(program, "#!/bin/sh\n" + script + "\n", 0755));
	}

	ScratchFolder fFolder;
	std::string fImage;
	std::string fPrivate;
};

TEST_F(TrimletTest, RealPageIsReplacedByWhatTidyMakesOfIt)
{
	std::string page;
	if (!ReadFileText(std::string(HTML_TEST_PAGES) + "/faq.html", page))
		GTEST_SKIP() << "no test pages in " << HTML_TEST_PAGES;
	std::string expected = TidiedCopy(fFolder, page);
	// If tidy had nothing to change, a tool that did nothing would pass the text comparison below.
	ASSERT_NE(expected, page) << "the page should need cleaning";

	std::string toolPath = Install("host");
	InstallProgram("host");
	HostWindow host(page);
	LoadedTool tool(toolPath, host.Window(), toolPath.c_str());
	ASSERT_NE(tool.Get(), nullptr);

	host.Run(tool.Get());
	// Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole pages; the sizes are
	// shown instead.
	EXPECT_TRUE(host.Text() == expected)
	        << "came " << host.Text().size() << " bytes, expected " << expected.size();
	EXPECT_EQ(host.CountNotifications(), 1);
	EXPECT_TRUE(PrivateFolderIsEmpty()) << "the clean-up's folder was left behind";
}

TEST_F(TrimletTest, WholeTextIsCleanedWhateverIsSelected)
{
	std::string toolPath = Install("host");
	InstallProgram("host", "printf ' done' >> \"$3\"");
	HostWindow host("<p>one</p><p>two</p>");
	LoadedTool tool(toolPath, host.Window(), toolPath.c_str());
	host.Window()->Lock();
	// Offsets 3 to 6 cover the word "one". Had only the selection gone to the program, the rest of
	// the markup would not stand in front of " done" in its file.
	host.TextView()->Select(3, 6);
	host.Window()->Unlock();

	host.Run(tool.Get());
	EXPECT_EQ(host.Text(), "<p>one</p><p>two</p> done");
	EXPECT_EQ(host.CountNotifications(), 1);
}

TEST_F(TrimletTest, ProgramIsFoundAndRunWhateverTheFolderNamesHold)
{
	// Spaces, quotes, a variable, a command in backquotes and a backslash would each be changed or
	// acted on if the path ever passed through a shell.
	const std::string root = "a b \"quoted\" $HOME `id` \\ 'single'";
	std::string toolPath = Install(root);
	std::string record = fFolder / "arguments";
	// The script prints the argument count and then one argument a line. The record lies outside
	// the awkward root, so the single quotes around its path in the script are not broken by those
	// in the root's name.
	InstallProgram(root, "printf '%s\\n' \"$#\" \"$@\" > '" + record + "'");
	HostWindow host("<p>");
	LoadedTool tool(toolPath, host.Window(), toolPath.c_str());

	host.Run(tool.Get());
	std::string arguments;
	ASSERT_TRUE(ReadFileText(record, arguments)) << "the program did not run";
	// The file lies in a folder of the clean-up's own inside the private folder.
	std::string prefix = "3\n-q\n-m\n" + fPrivate + "/trimlet-";
	// rfind with position 0 matches at the very start only, so this is a test for a prefix.
	EXPECT_EQ(arguments.rfind(prefix, 0), 0u) << arguments;
	// The six characters skipped are the ones mkdtemp puts in place of XXXXXX. The min keeps
	// substr from throwing when the output is shorter than expected.
	EXPECT_EQ(arguments.substr(std::min(arguments.size(), prefix.size() + 6)), "/Quillet.tmp\n")
	        << arguments;
	// The script never touches the text file, so an unchanged result still counts as a replacement
	// and is announced.
	EXPECT_EQ(host.CountNotifications(), 1);
}

TEST_F(TrimletTest, RealTidyRunsFromAFolderWithAwkwardNames)
{
	// The slashes make three nested folders, the last two with names a shell would expand.
	const std::string root = "spaced out/\"$PATH\"/`uname`";
	std::string toolPath = Install(root);
	InstallProgram(root);
	std::string text = "<title>t</title><p>unclosed";
	std::string expected = TidiedCopy(fFolder, text);
	HostWindow host(text);
	LoadedTool tool(toolPath, host.Window(), toolPath.c_str());

	host.Run(tool.Get());
	EXPECT_EQ(host.Text(), expected);
	EXPECT_EQ(host.CountNotifications(), 1);
}

TEST_F(TrimletTest, ABadTimeLimitIsSaidAtTheFirstCleanUpOnlyAndTheDefaultIsUsed)
{
	std::string toolPath = Install("host");
	std::string record = fFolder / "runs";
	InstallProgram("host", "printf 'done' > \"$3\"; printf 'ran ' >> '" + record + "'");
	// The number parser reads 30 and stops at the "s". The whole value is then refused and not
	// taken as 30, so the message names the default of 60.
	setenv("TRIMLET_TIMEOUT_SECONDS", "30s", 1);
	HostWindow host("<p>text");
	LoadedTool tool(toolPath, host.Window(), toolPath.c_str());

	// Not an error line: the host would take the run for a failure.
	std::string first = RunCaught(host, tool.Get());
	EXPECT_EQ(first, "WARNING: Trimlet: TRIMLET_TIMEOUT_SECONDS='30s' has characters after the "
	                 "number; the time limit is 60 seconds\n");
	EXPECT_EQ(host.Text(), "done");
	std::string second = RunCaught(host, tool.Get());
	EXPECT_EQ(second, "");
	std::string runs;
	ASSERT_TRUE(ReadFileText(record, runs));
	// The text is "done" after either run, so only this record shows that the second, silent
	// clean-up really ran the program.
	EXPECT_EQ(runs, "ran ran ");
	unsetenv("TRIMLET_TIMEOUT_SECONDS");
}

TEST_F(TrimletTest, ProgramBesideTheAddOnFileIsNotUsed)
{
	std::string toolPath = Install("host");
	std::string record = fFolder / "ran";
	// Support/ inside Tools/, the add-on's own folder: the wrong place.
	InstallProgram("host", "printf 'wrong' > \"$3\"; : > '" + record + "'", "Tools/Support");
	HostWindow host("<p>text");
	LoadedTool tool(toolPath, host.Window(), toolPath.c_str());

	std::string console = RunCaught(host, tool.Get());
	EXPECT_FALSE(PathExists(record)) << "the program beside the add-on file ran";
	// No program where it belongs: the text stays, and the console says why.
	EXPECT_EQ(host.Text(), "<p>text");
	EXPECT_EQ(host.CountNotifications(), 0);
	// The whole line is compared, which also fixes where the program is looked for: in Support
	// beside the folder that holds the add-on.
	EXPECT_EQ(console, "ERROR: Trimlet: the clean-up program '" + fFolder.Path() +
	                           "/host/Support/tidy' is missing; the text was left as it was\n");
}

TEST_F(TrimletTest, LeftoverTemporaryFileIsLeftAlone)
{
	std::string toolPath = Install("host");
	InstallProgram("host");
	std::string text = "<p>short";
	std::string expected = TidiedCopy(fFolder, text);
	ASSERT_EQ(mkdir(fPrivate.c_str(), 0700), 0);
	std::string leftover = fPrivate + "/Quillet.tmp";
	// The leftover is far longer than the eight characters of the text. If the tool wrote over it
	// without cutting it, the old tail would turn up in the result.
	std::string contents = std::string(50000, 'x') + "</body></html>";
	ASSERT_TRUE(WriteFileText(leftover, contents));

	HostWindow host(text);
	LoadedTool tool(toolPath, host.Window(), toolPath.c_str());
	host.Run(tool.Get());
	EXPECT_EQ(host.Text(), expected);
	std::string after;
	ASSERT_TRUE(ReadFileText(leftover, after));
	EXPECT_TRUE(after == contents) << "the leftover file was used";
}

TEST_F(TrimletTest, WhatTheProgramDoesDecidesTheTextAndTheNotification)
{
	// What counts is how the program ended, not its exit status: tidy also ends with 1 for mere
	// warnings, so a rewrite followed by exit 1 is taken. After a signal or the time limit the
	// file may be half written, and the old text stays.
	struct Case
	{
		const char* name;
		std::string script; // empty: no program installed
		const char* text;   // what the view holds afterwards
		int32 notifications;
		const char* timeout; // TRIMLET_TIMEOUT_SECONDS, or null
		const char* console; // in the one console line; null: the run prints nothing
	} cases[] = {
	        {"empties the file", ": > \"$3\"", "", 1, nullptr, nullptr},
	        {"kills itself after truncating the file", ": > \"$3\"; kill -KILL $$", "<p>before", 0,
	         nullptr, "crashed (signal 9, Killed)"},
	        {"crashes", "printf 'x' > \"$3\"; kill -SEGV $$", "<p>before", 0, nullptr,
	         "crashed (signal 11, Segmentation fault)"},
	        {"is missing", "", "<p>before", 0, nullptr, "/Support/tidy' is missing"},
	        {"fails after rewriting the file", "printf 'after' > \"$3\"; exit 1", "after", 1,
	         nullptr, nullptr},
	        {"hangs", "exec sleep 600", "<p>before", 0, "0.3",
	         "ran past the time limit of 0.3 seconds and was ended"},
	};
	for (const Case& row : cases) {
		// The row is a reference into the array, so subtracting the array's start gives its index:
		// "host-0" for the first row. A copy of the row would break this. Separate roots keep one
		// row's program out of the next, which the row without a program depends on.
		std::string root = std::string("host-") + std::to_string(&row - cases);
		std::string toolPath = Install(root);
		if (!row.script.empty())
			InstallProgram(root, row.script);
		// Both branches are needed: a row without a limit must not inherit one from the row
		// before.
		if (row.timeout != nullptr)
			setenv("TRIMLET_TIMEOUT_SECONDS", row.timeout, 1);
		else
			unsetenv("TRIMLET_TIMEOUT_SECONDS");

		HostWindow host("<p>before");
		LoadedTool tool(toolPath, host.Window(), toolPath.c_str());
		std::string console = RunCaught(host, tool.Get());
		EXPECT_EQ(host.Text(), row.text) << row.name;
		EXPECT_EQ(host.CountNotifications(), row.notifications) << row.name;
		EXPECT_TRUE(PrivateFolderIsEmpty()) << row.name << ": the clean-up's folder is left";
		if (row.console == nullptr) {
			EXPECT_EQ(console, "") << row.name;
			continue;
		}
		EXPECT_EQ(console.rfind("ERROR: Trimlet: ", 0), 0u) << row.name << ": " << console;
		EXPECT_NE(console.find(row.console), std::string::npos) << row.name << ": " << console;
		// The first newline being the last character means exactly one line. For an empty console
		// both sides would be npos, and it is the prefix check above that catches that.
		EXPECT_EQ(console.find('\n'), console.size() - 1) << row.name << ": not one line";
	}
}

TEST_F(TrimletTest, NothingHappensWithoutATextView)
{
	std::string toolPath = Install("host");
	std::string record = fFolder / "ran";
	InstallProgram("host", ": > '" + record + "'; : > \"$3\"");

	HostWindow host("<p>text");
	LoadedTool tool(toolPath, host.Window(), toolPath.c_str());
	// MenuClicked is called without any TextViewChanged before it, as when the menu item is chosen
	// with no document open.
	host.Run(tool.Get(), false);
	EXPECT_EQ(host.CountNotifications(), 0);
	EXPECT_FALSE(PathExists(record)) << "the program ran";
}

TEST_F(TrimletTest, UnsoundPrivateFolderIsPassedByNotWrittenThrough)
{
	std::string toolPath = Install("host");
	InstallProgram("host", "printf ' cleaned' >> \"$3\"");
	// The fallback is made in the shared temporary folder: one of the test's own.
	std::string shared = fFolder.MakeFolder("shared");
	// The value is copied before setenv, which may invalidate what getenv returned. Later the
	// pointer is only compared with null, to tell an unset variable from an empty one.
	const char* savedTemporary = getenv("TMPDIR");
	std::string saved = savedTemporary != nullptr ? savedTemporary : "";
	setenv("TMPDIR", shared.c_str(), 1);

	struct Case
	{
		const char* name;
		// Puts one unsound form of the private folder at place. The lambdas capture nothing, so
		// they convert to plain function pointers.
		void (*plant)(const std::string& place, const std::string& elsewhere);
	} cases[] = {
	        {"a link to a folder elsewhere",
	         [](const std::string& place, const std::string& elsewhere) {
		         ASSERT_EQ(symlink(elsewhere.c_str(), place.c_str()), 0);
	         }},
	        {"a folder open to others",
	         [](const std::string& place, const std::string&) {
		         ASSERT_EQ(mkdir(place.c_str(), 0700), 0);
		         // mkdir's mode is cut by the umask: with 022, asking for 0777 would give 0755,
		         // which others cannot write to. chmod sets the full mode.
		         ASSERT_EQ(chmod(place.c_str(), 0777), 0);
	         }},
	};
	for (const Case& row : cases) {
		std::string elsewhere =
		        fFolder.MakeFolder(std::string("elsewhere-") + std::to_string(&row - cases));
		row.plant(fPrivate, elsewhere);
		HostWindow host("<p>text");
		LoadedTool tool(toolPath, host.Window(), toolPath.c_str());
		std::string console = RunCaught(host, tool.Get());
		EXPECT_EQ(host.Text(), "<p>text cleaned") << row.name << ": " << console;
		EXPECT_EQ(host.CountNotifications(), 1) << row.name;

		// Nothing was written through the unsound folder; the fallback is private and empty.
		for (const std::string& folder : {elsewhere, fPrivate}) {
			// opendir follows links, so in the first row both paths list the folder the link leads
			// to.
			DIR* listing = opendir(folder.c_str());
			ASSERT_NE(listing, nullptr) << row.name;
			while (dirent* entry = readdir(listing)) {
				EXPECT_EQ(entry->d_name[0], '.')
				        << row.name << ": " << entry->d_name << " was written in " << folder;
			}
			closedir(listing);
		}
		int fallbacks = 0;
		DIR* listing = opendir(shared.c_str());
		ASSERT_NE(listing, nullptr);
		while (dirent* entry = readdir(listing)) {
			if (entry->d_name[0] == '.')
				continue;
			fallbacks++;
			std::string fallback = shared + "/" + entry->d_name;
			EXPECT_EQ(std::string(entry->d_name)
			                  .rfind("quillet-" + std::to_string(geteuid()) + "-", 0),
			          0u)
			        << entry->d_name;
			struct stat info;
			// lstat does not follow a link, so a link standing in for the fallback folder would
			// fail the check that it is a directory.
			ASSERT_EQ(lstat(fallback.c_str(), &info), 0);
			EXPECT_TRUE(S_ISDIR(info.st_mode)) << row.name;
			EXPECT_EQ(info.st_mode & 0777, 0700u) << row.name;
			EXPECT_EQ(info.st_uid, geteuid()) << row.name;
		}
		closedir(listing);
		// The shared folder is not emptied between rows, so a count of 1 after the second row
		// means that no second fallback was left beside the first.
		EXPECT_EQ(fallbacks, 1) << row.name << ": one fallback folder for the process";
		// Only one of these two calls can succeed: unlink removes the link of the first row, rmdir
		// the folder of the second. The place must be free again before the next row plants its
		// own.
		unlink(fPrivate.c_str());
		rmdir(fPrivate.c_str());
	}
	if (savedTemporary != nullptr)
		setenv("TMPDIR", saved.c_str(), 1);
	else
		unsetenv("TMPDIR");
}

TEST_F(TrimletTest, NoTemporaryFolderAnywhereLeavesTheTextAndSaysSo)
{
	std::string toolPath = Install("host");
	std::string record = fFolder / "ran";
	InstallProgram("host", ": > '" + record + "'");
	const char* savedTemporary = getenv("TMPDIR");
	std::string saved = savedTemporary != nullptr ? savedTemporary : "";
	// Neither folder exists, so nothing can be made inside either, which is the error the console
	// line carries. The runtime variable is not put back here, as SetUp sets it for each test.
	setenv("XDG_RUNTIME_DIR", (fFolder / "no-runtime").c_str(), 1);
	setenv("TMPDIR", (fFolder / "no-temporary").c_str(), 1);

	HostWindow host("<p>text");
	LoadedTool tool(toolPath, host.Window(), toolPath.c_str());
	std::string console = RunCaught(host, tool.Get());
	// The variable is restored before the first check, so that no later test is left with a
	// temporary folder that does not exist.
	if (savedTemporary != nullptr)
		setenv("TMPDIR", saved.c_str(), 1);
	else
		unsetenv("TMPDIR");

	EXPECT_EQ(host.Text(), "<p>text");
	EXPECT_EQ(host.CountNotifications(), 0);
	EXPECT_FALSE(PathExists(record)) << "the program ran";
	EXPECT_EQ(console, "ERROR: Trimlet: no private temporary folder: No such file or directory; "
	                   "the text was left as it was\n");
}

TEST_F(TrimletTest, CleanUpsOfOneImageNeverOverlap)
{
	std::string toolPath = Install("host");
	// mkdir either makes the folder or fails, in one step, so two programs running together cannot
	// both get it. The loser creates the overlaps file, and the short sleep makes such a meeting
	// likely.
	std::string busy = fFolder / "busy";
	std::string overlaps = fFolder / "overlaps";
	// A second run that starts while one is inside the program finds the marker folder.
	InstallProgram("host", "mkdir '" + busy + "' 2>/dev/null || : >> '" + overlaps +
	                               "'\nsleep 0.05\nrmdir '" + busy +
	                               "' 2>/dev/null\nprintf ' ok' >> \"$3\"");

	const int RUNS = 4;
	std::vector<std::unique_ptr<HostWindow>> hosts;
	for (int index = 0; index < RUNS; index++)
		hosts.push_back(std::make_unique<HostWindow>("run" + std::to_string(index)));
	LoadedTool first(toolPath, hosts[0]->Window(), toolPath.c_str());
	ASSERT_NE(first.Get(), nullptr);
	// Declared after the first tool, so on any way out these are destroyed while the image is
	// still loaded.
	std::vector<std::unique_ptr<ToolAddOn>> tools;
	for (int index = 1; index < RUNS; index++)
		tools.emplace_back(first.Instantiate(hosts[index]->Window(), toolPath.c_str()));

	std::vector<std::thread> threads;
	for (int index = 0; index < RUNS; index++) {
		ToolAddOn* tool = index == 0 ? first.Get() : tools[index - 1].get();
		// The index and the tool are captured by value because they change with each turn of the
		// loop. The list of hosts can be shared, as it is not altered while the threads run, and
		// each thread locks only its own window.
		threads.emplace_back([&hosts, index, tool] { hosts[index]->Run(tool); });
	}
	for (std::thread& thread : threads)
		thread.join();

	EXPECT_FALSE(PathExists(overlaps)) << "two clean-ups ran the program at once";
	for (int index = 0; index < RUNS; index++) {
		// Each text has its own number, so a result delivered to the wrong window would show.
		EXPECT_EQ(hosts[index]->Text(), "run" + std::to_string(index) + " ok") << index;
		EXPECT_EQ(hosts[index]->CountNotifications(), 1) << index;
	}
	tools.clear();
}

TEST_F(TrimletTest, MenuDataAndDefaultShortcut)
{
	std::string toolPath = Install("host");
	HostWindow host;
	LoadedTool tool(toolPath, host.Window(), toolPath.c_str());
	ASSERT_NE(tool.Get(), nullptr);
	EXPECT_STREQ(tool->GetMenuTitle().String(), "Tidy up code");
	EXPECT_STREQ(tool->GetTitle().String(), "Trimlet module");
	EXPECT_TRUE(tool->Init());
	// The copy was written from the image's bytes alone, so it carries no stored attributes, and
	// both the key and the position come back as defaults.
	EXPECT_EQ(tool->GetShortCutKey(), 'T');
	EXPECT_EQ(tool->GetPosition(), 255u);

	// SetShortCutKey prints its outcome; the capture only keeps that line out of the test's own
	// output.
	testing::internal::CaptureStdout();
	EXPECT_TRUE(tool->SetShortCutKey('y'));
	testing::internal::GetCapturedStdout();
	// Nothing is cached in the tool, so this reads the first byte of the stored string back from
	// the add-on's file.
	EXPECT_EQ(tool->GetShortCutKey(), 'y');
}

TEST_F(TrimletTest, AboutPanelHasSixLinesAndABoxOverTheWholeView)
{
	std::string toolPath = Install("host");
	HostWindow host;
	LoadedTool tool(toolPath, host.Window(), toolPath.c_str());
	ASSERT_NE(tool.Get(), nullptr);

	// The second frame tells bounds from frame: (20, 30, 520, 90) has bounds (0, 0, 500, 60), so
	// the first line must be at (5, 15, 500, 25) with no trace of 20 or 30. It is also lower than
	// the lines need, which must not move or shrink them.
	for (BRect frame : {BRect(0, 0, 299, 199), BRect(20, 30, 520, 90)}) {
		BView* panel = new BView(frame, "settings", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		host.Window()->Lock();
		host.Window()->AddChild(panel);
		BRect bounds = panel->Bounds();
		tool->StartConfig(panel);

		// The checks below fetch children by index, so the order of adding matters too: six lines
		// first, the box last.
		ASSERT_EQ(panel->CountChildren(), 7);
		const float tops[] = {15, 29, 47, 65, 83, 101};
		const float bottoms[] = {25, 43, 61, 79, 97, 115};
		for (int32 index = 0; index < 6; index++) {
			BStringView* line = dynamic_cast<BStringView*>(panel->ChildAt(index));
			ASSERT_NE(line, nullptr) << "child " << index << " is not a string view";
			BRect expected(bounds.left + 5, bounds.top + tops[index], bounds.right,
			               bounds.top + bottoms[index]);
			EXPECT_EQ(line->Frame(), expected)
			        << "line " << index + 1 << ": came (" << line->Frame().left << ", "
			        << line->Frame().top << ", " << line->Frame().right << ", "
			        << line->Frame().bottom << ")";
			EXPECT_STREQ(line->Name(), "StringView");
			EXPECT_EQ(line->ResizingMode(), uint32(B_FOLLOW_LEFT | B_FOLLOW_TOP));
			EXPECT_EQ(line->Flags(), uint32(B_WILL_DRAW));
			EXPECT_GT(strlen(line->Text()), 0u) << "line " << index + 1 << " is empty";
			if (index == 0) {
				EXPECT_STREQ(line->Text(), "Trimlet Addon V1.0");
			}
		}
		BBox* box = dynamic_cast<BBox*>(panel->ChildAt(6));
		ASSERT_NE(box, nullptr) << "the last child is not a box";
		EXPECT_EQ(box->Frame(), bounds);
		// An unnamed view may report its name as null or as an empty string; both are accepted.
		EXPECT_TRUE(box->Name() == nullptr || box->Name()[0] == '\0') << box->Name();
		EXPECT_EQ(box->ResizingMode(), uint32(B_FOLLOW_LEFT | B_FOLLOW_TOP));
		EXPECT_EQ(box->Flags(), uint32(B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP));
		EXPECT_EQ(box->Border(), B_FANCY_BORDER);
		EXPECT_EQ(box->CountChildren(), 0);

		// The views are the panel's: they go with it.
		host.Window()->RemoveChild(panel);
		// RemoveChild hands the panel back to the caller, and deleting it deletes the seven views
		// in it. The tool therefore must not keep or delete them itself.
		delete panel;
		host.Window()->Unlock();
	}
}

} // namespace
