// The host's "tool" subcommand, run as the real quillet program with the real Trimlet image.
#include "TestFolder.h"
#include "TidyReference.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Outcome
{
	int exitStatus;
	std::string output;
	std::string errors;
};

class ToolCommandTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(fFolder.Path().empty());
		std::string runtime = fFolder.MakeFolder("runtime");
		ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
		setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
		setenv("XDG_CONFIG_HOME", fFolder.MakeFolder("config").c_str(), 1);
		// Under the leak checker the program's error output must hold only its own lines.
		const char* leakOptions = getenv("LSAN_OPTIONS");
		std::string options = leakOptions != nullptr ? leakOptions : "";
		setenv("LSAN_OPTIONS",
		       (options + (options.empty() ? "" : ":") + "print_suppressions=0").c_str(), 1);

		// A host folder of the test's own: Tools/Trimlet and Support/tidy.
		std::string image;
		ASSERT_TRUE(ReadWholeFile(TRIMLET_IMAGE, image));
		fTools = fFolder.MakeFolder("host/Tools");
		fToolPath = fTools + "/Trimlet";
		ASSERT_TRUE(WriteWholeFile(fToolPath, image, 0755));
		fProgram = fFolder.MakeFolder("host/Support") + "/tidy";
		ASSERT_EQ(symlink(TIDY.c_str(), fProgram.c_str()), 0);
	}

	Outcome Quillet(const std::vector<std::string>& arguments)
	{
		std::string outputPath = fFolder / "stdout";
		std::string errorPath = fFolder / "stderr";
		Outcome outcome;
		int status = RunProgram(QUILLET_PROGRAM, arguments, outputPath, errorPath);
		outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		ReadWholeFile(outputPath, outcome.output);
		ReadWholeFile(errorPath, outcome.errors);
		return outcome;
	}

	void ReplaceProgram(const std::string& script)
	{
		ASSERT_EQ(unlink(fProgram.c_str()), 0);
		ASSERT_TRUE(WriteWholeFile(fProgram, "#!/bin/sh\n" + script + "\n", 0755));
	}

	TestFolder fFolder;
	std::string fTools;
	std::string fToolPath;
	std::string fProgram;
};

