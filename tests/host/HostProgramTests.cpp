// The host program's conventions: help, bad usage, exit statuses and the settings folder.
#include "HostFixture.h"

#include <filesystem>

namespace {

// Starts quillet as a separate process and judges it from outside, by exit status, the two output
// streams and the folders it leaves behind. The tables pair arguments or environments with the
// expected outcome, and one loop runs each row. Run supplies the fixture's settings directory;
// tests that need another environment or working folder call RunQuillet themselves. The last two
// tests also look at which libraries the process loads, and they need the Lexitint image.
struct UsageCase
{
	std::vector<std::string> arguments;
	int exitStatus;
	// Expected in standard output (for help) or in the error output (for bad usage).
	std::string expectedText;
};

class HostProgramTest : public HostFixture
{
};

TEST_F(HostProgramTest, HelpAndBadUsage)
{
	// Status 2 marks bad usage and 0 a request for help or the version. An option is named in the
	// message without its value, so "--count=1" is reported as '--count'. The word after "--at" is
	// taken as its value even when it starts with a dash, so "-1" is refused as a position and not
	// as an option. 99999999999 is refused too, being far above the 32-bit limit of 2147483647.
	const UsageCase cases[] = {
	        {{}, 2, "no subcommand given"},
	        {{"--help"}, 0, "  ranges "},
	        {{"-h"}, 0, "  languages "},
	        {{"--version"}, 0, "quillet " QUILLET_VERSION "\n"},
	        {{"help"}, 0, "  color "},
	        {{"help", "ranges"}, 0, "Usage: quillet ranges"},
	        {{"ranges", "--help"}, 0, "Usage: quillet ranges"},
	        {{"color", "x.c", "-h"}, 0, "Usage: quillet color"},
	        {{"languages", "--help"}, 0, "Usage: quillet languages"},
	        {{"colors", "--help"}, 0, "Usage: quillet colors"},
	        {{"frobnicate"}, 2, "unknown subcommand frobnicate"},
	        {{"languages", "extra"}, 2, "unexpected argument 'extra'"},
	        {{"languages", "--for"}, 2, "--for needs a value"},
	        {{"languages", "--verbose=yes"}, 2, "unknown option '--verbose'"},
	        {{"ranges"}, 2, "no document given"},
	        {{"ranges", "a.c", "b.c"}, 2, "unexpected argument 'b.c'"},
	        {{"ranges", "--at"}, 2, "--at needs a position"},
	        {{"ranges", "--at", "-1", "a.c"}, 2, "'-1' is not a position"},
	        {{"ranges", "--deleted-at=3x", "a.c"}, 2, "'3x' is not a position"},
	        {{"ranges", "--at", "99999999999", "a.c"}, 2, "is not a position"},
	        {{"ranges", "--count=1", "a.c"}, 2, "unknown option '--count'"},
	        {{"ranges", "--language"}, 2, "--language needs a value"},
	        {{"color", "--format", "pdf", "a.c"}, 2, "unknown format 'pdf'"},
	        {{"color", "--format"}, 2, "--format needs ansi or html"},
	        {{"color"}, 2, "no document given"},
	        {{"colors"}, 2, "no module name given"},
	        {{"colors", "--languages"}, 2, "--languages needs a value"},
	};
	for (const UsageCase& row : cases) {
		ProgramResult result = Run(row.arguments);
		// The arguments are joined only for the failure messages, so that a failing row can be
		// told from the others.
		std::string shown;
		for (const std::string& argument : row.arguments)
			shown += " " + argument;
		EXPECT_EQ(result.exitStatus, row.exitStatus) << "quillet" << shown << "\n"
		                                             << Describe(result);
		// The expected status also picks the stream to search: help belongs on standard output,
		// complaints on the error output.
		const std::string& text = row.exitStatus == 0 ? result.output : result.errorOutput;
		EXPECT_NE(text.find(row.expectedText), std::string::npos)
		        << "quillet" << shown << ": expected '" << row.expectedText << "'\n"
		        << Describe(result);
		// Bad usage must leave standard output empty, so that a program reading it never takes a
		// complaint for results.
		if (row.exitStatus != 0) {
			EXPECT_EQ(result.output, "") << "quillet" << shown;
		}
	}
}

TEST_F(HostProgramTest, CreatesItsSettingsFolderAtStart)
{
	// The first row has both variables set and expects XDG_CONFIG_HOME to win. The second gives
	// that name no value and expects the folder under .config in HOME.
	struct SettingsCase
	{
		std::vector<std::string> environment;
		std::string expectedFolder;
	};
	const SettingsCase cases[] = {
	        {{"XDG_CONFIG_HOME=" + fRoot + "/xdg", "HOME=" + fRoot + "/home"},
	         fRoot + "/xdg/Quillet"},
	        {{"XDG_CONFIG_HOME", "HOME=" + fRoot + "/home"}, fRoot + "/home/.config/Quillet"},
	};
	for (const SettingsCase& row : cases) {
		// Run would put its own XDG_CONFIG_HOME in the environment, so the row's is passed
		// directly. SetUp makes neither "xdg" nor "home", so quillet has to create the parent
		// folders as well, even when it is only asked for help.
		ProgramResult result = RunQuillet({"--help"}, row.environment);
		EXPECT_EQ(result.exitStatus, 0) << Describe(result);
		EXPECT_TRUE(std::filesystem::is_directory(row.expectedFolder)) << row.expectedFolder;
	}
}

TEST_F(HostProgramTest, WithoutSettingsDirectoryOtherWorkGoesOn)
{
	// With neither variable given a value there is no place for the folder. That must cost a
	// message on the error output and not the exit status.
	ProgramResult result = RunQuillet({"--help"}, {"XDG_CONFIG_HOME", "HOME"});
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	EXPECT_NE(result.errorOutput.find("cannot create the settings folder"), std::string::npos)
	        << Describe(result);
}

// The commands that print and store leave the display and font libraries unloaded: the
// loader's own record of every library it opens says which came in.
TEST_F(HostProgramTest, CommandLinesLoadNoDisplayOrFontLibrary)
{
	if (!HaveLexitint())
		GTEST_SKIP() << "the Lexitint image is not part of this build";
	InstallLexitint("C", "File Extensions = c\n/L Line Comment = // \n/C1\nint\n");
	std::string document = WriteDocument("sample.c", "int x; // note\n");
	struct LoadCase
	{
		const char* what;
		std::vector<std::string> arguments;
	};
	const LoadCase cases[] = {
	        {"ranges", {"ranges", "--languages", fLanguages, "--count", document}},
	        {"color html", {"color", "--languages", fLanguages, "--format", "html", document}},
	        {"color ansi", {"color", "--languages", fLanguages, document}},
	        {"languages", {"languages", "--languages", fLanguages, "--verbose"}},
	        {"colors stored", {"colors", "--languages", fLanguages, "C", "1=0000ffff"}},
	};
	for (const LoadCase& row : cases) {
		// LD_DEBUG=files makes the dynamic loader write its record to the error output, which is
		// where the checks below look. DISPLAY is set so that a missing display cannot be the
		// reason the display libraries stay out.
		ProgramResult result = RunQuillet(
		        row.arguments, {"XDG_CONFIG_HOME=" + fSettings, "LD_DEBUG=files", "DISPLAY=:0"});
		EXPECT_EQ(result.exitStatus, 0) << row.what << "\n" << Describe(result);
		// The record must be there at all, or the absence below would prove nothing.
		EXPECT_NE(result.errorOutput.find("file=libkit.so"), std::string::npos)
		        << row.what << ": the loader recorded nothing";
		// These are beginnings of file names, so a match does not depend on the version suffix.
		// The check above asks for "libkit.so" with its ending, which "libkit-display" cannot
		// satisfy.
		for (const char* library : {"libkit-display", "libSDL2", "libfontconfig", "libfreetype"}) {
			EXPECT_EQ(result.errorOutput.find(library), std::string::npos)
			        << row.what << " loaded " << library;
		}
	}
}

TEST_F(HostProgramTest, LibrariesInTheWorkingFolderAreNeverLoaded)
{
	if (!HaveLexitint())
		GTEST_SKIP() << "the Lexitint image is not part of this build";
	InstallLexitint("C", "File Extensions = c\n/C1\nint\n");
	std::string document = WriteDocument("sample.c", "int x;\n");
	std::vector<std::string> arguments = {"ranges", "--languages", fLanguages, document};
	std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + fSettings};
	// This first run gives the output to compare with, and shows that the command works before the
	// planted folder comes into play.
	ProgramResult elsewhere = RunQuillet(arguments, environment);
	ASSERT_EQ(elsewhere.exitStatus, 0) << Describe(elsewhere);

	// A folder holding files under the names of every library the program and the module
	// need: the loader would take such a file, and fail on it, if it searched there.
	std::string planted = fRoot + "/planted";
	std::filesystem::create_directories(planted);
	for (const char* name :
	     {"libkit.so", "libstdc++.so.6", "libgcc_s.so.1", "libc.so.6", "libm.so.6"})
		WriteFile(planted + "/" + name, "not a library\n");
	// Only the working folder differs from the first run, so a change in status or output can be
	// put down to the planted files.
	ProgramResult there = RunQuillet(arguments, environment, planted);
	EXPECT_EQ(there.exitStatus, 0) << Describe(there);
	EXPECT_EQ(there.output, elsewhere.output) << Describe(there);
}

} // namespace
