// The host's "tool" subcommand, run as the real quillet program with the real Trimlet image.
#include "AppTestSupport.h"
#include "ProgramRun.h"
#include "TidyReference.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Runs the built quillet program as a child process and judges it by exit status, output, error
// output and the files it leaves. The fixture lays out a host folder holding a copy of the Trimlet
// image and a link to tidy, and points the environment at folders of its own, which the children
// inherit. Tests call Quillet for one run or QuilletAtOnce for several overlapping ones, and
// ReplaceProgram swaps tidy for a script. Expected texts come from TidiedCopy, which runs the same
// tidy on a copy.
extern char** environ;

namespace {

// A folder that cannot be opened counts as not empty, so a check on a missing folder fails. Names
// that begin with a dot are ignored, which takes care of "." and "..".
bool
FolderIsEmpty(const std::string& path)
{
	DIR* folder = opendir(path.c_str());
	if (folder == nullptr)
		return false;
	bool empty = true;
	while (dirent* entry = readdir(folder))
		empty = empty && entry->d_name[0] == '.';
	closedir(folder);
	return empty;
}

// A page of its own for each index, of growing length, so that a page that reached another
// document would show.
std::string
NumberedPage(int index, int scale)
{
	std::string page = "<title>page " + std::to_string(index) + "</title>\n";
	// At scale 100, index 0 gives 300 lines and index 4 gives 3100. The length repeats after five
	// indices, but the number in the title and in each line keeps the pages distinct.
	for (int line = 0; line < scale * (3 + 7 * (index % 5)); line++)
		page += "<p>page " + std::to_string(index) + ", line " + std::to_string(line) + "\n";
	return page;
}

// What one finished run of the program left behind.
struct Outcome
{
	// -1 when the program did not exit by itself, for example because a signal ended it.
	int exitStatus;
	std::string output;
	std::string errors;
};

// Each test gets its own host folder, so it may replace the tidy entry or write to the tool
// without affecting another test.
class ToolCommandTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(fFolder.Path().empty());
		std::string runtime = fFolder.MakeFolder("runtime");
		ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
		// Set in the test process itself, because the children take their environment from it.
		// Tests later look for the program's working folder as "quillet" under this path.
		setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
		setenv("XDG_CONFIG_HOME", fFolder.MakeFolder("config").c_str(), 1);
		// Under the leak checker the program's error output must hold only its own lines.
		const char* leakOptions = getenv("LSAN_OPTIONS");
		std::string options = leakOptions != nullptr ? leakOptions : "";
		// Options are separated by colons, so "a=1" becomes "a=1:print_suppressions=0"; without
		// earlier options no colon is written.
		setenv("LSAN_OPTIONS",
		       (options + (options.empty() ? "" : ":") + "print_suppressions=0").c_str(), 1);

