// Documents and word files that are no regular files, or never end: every command refuses
// them at once, naming what they are, instead of blocking or reading until memory runs out.
#include "AppTestSupport.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// Runs the quillet program under a time limit against FIFOs, endless devices and unusable settings
// paths, and checks its exit status and error text. The fixture builds a scratch languages folder
// whose word file is a private copy, so a test can swap it for something hostile. RunBounded()
// sends both streams to files in the scratch folder and reads the errors back into an Outcome.
// Each run uses the same two file names, so an outcome is taken before the next run starts.
struct Outcome
{
	int exitStatus = -1;
	std::string errors;
};

// The program under a time limit, so that one that blocks fails the test instead of
// hanging it (timeout's own status, 124, then comes back).
Outcome
RunBounded(ScratchFolder& folder, const std::vector<std::string>& arguments)
{
	// The first argument is timeout's limit in seconds; the program and its own arguments follow
	// it.
	std::vector<std::string> bounded = {"20", QUILLET_PROGRAM};
	bounded.insert(bounded.end(), arguments.begin(), arguments.end());
	std::string errorPath = folder / "errors";
	int status = RunProgramToFiles("/usr/bin/timeout", bounded, folder / "output", errorPath);
	Outcome outcome;
	// -1 stands for an end that was no normal exit, and cannot be mistaken for an exit status,
	// which lies between 0 and 255.
	outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	ReadFileText(errorPath, outcome.errors);
	return outcome;
}

class HostileInputTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(fFolder.Path().empty());
		// Settings go to the scratch folder, so the user's own colours neither affect the runs nor
		// get changed.
		setenv("XDG_CONFIG_HOME", fFolder.MakeFolder("config").c_str(), 1);
		// A languages folder of the test's own, with the real C module and word file.
		std::string installed =
		        std::filesystem::path(QUILLET_PROGRAM).parent_path().string() + "/Languages";
		fLanguages = fFolder.MakeFolder("Languages");
		fFolder.MakeFolder("Languages/Wordfiles");
		char image[4096] = {};
		// The installed module entry has to be a symbolic link, or the setup fails here. The
		// zeroed array and the byte held back keep the result terminated.
		ASSERT_GT(readlink((installed + "/Lexitint-Lang-C").c_str(), image, sizeof(image) - 1), 0);
		// A relative target is resolved against the installed folder, because the same text in the
		// new link would be looked up from the scratch folder: "../x" becomes installed + "/../x".
		std::string target = image[0] == '/' ? image : installed + "/" + image;
		ASSERT_EQ(symlink(target.c_str(), (fLanguages + "/Lexitint-Lang-C").c_str()), 0);
		fWordFile = fLanguages + "/Wordfiles/WordFileC";
		std::string words;
		ASSERT_TRUE(ReadFileText(installed + "/Wordfiles/WordFileC", words));
		// A copy, not a link, since a test that rewrites the file through a link would change the
		// installed one.
		ASSERT_TRUE(WriteFileText(fWordFile, words));
		fDocument = fFolder / "doc.c";
		ASSERT_TRUE(WriteFileText(fDocument, "int x;\n"));
	}

	ScratchFolder fFolder;
	std::string fLanguages;
	std::string fWordFile;
	std::string fDocument;
};

TEST_F(HostileInputTest, ADocumentThatIsNoRegularFileIsRefusedAtOnce)
{
	// Opening a FIFO for reading normally blocks until a writer opens it, and here none does.
	std::string fifo = fFolder / "fifo.c";
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	// Reading /dev/zero never reaches an end, and the .c link makes it look like an ordinary
	// document by name.
	std::string zero = fFolder / "zero.c";
	ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
	struct Case
	{
		const char* name;
		std::string path;
		const char* cause;
	};
	const Case cases[] = {
	        {"FIFO without a writer", fifo, "a FIFO, not a regular file"},
	        {"link to /dev/zero", zero, "a character device, not a regular file"},
	};
	for (const Case& row : cases) {
		for (const char* command : {"ranges", "color"}) {
			SCOPED_TRACE(std::string(row.name) + ", " + command);
			Outcome outcome = RunBounded(fFolder, {command, "--languages", fLanguages, row.path});
			// Status 1 is the program's own refusal; a run that blocked would give 124. The
			// message must name both the path and the kind of file.
			EXPECT_EQ(outcome.exitStatus, 1) << outcome.errors;
			EXPECT_NE(outcome.errors.find(row.path), std::string::npos) << outcome.errors;
			EXPECT_NE(outcome.errors.find(row.cause), std::string::npos) << outcome.errors;
		}
	}
}