TEST_F(ToolCommandTest, DocumentIsReplacedByTheCleanedTextKeepingItsMode)
{
	std::string page;
	ASSERT_TRUE(ReadWholeFile(std::string(HTML_TEST_PAGES) + "/teams.html", page));
	std::string expected = TidiedCopy(fFolder, page);
	std::string document = fFolder / "page.html";
	ASSERT_TRUE(WriteWholeFile(document, page, 0640));
	struct stat before;
	ASSERT_EQ(stat(document.c_str(), &before), 0);

	Outcome outcome = Quillet({"tool", "--tools", fTools, "Trimlet", document});
	EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
	EXPECT_EQ(outcome.output, "");
	std::string after;
	ASSERT_TRUE(ReadWholeFile(document, after));
	EXPECT_TRUE(after == expected)
	        << "came " << after.size() << " bytes, expected " << expected.size();
	struct stat info;
	ASSERT_EQ(stat(document.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0640u);
	EXPECT_NE(info.st_ino, before.st_ino) << "the file was rewritten in place, not replaced";
	EXPECT_FALSE(PathExists(std::string(getenv("XDG_RUNTIME_DIR")) + "/quillet/Quillet.tmp"));
}

TEST_F(ToolCommandTest, LinkedDocumentKeepsItsLink)
{
	std::string target = fFolder / "target.html";
	ASSERT_TRUE(WriteWholeFile(target, "<p>linked"));
	std::string link = fFolder / "link.html";
	ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
	ReplaceProgram("printf 'clean' > \"$3\"");

	Outcome outcome = Quillet({"tool", "--tools", fTools, "Trimlet", link});
	EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
	struct stat info;
	ASSERT_EQ(lstat(link.c_str(), &info), 0);
	EXPECT_TRUE(S_ISLNK(info.st_mode));
	std::string after;
	ASSERT_TRUE(ReadWholeFile(target, after));
	EXPECT_EQ(after, "clean");
}

TEST_F(ToolCommandTest, StdoutGetsTheTextAndTheDocumentStays)
{
	std::string document = fFolder / "page.html";
	std::string text = "<title>x</title><p>one<p>two";
	ASSERT_TRUE(WriteWholeFile(document, text));

	Outcome outcome = Quillet({"tool", "--tools", fTools, "--stdout", "Trimlet", document});
	EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
	EXPECT_EQ(outcome.output, TidiedCopy(fFolder, text));
	std::string after;
	ASSERT_TRUE(ReadWholeFile(document, after));
	EXPECT_EQ(after, text);
}

TEST_F(ToolCommandTest, DocumentStaysWhenTheToolReportsNoReplacement)
{
	std::string document = fFolder / "page.html";
	ASSERT_TRUE(WriteWholeFile(document, "<p>keep"));
	struct stat before;
	ASSERT_EQ(stat(document.c_str(), &before), 0);
	ReplaceProgram(": > \"$3\"; kill -KILL $$");

	Outcome outcome = Quillet({"tool", "--tools", fTools, "Trimlet", document});
	EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
	std::string after;
	ASSERT_TRUE(ReadWholeFile(document, after));
	EXPECT_EQ(after, "<p>keep");
	struct stat info;
	ASSERT_EQ(stat(document.c_str(), &info), 0);
	EXPECT_EQ(info.st_ino, before.st_ino);
}

TEST_F(ToolCommandTest, DefaultToolsFolderIsBesideTheProgram)
{
	std::string document = fFolder / "page.html";
	std::string text = "<p>default folder";
	ASSERT_TRUE(WriteWholeFile(document, text));

	Outcome outcome = Quillet({"tool", "--stdout", "Trimlet", document});
	EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
	EXPECT_EQ(outcome.output, TidiedCopy(fFolder, text));
}

TEST_F(ToolCommandTest, InfoShowsAndSettingsStoreTheMenuData)
{
	Outcome outcome = Quillet({"tool", "--tools", fTools, "--info", "Trimlet"});
	EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
	EXPECT_EQ(outcome.output,
	          "menu title\tTidy up code\ntitle\tTrimlet module\nshortcut\tT\nposition\t255\n");

	outcome = Quillet({"tool", "--tools", fTools, "--set-shortcut", "k", "--set-position=0",
	                   "--info", "Trimlet"});
	EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
	EXPECT_EQ(outcome.output,
	          "menu title\tTidy up code\ntitle\tTrimlet module\nshortcut\tk\nposition\t0\n");
	// The tool's own console line goes to the error output, never into the host's output.
	EXPECT_NE(outcome.errors.find("No errors occured writing the Attribute\n"), std::string::npos)
	        << outcome.errors;

	char stored[16];
	ssize_t size = getxattr(fToolPath.c_str(), "user.Shortcut", stored, sizeof(stored));
	ASSERT_EQ(size, 7);
	EXPECT_EQ(std::string(stored, 7), std::string("CSTRk\0\0", 7));

	outcome = Quillet({"tool", "--tools", fTools, "--set-position", "4294967295", "Trimlet"});
	EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
	EXPECT_EQ(outcome.output, "");
	outcome = Quillet({"tool", "--tools", fTools, "--info", "Trimlet"});
	EXPECT_NE(outcome.output.find("shortcut\tk\nposition\t4294967295\n"), std::string::npos)
	        << outcome.output;
}

TEST_F(ToolCommandTest, FailuresAndBadUsage)
{
	std::string document = fFolder / "page.html";
	ASSERT_TRUE(WriteWholeFile(document, "<p>keep"));
	std::string image;
	ASSERT_TRUE(ReadWholeFile(NOT_A_TOOL_IMAGE, image));
	ASSERT_TRUE(WriteWholeFile(fTools + "/NotATool", image, 0755));
	ASSERT_TRUE(WriteWholeFile(fTools + "/Garbage", "not an image", 0755));

	struct Case
	{
		const char* name;
		std::vector<std::string> arguments;
		int exitStatus;
		const char* errorsContain;
	} cases[] = {
	        {"no such tool", {"--tools", fTools, "Missing", document}, 1, "Missing"},
	        {"unreadable document",
	         {"--tools", fTools, "Trimlet", fFolder / "none.html"},
	         1,
	         "none.html"},
	        {"image without the entry point",
	         {"--tools", fTools, "NotATool", document},
	         1,
	         "instantiate_tool"},
	        {"not an image", {"--tools", fTools, "Garbage", document}, 1, "Garbage"},
	        {"no tool", {"--tools", fTools}, 2, "NAME"},
	        {"no document", {"--tools", fTools, "Trimlet"}, 2, "FILE"},
	        {"two documents", {"--tools", fTools, "Trimlet", document, document}, 2, "unexpected"},
	        {"shortcut of two bytes", {"--set-shortcut", "ab", "Trimlet"}, 2, "one byte"},
	        {"empty shortcut", {"--set-shortcut", "", "Trimlet"}, 2, "one byte"},
	        {"negative position", {"--set-position", "-1", "Trimlet"}, 2, "position"},
	        {"position too large", {"--set-position", "4294967296", "Trimlet"}, 2, "position"},
	        {"position not a number", {"--set-position", "3x", "Trimlet"}, 2, "position"},
	        {"stdout with info", {"--stdout", "--info", "Trimlet"}, 2, "--stdout"},
	        {"info with a document", {"--info", "Trimlet", document}, 2, "NAME"},
	        {"unknown option", {"--frobnicate", "Trimlet", document}, 2, "--frobnicate"},
	        {"option without its value", {"Trimlet", "--tools"}, 2, "--tools"},
	};
	for (const Case& row : cases) {
		std::vector<std::string> arguments = {"tool"};
		arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
		Outcome outcome = Quillet(arguments);

		EXPECT_EQ(outcome.exitStatus, row.exitStatus) << row.name << ": " << outcome.errors;
		EXPECT_NE(outcome.errors.find(row.errorsContain), std::string::npos)
		        << row.name << ": the error output was '" << outcome.errors << "'";
		EXPECT_EQ(outcome.errors.rfind("quillet", 0), 0u) << row.name << ": " << outcome.errors;
		EXPECT_EQ(outcome.output, "") << row.name;
		if (row.exitStatus == 1) {
			EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1)
			        << row.name << ": not one line: " << outcome.errors;
		}
	}
	std::string after;
	ASSERT_TRUE(ReadWholeFile(document, after));
	EXPECT_EQ(after, "<p>keep");
}

} // namespace