		// A host folder of the test's own: Tools/Trimlet and Support/tidy.
		std::string image;
		// The image is copied, not linked, because one test makes the tool store attributes on its
		// own file; they land on the copy.
		ASSERT_TRUE(ReadFileText(TRIMLET_IMAGE, image));
		fTools = fFolder.MakeFolder("host/Tools");
		fToolPath = fTools + "/Trimlet";
		ASSERT_TRUE(WriteFileText(fToolPath, image, 0755));
		fProgram = fFolder.MakeFolder("host/Support") + "/tidy";
		// A link in place of a copy: the real tidy runs unless a test puts something else under
		// this name.
		ASSERT_EQ(symlink(TIDY.c_str(), fProgram.c_str()), 0);
	}

	Outcome Quillet(const std::vector<std::string>& arguments)
	{
		std::string outputPath = fFolder / "stdout";
		std::string errorPath = fFolder / "stderr";
		Outcome outcome;
		int status = RunProgramToFiles(QUILLET_PROGRAM, arguments, outputPath, errorPath);
		// WEXITSTATUS means something only after a normal exit, hence the question first.
		outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		ReadFileText(outputPath, outcome.output);
		ReadFileText(errorPath, outcome.errors);
		return outcome;
	}

	// Starts every run of quillet at once and waits for all; answers each exit status.
	std::vector<int> QuilletAtOnce(const std::vector<std::vector<std::string>>& runs)
	{
		std::vector<pid_t> children;
		for (size_t index = 0; index < runs.size(); index++) {
			// The argument array needs writable strings that stay in place until the spawn. The
			// pointers are taken only after words is complete, as adding to it could move them.
			std::vector<std::string> words = {QUILLET_PROGRAM};
			words.insert(words.end(), runs[index].begin(), runs[index].end());
			std::vector<char*> arguments;
			for (std::string& word : words)
				arguments.push_back(word.data());
			// The argument array must end with a null pointer.
			arguments.push_back(nullptr);
			posix_spawn_file_actions_t actions;
			posix_spawn_file_actions_init(&actions);
			// Each run writes its errors to a file of its own, numbered by its place in runs; the
			// caller reads it back under the same name. Truncation on opening lets rounds reuse
			// the names.
			std::string errors = fFolder / ("stderr-" + std::to_string(index));
			posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(),
			                                 O_WRONLY | O_CREAT | O_TRUNC, 0644);
			pid_t child = -1;
			EXPECT_EQ(posix_spawn(&child, QUILLET_PROGRAM, &actions, nullptr, arguments.data(),
			                      environ),
			          0);
			posix_spawn_file_actions_destroy(&actions);
			children.push_back(child);
		}
		std::vector<int> statuses;
		// Waiting starts only when all children have been started, or the runs would not overlap.
		// Going through them in start order keeps each status at the index of its run.
		for (pid_t child : children) {
			int status = -1;
			// waitpid with -1 would wait for any child and take another run's status. Without a
			// wait, status stays -1, which does not count as a normal exit and so yields -1.
			if (child > 0)
				waitpid(child, &status, 0);
			statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
		}
		return statuses;
	}

	void ReplaceProgram(const std::string& script)
	{
		// The link goes first: writing to the path while it is still a link would write into the
		// real tidy.
		ASSERT_EQ(unlink(fProgram.c_str()), 0);
		ASSERT_TRUE(WriteFileText(fProgram, "#!/bin/sh\n" + script + "\n", 0755));
	}

	ScratchFolder fFolder;
	std::string fTools;
	std::string fToolPath;
	std::string fProgram;
};

TEST_F(ToolCommandTest, DocumentIsReplacedByTheCleanedTextKeepingItsMode)
{
	std::string page;
	if (!ReadFileText(std::string(HTML_TEST_PAGES) + "/teams.html", page))
		GTEST_SKIP() << "no test pages in " << HTML_TEST_PAGES;
	std::string expected = TidiedCopy(fFolder, page);
	std::string document = fFolder / "page.html";
	// 0640 is neither the usual default nor the mode the other documents get, so losing it would
	// show.
	ASSERT_TRUE(WriteFileText(document, page, 0640));
	struct stat before;
	ASSERT_EQ(stat(document.c_str(), &before), 0);

	Outcome outcome = Quillet({"tool", "--tools", fTools, "Trimlet", document});
	EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
	EXPECT_EQ(outcome.output, "");
	std::string after;
	ASSERT_TRUE(ReadFileText(document, after));
	EXPECT_TRUE(after == expected)
	        << "came " << after.size() << " bytes, expected " << expected.size();
	struct stat info;
	ASSERT_EQ(stat(document.c_str(), &info), 0);
	// The mask drops the file type and leaves the permission bits.
	EXPECT_EQ(info.st_mode & 07777, 0640u);
	// A new inode number shows that a new file took the old one's name.
	EXPECT_NE(info.st_ino, before.st_ino) << "the file was rewritten in place, not replaced";
	// The program's folder has to exist and hold nothing once the run is over.
	EXPECT_TRUE(FolderIsEmpty(std::string(getenv("XDG_RUNTIME_DIR")) + "/quillet"));
}

