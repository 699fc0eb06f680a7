// "quillet settings" as a program: its usage, its failures, and a whole run that a scripted
// user ends by closing the window.
#include "HostFixture.h"

#include <cstdlib>
#include <filesystem>

namespace {

const char* const WORD_FILE = "File Extensions = t\n/C1\nint\n";

class SettingsCommandTest : public HostFixture
{
protected:
	// Runs quillet with the scripted user preloaded, closing the settings window; the user
	// ends the program should it not end by itself.
	ProgramResult RunClosing(const std::vector<std::string>& arguments, const char* title)
	{
		const char* asanOptions = getenv("ASAN_OPTIONS");
		return RunQuillet(arguments,
		                  {"XDG_CONFIG_HOME=" + fSettings,
		                   std::string("LD_PRELOAD=") + SCRIPTED_USER_LIBRARY,
		                   // The preloaded library comes before the sanitizer's runtime.
		                   std::string("ASAN_OPTIONS=") +
		                           (asanOptions != nullptr ? std::string(asanOptions) + ":" : "") +
		                           "verify_asan_link_order=0",
		                   std::string("SCRIPTED_USER_ACTION=close-window:") + title,
		                   "SCRIPTED_USER_RECORD=" + fRoot + "/user"});
	}
};

TEST_F(SettingsCommandTest, BadUsageIsRefusedBeforeAnythingOpens)
{
	struct Case
	{
		std::vector<std::string> arguments;
		const char* message;
	};
	const Case cases[] = {
	        {{"settings"}, "which module?"},
	        {{"settings", "A", "B"}, "unexpected argument 'B'"},
	        {{"settings", "--language", "C", "A"}, "unknown option '--language'"},
	        {{"settings", "--format", "A"}, "unknown option '--format'"},
	        {{"settings", "A", "--languages"}, "--languages needs a folder"},
	};
	for (const Case& row : cases) {
		ProgramResult result = Run(row.arguments);
		EXPECT_EQ(result.exitStatus, 2) << row.message << "\n" << Describe(result);
		EXPECT_NE(result.errorOutput.find(row.message), std::string::npos) << Describe(result);
		EXPECT_EQ(result.output, "");
	}
}

TEST_F(SettingsCommandTest, HelpDescribesTheSubcommand)
{
	ProgramResult result = Run({"settings", "--help"});
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	EXPECT_EQ(result.output.rfind("Usage: quillet settings [--languages DIR] NAME\n", 0), 0u)
	        << result.output;
	ProgramResult overview = Run({"--help"});
	EXPECT_NE(overview.output.find("  settings    "), std::string::npos) << overview.output;
}

TEST_F(SettingsCommandTest, AModuleThatIsMissingOrHasNoSettingsFails)
{
	InstallScripted("Plain", "");
	struct Case
	{
		const char* name;
		const char* message;
	};
	const Case cases[] = {
	        {"Nothing", "no module named Nothing"},
	        {"Plain", "the module Plain has no settings"},
	};
	for (const Case& row : cases) {
		ProgramResult result = Run({"settings", "--languages", fLanguages, row.name});
		EXPECT_EQ(result.exitStatus, 1) << row.name << "\n" << Describe(result);
		EXPECT_NE(result.errorOutput.find(row.message), std::string::npos) << Describe(result);
	}
}

TEST_F(SettingsCommandTest, NoWindowOpensWhenTheSettingsFolderCannotBeMade)
{
	if (!HaveLexitint())
		GTEST_SKIP() << "the Lexitint image is not built";
	InstallLexitint("Test", WORD_FILE);
	// The settings directory lies below a plain file, so nothing can be made there.
	WriteFile(fRoot + "/plain", "");
	fSettings = fRoot + "/plain/settings";
	ProgramResult result =
	        RunClosing({"settings", "--languages", fLanguages, "Test"}, "Test Settings");
	EXPECT_EQ(result.exitStatus, 1) << Describe(result);
	EXPECT_NE(result.errorOutput.find("cannot create the settings folder"), std::string::npos)
	        << Describe(result);
	EXPECT_FALSE(std::filesystem::exists(fRoot + "/user")) << "no window was there to close";
}

TEST_F(SettingsCommandTest, ClosingTheWindowSavesThePanelsColoursAndEndsWithZero)
{
	if (!HaveLexitint())
		GTEST_SKIP() << "the Lexitint image is not built";
	InstallLexitint("Test", WORD_FILE);
	std::string document = WriteDocument("keyword.t", "x int y\n");
	// Before any panel, group 1 has the colorer's own black.
	ProgramResult before = Run({"color", "--languages", fLanguages, document});
	EXPECT_NE(before.output.find("\x1b[38;2;0;0;0mx int y"), std::string::npos)
	        << testing::PrintToString(before.output);
	// The host makes its folder itself; here there is none yet.
	std::filesystem::remove_all(fSettings + "/Quillet");

	ProgramResult result =
	        RunClosing({"settings", "--languages", fLanguages, "Test"}, "Test Settings");
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	EXPECT_EQ(ReadFile(fRoot + "/user"), "closed");
	EXPECT_TRUE(std::filesystem::is_directory(fSettings + "/Quillet"));

	ProgramResult colors = Run({"colors", "--languages", fLanguages, "Test"});
	EXPECT_EQ(colors.exitStatus, 0) << Describe(colors);
	EXPECT_EQ(colors.output, "BG ffffffff\n"
	                         "Text 000000ff\n"
	                         "String a0a0a0ff\n"
	                         "Comment ff0000ff\n"
	                         "1 0000ffff\n"
	                         "2 000000ff\n"
	                         "3 000000ff\n"
	                         "4 000000ff\n"
	                         "5 000000ff\n"
	                         "6 000000ff\n"
	                         "7 000000ff\n"
	                         "8 000000ff\n");

	// The panel's blue for group 1 now reaches the colorers: the keyword alone takes it.
	ProgramResult after = Run({"color", "--languages", fLanguages, document});
	EXPECT_NE(after.output.find("\x1b[38;2;0;0;255mint\x1b"), std::string::npos)
	        << testing::PrintToString(after.output);
}

} // namespace