TEST_F(HostileInputTest, AWordFileThatIsNoRegularFileGivesNoKeywordsAndNeverBlocks)
{
	struct Case
	{
		const char* name;
		std::function<int(const std::string& path)> make;
	};
	const Case cases[] = {
	        {"FIFO", [](const std::string& path) { return mkfifo(path.c_str(), 0600); }},
	        {"link to /dev/zero",
	         [](const std::string& path) { return symlink("/dev/zero", path.c_str()); }},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		ASSERT_EQ(unlink(fWordFile.c_str()), 0);
		ASSERT_EQ(row.make(fWordFile), 0);
		// Without its word file the module handles nothing: the document is refused, and
		// the command ends.
		Outcome outcome = RunBounded(fFolder, {"ranges", "--languages", fLanguages, fDocument});
		// The exact status is left open: this row only demands that the command ended by itself,
		// neither at the time limit nor by a signal.
		EXPECT_NE(outcome.exitStatus, 124) << "the command blocked";
		EXPECT_NE(outcome.exitStatus, -1) << outcome.errors;
		// Listing the languages has to succeed even while the word file is unusable.
		outcome = RunBounded(fFolder, {"languages", "--languages", fLanguages});
		EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
		// Removed before writing: a write would otherwise go through the link to the device, or
		// block on a FIFO without a reader. The plain file put back lets the next round's unlink
		// succeed.
		unlink(fWordFile.c_str());
		ASSERT_TRUE(WriteFileText(fWordFile, "placeholder\n"));
	}
}

TEST_F(HostileInputTest, AMissingSettingsDirectorySaysWhereItWasLookedFor)
{
	struct Case
	{
		const char* name;
		const char* config; // null: unset
		const char* home;
		const char* said;
	};
	// A relative XDG_CONFIG_HOME counts as not set. /dev/null is no folder, so nothing can be
	// created below it, even by root, and the message must show the path derived from HOME.
	const Case cases[] = {
	        {"no HOME and no XDG_CONFIG_HOME", nullptr, nullptr,
	         "neither $XDG_CONFIG_HOME nor $HOME names an absolute folder"},
	        {"a relative XDG_CONFIG_HOME and no HOME", "relative", nullptr,
	         "neither $XDG_CONFIG_HOME nor $HOME names an absolute folder"},
	        {"a HOME below a file", nullptr, "/dev/null/home", "/dev/null/home/.config/Quillet"},
	};
	const char* home = getenv("HOME");
	// Copied, because the pointer from getenv may no longer be valid once HOME is changed.
	std::string savedHome = home != nullptr ? home : "";
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		// Replaces the value from SetUp(), which sets it again before the next test of this
		// fixture.
		row.config != nullptr ? setenv("XDG_CONFIG_HOME", row.config, 1)
		                      : unsetenv("XDG_CONFIG_HOME");
		row.home != nullptr ? setenv("HOME", row.home, 1) : unsetenv("HOME");
		Outcome outcome = RunBounded(fFolder, {"colors", "--languages", fLanguages, "C"});
		// EXPECT rather than ASSERT, so a failing row still reaches the restoring of HOME below,
		// which later tests in this process would otherwise see changed.
		EXPECT_EQ(outcome.exitStatus, 1) << outcome.errors;
		EXPECT_NE(outcome.errors.find(row.said), std::string::npos) << outcome.errors;
	}
	if (home != nullptr)
		setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