// Replacing a document by renaming a new file over it would turn a link into a plain file; both
// the link and the text behind it are checked.
TEST_F(ToolCommandTest, LinkedDocumentKeepsItsLink)
{
	std::string target = fFolder / "target.html";
	ASSERT_TRUE(WriteFileText(target, "<p>linked"));
	std::string link = fFolder / "link.html";
	ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
	// A short script stands in for tidy, since only where the text ends up matters here.
	ReplaceProgram("printf 'clean' > \"$3\"");

	Outcome outcome = Quillet({"tool", "--tools", fTools, "Trimlet", link});
	EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
	struct stat info;
	// lstat is needed to see the link; stat would follow it and report a plain file either way.
	ASSERT_EQ(lstat(link.c_str(), &info), 0);
	EXPECT_TRUE(S_ISLNK(info.st_mode));
	std::string after;
	ASSERT_TRUE(ReadFileText(target, after));
	EXPECT_EQ(after, "clean");
}

// With --stdout the cleaned text goes to the output only, and the document must keep its original
// bytes.
TEST_F(ToolCommandTest, StdoutGetsTheTextAndTheDocumentStays)
{
	std::string document = fFolder / "page.html";
	std::string text = "<title>x</title><p>one<p>two";
	ASSERT_TRUE(WriteFileText(document, text));

	Outcome outcome = Quillet({"tool", "--tools", fTools, "--stdout", "Trimlet", document});
	EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
	EXPECT_EQ(outcome.output, TidiedCopy(fFolder, text));
	std::string after;
	ASSERT_TRUE(ReadFileText(document, after));
	EXPECT_EQ(after, text);
}

// An unusable limit is a warning, not a failure: the exit status stays 0 and the document is still
// cleaned under the default limit.
TEST_F(ToolCommandTest, ABadTimeLimitIsSaidOnceAndTheCleanUpGoesOn)
{
	struct Case
	{
		const char* name;
		const char* value;
		const char* cause;
	} cases[] = {
	        {"not a number", "soon", "='soon' is not a number"},
	        {"not positive", "-1", "='-1' is not a positive number"},
	        {"trailing garbage", "10x", "='10x' has characters after the number"},
	        {"overflow", "1e400", "='1e400' is too large"},
	};
	std::string text = "<title>x</title><p>one";
	for (const Case& row : cases) {
		std::string document = fFolder / "page.html";
		ASSERT_TRUE(WriteFileText(document, text));
		setenv("TRIMLET_TIMEOUT_SECONDS", row.value, 1);
		Outcome outcome = Quillet({"tool", "--tools", fTools, "Trimlet", document});
		// Unset right after the run, before any ASSERT can leave the test and pass the bad value
		// on to the next one.
		unsetenv("TRIMLET_TIMEOUT_SECONDS");

		EXPECT_EQ(outcome.exitStatus, 0) << row.name << ": " << outcome.errors;
		std::string line = std::string("WARNING: Trimlet: TRIMLET_TIMEOUT_SECONDS") + row.cause +
		                   "; the time limit is 60 seconds\n";
		size_t first = outcome.errors.find(line);
		EXPECT_NE(first, std::string::npos) << row.name << ": " << outcome.errors;
		// The second search starts one character past the first find, so only a repeated line can
		// match.
		EXPECT_EQ(outcome.errors.find(line, first + 1), std::string::npos)
		        << row.name << ": said twice: " << outcome.errors;
		std::string after;
		ASSERT_TRUE(ReadFileText(document, after));
		EXPECT_EQ(after, TidiedCopy(fFolder, text)) << row.name;
	}
}

