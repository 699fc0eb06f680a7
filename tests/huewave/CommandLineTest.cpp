// The Huewave image run as a program: as a command, the fragment or page on standard output
// and clear errors with exit status 2; without arguments, the application.
#include "HuewaveFixture.h"
#include "PreviewPage.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>

namespace {

// The step over five bytes is 255 / 4 = 63, rounded down: red runs 255, 192, 129, 66, 3 and blue
// 0, 63, 126, 189, 252.
std::string
HelloFragment()
{
	return Tag("ff0000", 'H') + Tag("c0003f", 'e') + Tag("81007e", 'l') + Tag("4200bd", 'l') +
	       Tag("0300fc", 'o');
}

TEST(CommandLine, WritesExactlyTheFragmentOrThePage)
{
	struct Case
	{
		const char* name;
		std::vector<std::string> arguments;
		std::string input;
		std::string output;
	};
	const std::string hiYou = Tag("ff0000", 'H') + Tag("c0003f", 'i') + "\n" + Tag("81007e", 'y') +
	                          Tag("4200bd", 'o') + Tag("0300fc", 'u');
	// The colours match hiYou byte for byte, because a space takes no gradient step whether it is
	// kept or wrapped.
	const std::string hiYouKept = Tag("ff0000", 'H') + Tag("c0003f", 'i') + " " +
	                              Tag("81007e", 'y') + Tag("4200bd", 'o') + Tag("0300fc", 'u');
	// Two rows are worth tracing. Input from "-" keeps its final line end, which counts as a
	// visible byte and gets its own tag, while the leading space becomes a line break. After "--"
	// the word --no-wrap is text: nine bytes, steps of 255 / 8 = 31, ending at 0700f8.
	const Case cases[] = {
	        {"defaults are red to blue", {"--html", "Hello"}, "", HelloFragment()},
	        {"spaces wrap by default", {"--html", "Hi you"}, "", hiYou},
	        {"--no-wrap keeps spaces", {"--html", "--no-wrap", "Hi you"}, "", hiYouKept},
	        {"options after the text", {"Hi you", "--no-wrap", "--html"}, "", hiYouKept},
	        {"colours in either case",
	         {"--html", "--start", "00FF00", "--end=0000ff", "AB"},
	         "",
	         Tag("00ff00", 'A') + Tag("0000ff", 'B')},
	        {"nothing visible writes nothing", {"--html", "   "}, "", ""},
	        {"standard input as it stands",
	         {"--html", "-"},
	         " A\n",
	         "\n" + Tag("ff0000", 'A') + Tag("0000ff", '\n')},
	        {"-- ends the options",
	         {"--html", "--", "--no-wrap"},
	         "",
	         Tag("ff0000", '-') + Tag("e0001f", '-') + Tag("c1003e", 'n') + Tag("a2005d", 'o') +
	                 Tag("83007c", '-') + Tag("64009b", 'w') + Tag("4500ba", 'r') +
	                 Tag("2600d9", 'a') + Tag("0700f8", 'p')},
	        {"--page wraps the fragment",
	         {"--page", "Hello"},
	         "",
	         PreviewPage(HelloFragment().data(), HelloFragment().size())},
	        {"--page of an empty text", {"--page", "--html", ""}, "", PreviewPage("", 0)},
	};
	for (const Case& row : cases) {
		ProgramResult result = RunProgram(HUEWAVE_IMAGE, row.arguments, WithInput(row.input));
		EXPECT_EQ(result.exitStatus, 0) << row.name << ": " << result.errorOutput;
		EXPECT_EQ(result.output, row.output) << row.name;
		EXPECT_EQ(result.errorOutput, "") << row.name;
	}
}

TEST(CommandLine, RefusesBadUsageWithOneLineAndStatusTwo)
{
	struct Case
	{
		std::vector<std::string> arguments;
		std::string error;
	};
	// The colour rows differ in what is wrong: too few digits, six characters that are not all
	// hexadecimal, and a leading # that is not accepted. The last row has a text but neither
	// --html nor --page, which is an error and does not open the window.
	const Case cases[] = {
	        {{"--html", "--start", "ff00", "x"},
	         "Huewave: bad colour 'ff00' for --start: give six hexadecimal digits RRGGBB\n"},
	        {{"--html", "--end=gg0000", "x"},
	         "Huewave: bad colour 'gg0000' for --end: give six hexadecimal digits RRGGBB\n"},
	        {{"--html", "--start", "#ff0000", "x"},
	         "Huewave: bad colour '#ff0000' for --start: give six hexadecimal digits RRGGBB\n"},
	        {{"--html", "x", "--end"}, "Huewave: --end needs a colour RRGGBB\n"},
	        {{"--html", "--colour", "x"}, "Huewave: unknown option '--colour' (see --help)\n"},
	        {{"--html=yes", "x"}, "Huewave: --html takes no value\n"},
	        {{"--html"}, "Huewave: which text? Give TEXT, or - for standard input\n"},
	        {{"--html", "one", "two"}, "Huewave: unexpected argument 'two': give one TEXT\n"},
	        {{"Hello"},
	         "Huewave: give --html or --page to write HTML, or no argument to open the window\n"},
	};
	for (const Case& row : cases) {
		ProgramResult result = RunProgram(HUEWAVE_IMAGE, row.arguments);
		std::string shown;
		for (const std::string& argument : row.arguments)
			shown += argument + " ";
		EXPECT_EQ(result.exitStatus, 2) << shown;
		EXPECT_EQ(result.errorOutput, row.error) << shown;
		EXPECT_EQ(result.output, "") << shown;
	}
}

TEST(CommandLine, HelpNamesEveryOption)
{
	ProgramResult result = RunProgram(HUEWAVE_IMAGE, {"--help"});
	EXPECT_EQ(result.exitStatus, 0);
	EXPECT_EQ(result.errorOutput, "");
	// The lone dash is looked for with its quotes; without them the dashes of the options would
	// satisfy the search.
	for (const char* option : {"--html", "--page", "--start", "--end", "--no-wrap", "\"-\""})
		EXPECT_NE(result.output.find(option), std::string::npos) << option;
}

} // namespace