// Every way of failing must end with exit status 1, a reason and an untouched document, with and
// without --stdout. Two scripts spoil the temporary file before they die, so a host that used it
// anyway would be found out.
TEST_F(ToolCommandTest, FailedCleanUpLeavesTheDocumentAndSaysWhy)
{
	struct Case
	{
		const char* name;
		std::string script; // empty: no program at all
		const char* timeout;
		const char* reason;
	} cases[] = {
	        {"tidy is missing", "", nullptr, "is missing"},
	        {"tidy crashes", "printf 'half' > \"$3\"; kill -SEGV $$", nullptr,
	         "crashed (signal 11, Segmentation fault)"},
	        {"tidy is killed after emptying the file", ": > \"$3\"; kill -KILL $$", nullptr,
	         "crashed (signal 9, Killed)"},
	        {"tidy hangs", "exec sleep 600", "0.3", "ran past the time limit of 0.3 seconds"},
	};
	for (const Case& row : cases) {
		std::string document = fFolder / "page.html";
		ASSERT_TRUE(WriteFileText(document, "<p>keep"));
		struct stat before;
		ASSERT_EQ(stat(document.c_str(), &before), 0);
		// The result is not checked: the first row removes the link to tidy, and the row after it
		// finds nothing to remove because the first one wrote no script.
		unlink(fProgram.c_str());
		if (!row.script.empty()) {
			ASSERT_TRUE(WriteFileText(fProgram, "#!/bin/sh\n" + row.script + "\n", 0755));
		}
		if (row.timeout != nullptr)
			setenv("TRIMLET_TIMEOUT_SECONDS", row.timeout, 1);

		// Both modes run on the same document, and the checks after this loop cover what the two
		// left together.
		for (bool toStandardOutput : {false, true}) {
			std::vector<std::string> arguments = {"tool", "--tools", fTools, "Trimlet", document};
			// The option goes right behind the subcommand: "tool", "--stdout", "--tools" and so
			// on.
			if (toStandardOutput)
				arguments.insert(arguments.begin() + 1, "--stdout");
			Outcome outcome = Quillet(arguments);

			EXPECT_EQ(outcome.exitStatus, 1) << row.name << ": " << outcome.errors;
			// With --stdout as well, a failed clean-up must not let half a text out.
			EXPECT_EQ(outcome.output, "") << row.name;
			// The tool's line names the cause; the host's says what became of the file.
			EXPECT_NE(outcome.errors.find("ERROR: Trimlet: "), std::string::npos)
			        << row.name << ": " << outcome.errors;
			EXPECT_NE(outcome.errors.find(row.reason), std::string::npos)
			        << row.name << ": " << outcome.errors;
			EXPECT_NE(outcome.errors.find("quillet: Trimlet module failed; " + document +
			                              " was left as it was\n"),
			          std::string::npos)
			        << row.name << ": " << outcome.errors;
		}
		unsetenv("TRIMLET_TIMEOUT_SECONDS");
		std::string after;
		ASSERT_TRUE(ReadFileText(document, after));
		EXPECT_EQ(after, "<p>keep") << row.name;
		struct stat info;
		ASSERT_EQ(stat(document.c_str(), &info), 0);
		// The same inode rules out that the file was replaced by a new one with equal contents.
		EXPECT_EQ(info.st_ino, before.st_ino) << row.name << ": the file was rewritten";
		EXPECT_TRUE(FolderIsEmpty(std::string(getenv("XDG_RUNTIME_DIR")) + "/quillet")) << row.name;
	}
}