namespace {

// Linux lists each thread of a process as a numbered folder under task, so the entries not
// starting with a dot are counted. A folder that cannot be opened gives -1, which the wait for
// four threads takes as not there yet.
int32
CountThreads(pid_t process)
{
	std::string path = "/proc/" + std::to_string(process) + "/task";
	DIR* folder = opendir(path.c_str());
	if (folder == nullptr)
		return -1;
	int32 count = 0;
	while (dirent* entry = readdir(folder))
		count += entry->d_name[0] != '.';
	closedir(folder);
	return count;
}

TEST(HuewaveProgram, WithoutArgumentsRunsTheApplicationUntilItIsEnded)
{
	// Headless whatever the session, so that no window reaches a real screen.
	std::vector<std::string> environment = ChangedEnvironment({"KIT_DISPLAY=headless"});
	// posix_spawn takes pointers to writable strings, ended by a null. They point into
	// environment, which must therefore stay unchanged and alive until the call.
	std::vector<char*> envp;
	for (std::string& variable : environment)
		envp.push_back(variable.data());
	envp.push_back(nullptr);
	std::string program = HUEWAVE_IMAGE;
	char* argv[] = {program.data(), nullptr};
	pid_t child;
	ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);

	// The application's thread, the main window's and the two pickers'.
	status_t started = TestDriver::WaitFor([&] { return CountThreads(child) >= 4; });
	// A failed wait is only reported at the end, after the child has been killed and reaped, so
	// that it is not left running.
	int status = 0;
	// WNOHANG makes waitpid return 0 at once while the child still runs.
	EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the application ended by itself";
	kill(child, SIGTERM);
	ASSERT_EQ(waitpid(child, &status, 0), child);
	EXPECT_EQ(started, B_OK) << "the application's windows did not start";
	// The program must die from the signal itself; an exit after catching it would fail here.
	EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
}

} // namespace