// Several processes share one runtime folder and one tool at the same time. Each document must
// come out as its own page tidied, so a mixed-up temporary file would show as a wrong text.
TEST_F(ToolCommandTest, ProcessesAtOnceEachGetTheirOwnPageTidied)
{
	struct Case
	{
		const char* name;
		int processes;
		int rounds;
		// At scale 1000 a page has between 3000 and 31000 lines.
		int scale; // the pages' length, so that the clean-ups overlap
	} cases[] = {
	        {"two at once", 2, 8, 1000},
	        {"twenty at once", 20, 1, 100},
	};
	for (const Case& row : cases) {
		for (int round = 0; round < row.rounds; round++) {
			std::vector<std::string> documents;
			std::vector<std::string> expected;
			std::vector<std::vector<std::string>> runs;
			for (int index = 0; index < row.processes; index++) {
				// The number goes on from round to round: with two processes, round 7 uses pages
				// 14 and 15. A document left from the round before could not pass as the new
				// result.
				std::string page = NumberedPage(index + round * row.processes, row.scale);
				std::string document = fFolder / ("page-" + std::to_string(index) + ".html");
				ASSERT_TRUE(WriteFileText(document, page));
				documents.push_back(document);
				// Made before the processes start and one at a time, since TidiedCopy writes to
				// the same file name on each call.
				expected.push_back(TidiedCopy(fFolder, page));
				runs.push_back({"tool", "--tools", fTools, "Trimlet", document});
			}
			std::vector<int> statuses = QuilletAtOnce(runs);
			for (int index = 0; index < row.processes; index++) {
				// Read only to explain a failure; what it says is not checked.
				std::string errors;
				ReadFileText(fFolder / ("stderr-" + std::to_string(index)), errors);
				EXPECT_EQ(statuses[index], 0)
				        << row.name << ", round " << round << ", run " << index << ": " << errors;
				std::string after;
				ASSERT_TRUE(ReadFileText(documents[index], after));
				EXPECT_TRUE(after == expected[index])
				        << row.name << ", round " << round << ", run " << index << ": came "
				        << after.size() << " bytes, tidy on a copy gives "
				        << expected[index].size();
			}
		}
		EXPECT_TRUE(FolderIsEmpty(std::string(getenv("XDG_RUNTIME_DIR")) + "/quillet")) << row.name;
	}
}

// A squatter is another user: only root can become one here.
TEST_F(ToolCommandTest, PrivateFolderSquattedByAnotherUserIsPassedBy)
{
	// Only a privileged process may switch to another user id and leave entries that really belong
	// to that user.
	if (geteuid() != 0)
		GTEST_SKIP() << "needs root to act as a second user";
	const uid_t SQUATTER = 65534;
	// A shared temporary folder like /tmp: anyone may create in it, no one remove another's.
	std::string shared = fFolder.MakeFolder("shared");
	// The other user has to pass through the scratch folder to reach the shared one.
	ASSERT_EQ(chmod(fFolder.Path().c_str(), 0755), 0);
	// The leading 1 is the sticky bit: anyone may add entries, but an ordinary user can remove or
	// rename only their own.
	ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
	// The name the program would take for its folder under $TMPDIR; as the test runs as root, it
	// is "quillet-0".
	std::string usual = shared + "/quillet-" + std::to_string(geteuid());
	std::string theirs = shared + "/theirs";

	struct Case
	{
		const char* name;
		bool asLink;
	} cases[] = {
	        {"a folder of theirs", false},
	        {"a link to a folder of theirs", true},
	};
	for (const Case& row : cases) {
		// The other user plants it, for real, in a child that has become them.
		pid_t child = fork();
		ASSERT_GE(child, 0);
		// The child leaves through _exit on every path, so it never returns into googletest or
		// runs the parent's clean-up.
		if (child == 0) {
			// The group is changed first, because once the user id is given up the process may no
			// longer change its group.
			if (setresgid(SQUATTER, SQUATTER, SQUATTER) != 0 ||
			    setresuid(SQUATTER, SQUATTER, SQUATTER) != 0)
				_exit(10);
			// chmod follows mkdir because the umask takes bits away from the mode given to mkdir.
			if (mkdir(theirs.c_str(), 0777) != 0 || chmod(theirs.c_str(), 0777) != 0)
				_exit(11);
			if (row.asLink ? symlink(theirs.c_str(), usual.c_str()) != 0
			               : mkdir(usual.c_str(), 0777) != 0 || chmod(usual.c_str(), 0777) != 0)
				_exit(12);
			_exit(0);
		}
		int status = -1;
		ASSERT_EQ(waitpid(child, &status, 0), child);
		// The exit codes 10, 11 and 12 tell which step failed. The message prints the raw wait
		// status, where an exit code of 10 appears as 2560.
		ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << row.name << ": " << status;

		// Ends in 0 or 1 depending on the row, so a document from the first row cannot pass for
		// the second row's result.
		std::string text = "<title>t</title><p>squatted " + std::to_string(row.asLink);
		std::string expected = TidiedCopy(fFolder, text);
		std::string document = fFolder / "page.html";
		ASSERT_TRUE(WriteFileText(document, text));

		// Copied before unsetenv, as the pointer from getenv need not stay valid. Without this
		// variable the program falls back to a folder under $TMPDIR, where the other user's entry
		// is waiting.
		std::string runtime = getenv("XDG_RUNTIME_DIR");
		unsetenv("XDG_RUNTIME_DIR");
		const char* savedTemporary = getenv("TMPDIR");
		std::string saved = savedTemporary != nullptr ? savedTemporary : "";
		setenv("TMPDIR", shared.c_str(), 1);
		Outcome outcome = Quillet({"tool", "--tools", fTools, "Trimlet", document});
		// Both variables are put back before the checks, so a failed ASSERT does not leave them
		// changed for the tests that follow.
		setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
		if (savedTemporary != nullptr)
			setenv("TMPDIR", saved.c_str(), 1);
		else
			unsetenv("TMPDIR");

		EXPECT_EQ(outcome.exitStatus, 0) << row.name << ": " << outcome.errors;
		std::string after;
		ASSERT_TRUE(ReadFileText(document, after));
		EXPECT_EQ(after, expected) << row.name;
		// Nothing was written there, and the fallback folder went when the program ended.
		EXPECT_TRUE(FolderIsEmpty(theirs)) << row.name;
		DIR* listing = opendir(shared.c_str());
		ASSERT_NE(listing, nullptr);
		while (dirent* entry = readdir(listing)) {
			std::string name = entry->d_name;
			// The substr cuts off the shared folder and its slash, leaving "quillet-0". Anything
			// beyond the two planted entries would be a folder the run did not remove.
			EXPECT_TRUE(name == "." || name == ".." || name == "theirs" ||
			            name == usual.substr(shared.size() + 1))
			        << row.name << ": " << name << " was left in the shared folder";
		}
		closedir(listing);
		struct stat info;
		// lstat again, so that in the link row the link is judged and not the folder behind it.
		ASSERT_EQ(lstat(usual.c_str(), &info), 0) << row.name;
		EXPECT_EQ(info.st_uid, SQUATTER) << row.name << ": the squatter's entry was changed";
		EXPECT_EQ(S_ISLNK(info.st_mode), row.asLink) << row.name;

		// unlink removes the entry if it is a link and rmdir removes it if it is a folder, so one
		// of the two succeeds. The next row needs both names free.
		unlink(usual.c_str());
		rmdir(usual.c_str());
		rmdir(theirs.c_str());
	}
}

// Without --tools the fixture's host folder plays no part: the tool must be found from the
// program's own location.
TEST_F(ToolCommandTest, DefaultToolsFolderIsBesideTheProgram)
{
	std::string document = fFolder / "page.html";
	std::string text = "<p>default folder";
	ASSERT_TRUE(WriteFileText(document, text));

	Outcome outcome = Quillet({"tool", "--stdout", "Trimlet", document});
	EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
	EXPECT_EQ(outcome.output, TidiedCopy(fFolder, text));
}

// Steps that build on each other: the built-in values, then a change, then a second change, each
// read back through --info or from the file.
TEST_F(ToolCommandTest, InfoShowsAndSettingsStoreTheMenuData)
{
	Outcome outcome = Quillet({"tool", "--tools", fTools, "--info", "Trimlet"});
	EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
	EXPECT_EQ(outcome.output,
	          "menu title\tTidy up code\ntitle\tTrimlet module\nshortcut\tT\nposition\t255\n");

	// One option takes its value as the next word and the other after "=", so both spellings are
	// covered. --info in the same run must show the new values.
	outcome = Quillet({"tool", "--tools", fTools, "--set-shortcut", "k", "--set-position=0",
	                   "--info", "Trimlet"});
	EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
	EXPECT_EQ(outcome.output,
	          "menu title\tTidy up code\ntitle\tTrimlet module\nshortcut\tk\nposition\t0\n");
	// The tool's own console line goes to the error output, never into the host's output.
	EXPECT_NE(outcome.errors.find("No errors occured writing the Attribute\n"), std::string::npos)
	        << outcome.errors;

	// Room for more than the seven bytes expected, so a longer value would show in the size
	// instead of being refused.
	char stored[16];
	ssize_t size = getxattr(fToolPath.c_str(), "user.Shortcut", stored, sizeof(stored));
	ASSERT_EQ(size, 7);
	// "CSTR", the shortcut and two zero bytes: 4 + 1 + 2 = 7. The explicit length keeps the zero
	// bytes in the comparison.
	EXPECT_EQ(std::string(stored, 7), std::string("CSTRk\0\0", 7));

	// 4294967295 is the largest unsigned 32-bit number. Without --info the run prints nothing, so
	// a separate run has to read the value back.
	outcome = Quillet({"tool", "--tools", fTools, "--set-position", "4294967295", "Trimlet"});
	EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
	EXPECT_EQ(outcome.output, "");
	outcome = Quillet({"tool", "--tools", fTools, "--info", "Trimlet"});
	// The shortcut stored by the earlier run is still there, so setting the position alone leaves
	// it as it was.
	EXPECT_NE(outcome.output.find("shortcut\tk\nposition\t4294967295\n"), std::string::npos)
	        << outcome.output;
}

TEST_F(ToolCommandTest, FailuresAndBadUsage)
{
	std::string document = fFolder / "page.html";
	ASSERT_TRUE(WriteFileText(document, "<p>keep"));
	std::string image;
	// This image loads as a library but lacks the entry point, while the Garbage file below cannot
	// be loaded at all; the two must fail with different messages.
	ASSERT_TRUE(ReadFileText(NOT_A_TOOL_IMAGE, image));
	ASSERT_TRUE(WriteFileText(fTools + "/NotATool", image, 0755));
	ASSERT_TRUE(WriteFileText(fTools + "/Garbage", "not an image", 0755));

	struct Case
	{
		const char* name;
		std::vector<std::string> arguments;
		// 1 where the command was well formed but could not be carried out, 2 where the command
		// line itself was wrong.
		int exitStatus;
		// A part of the message that names the culprit, such as the file, the option or the
		// missing word. 4294967296 is refused because it is one above the largest position.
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
		// rfind from position 0 can match only at the very start, so the first line must begin
		// with the host's name.
		EXPECT_EQ(outcome.errors.rfind("quillet", 0), 0u) << row.name << ": " << outcome.errors;
		EXPECT_EQ(outcome.output, "") << row.name;
		// Usage errors may take several lines; a failed operation must take exactly one, counted
		// by its line end.
		if (row.exitStatus == 1) {
			EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1)
			        << row.name << ": not one line: " << outcome.errors;
		}
	}
	// Most rows name this document, so one look at the end shows that none of them wrote to it.
	std::string after;
	ASSERT_TRUE(ReadFileText(document, after));
	EXPECT_EQ(after, "<p>keep");
}

} // namespace
