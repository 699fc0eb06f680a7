// The clean-up run against the real tidy and against small programs that misbehave.
#include "CleanupRun.h"
#include "AppTestSupport.h"
#include "TidyReference.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

namespace {

// Drives CleanupRun through its public calls: most tests build a run from a program path and a
// private folder, call Run with a text, then compare the status, the result string and the failure
// reason with what they expect. The fixture makes a scratch folder and a private folder for each
// test, and LeftInPrivateFolder then shows whether a run cleared up behind itself. Runs of the
// real tidy are measured against TidiedCopy, while failures are staged with shell scripts from
// FakeProgram. Result strings mostly start with a marker text, so that "replaced by nothing" and
// "not replaced" can be told apart.
bigtime_t
MonotonicMicroseconds()
{
	// The monotonic clock is not moved when the system time is set, so a deadline built on it
	// keeps its length.
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	// The seconds are widened before the multiplication; the division drops what is below a
	// microsecond, so 2 s and 1500999 ns give 2001500.
	return bigtime_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Full paths of the entries in HTML_TEST_PAGES. A folder that cannot be opened gives an empty
// list, which the caller turns into a skipped test.
std::vector<std::string>
TestPages()
{
	std::vector<std::string> pages;
	if (DIR* folder = opendir(HTML_TEST_PAGES)) {
		while (dirent* entry = readdir(folder)) {
			// Leaves out "." and ".." along with hidden files.
			if (entry->d_name[0] != '.')
				pages.push_back(std::string(HTML_TEST_PAGES) + "/" + entry->d_name);
		}
		closedir(folder);
	}
	// readdir promises no order; sorting makes the pages run, and fail, in the same order each
	// time.
	std::sort(pages.begin(), pages.end());
	return pages;
}

// googletest builds a new fixture object for each test, so no test sees the files of another
// through these members.
class CleanupRunTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// A fatal failure in SetUp keeps the test body from running, so the tests can rely on both
		// folders being there.
		ASSERT_FALSE(fFolder.Path().empty());
		// The private folder the runs are given; each makes a folder of its own in it.
		fPrivate = fFolder.MakeFolder("private");
		// Set by chmod so that the umask has no say in the mode.
		ASSERT_EQ(chmod(fPrivate.c_str(), 0700), 0);
	}

	// What runs left in the private folder; nothing, once each has returned.
	std::vector<std::string> LeftInPrivateFolder() const
	{
		std::vector<std::string> names;
		if (DIR* folder = opendir(fPrivate.c_str())) {
			while (dirent* entry = readdir(folder)) {
				// 8 is the length of "trimlet-"; other entries, such as a file a test planted
				// itself, are not counted.
				if (strncmp(entry->d_name, "trimlet-", 8) == 0)
					names.push_back(entry->d_name);
			}
			closedir(folder);
		}
		return names;
	}

	// A fake program of the test's own: a shell script that gets the temporary file's path
	// as its third argument.
	std::string FakeProgram(const std::string& body)
	{
		// One fixed name, so a later call puts its script in the place of the earlier one; a test
		// can use only the latest.
		std::string path = fFolder / "fake-program";
		// EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
		// returns void.
		EXPECT_TRUE(WriteFileText(path, "#!/bin/sh\n" + body + "\n", 0755));
		return path;
	}

	ScratchFolder fFolder;
	std::string fPrivate;
};

// "Quillet.tmp" in a folder of the run's own, made by the run directly inside folder.
bool
IsRunFile(const std::string& path, const std::string& folder)
{
	std::string prefix = folder + "/trimlet-";
	std::string suffix = "/Quillet.tmp";
	// The length check comes first, so the subtractions below it cannot wrap around. With folder
	// "/p", "/p/trimlet-ab12CD/Quillet.tmp" has 11 + 6 + 12 = 29 characters, and the first slash
	// after the prefix is at 17 = 29 - 12. A slash among the six characters would be found earlier
	// and make the answer false.
	return path.size() == prefix.size() + 6 + suffix.size() && path.rfind(prefix, 0) == 0 &&
	       path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
	       path.find('/', prefix.size()) == path.size() - suffix.size();
}

TEST_F(CleanupRunTest, RealPagesComeBackAsTidyLeavesACopy)
{
	std::vector<std::string> pages = TestPages();
	if (pages.empty())
		GTEST_SKIP() << "no test pages in " << HTML_TEST_PAGES;
	// Stops here with a plain message when tidy is not installed, instead of failing once for
	// every page.
	ASSERT_TRUE(access(TIDY.c_str(), X_OK) == 0) << "tidy is not installed at '" << TIDY << "'";

	for (const std::string& page : pages) {
		std::string text;
		ASSERT_TRUE(ReadFileText(page, text)) << page;
		std::string expected = TidiedCopy(fFolder, text);

		// A run that reports success without setting the result would leave this text and fail the
		// comparison.
		std::string result = "not replaced";
		CleanupRun run(TIDY.c_str(), fPrivate.c_str());
		status_t status = run.Run(text.data(), text.size(), result);
		EXPECT_EQ(status, B_OK) << page << ": " << run.FailureReason();
		// Compared inside EXPECT_TRUE so that a mismatch prints two sizes, not two whole pages.
		EXPECT_TRUE(result == expected) << page << ": the run gave " << result.size()
		                                << " bytes, tidy on a copy " << expected.size();
		EXPECT_TRUE(LeftInPrivateFolder().empty()) << page << ": the run's folder was left";
	}
}

// The inputs at the edges: nothing at all, a text that is tidy's own output already, markup left
// open, and bytes that are not plain ASCII.
TEST_F(CleanupRunTest, SmallDocumentsComeBackAsTidyLeavesACopy)
{
	struct Case
	{
		const char* name;
		std::string text;
	} cases[] = {
	        {"empty text", ""},
	        {"needs no change", TidiedCopy(fFolder, "<p>plain")},
	        {"unclosed tags", "<html><body><p>one<p>two<b>bold</body>"},
	        {"bytes above 0x7f and a zero byte",
	         std::string("<p>caf\xc3\xa9 \xff", 11) + '\0' + "x"},
	};
	for (const Case& row : cases) {
		std::string expected = TidiedCopy(fFolder, row.text);
		std::string result = "not replaced";
		CleanupRun run(TIDY.c_str(), fPrivate.c_str());
		// Pointer and size are passed, so a zero byte within the text does not end it.
		status_t status = run.Run(row.text.data(), row.text.size(), result);
		EXPECT_EQ(status, B_OK) << row.name << ": " << run.FailureReason();
		EXPECT_EQ(result, expected) << row.name;
		EXPECT_TRUE(LeftInPrivateFolder().empty()) << row.name;
	}
}

// Plants an entry named Quillet.tmp directly in the private folder. A run works in a folder of its
// own one level down, so the entry must neither leak into the result nor change.
TEST_F(CleanupRunTest, WhatLiesInThePrivateFolderIsNeitherUsedNorTouched)
{
	std::string text = "<p>short";
	std::string expected = TidiedCopy(fFolder, text);
	std::string target = fFolder / "target";
	ASSERT_TRUE(WriteFileText(target, "keep me"));

	struct Case
	{
		const char* name;
		// A plain function pointer, which the lambdas convert to because they capture nothing. A
		// failed ASSERT inside one returns only from the lambda; the lstat after the call is what
		// stops the test then.
		void (*plant)(const std::string& place, const std::string& target);
	} cases[] = {
	        {"a file left by an earlier run",
	         [](const std::string& place, const std::string&) {
		         // 20007 bytes against a text of eight: had the run written over this file without
		         // cutting it, the tail would show in the result.
		         ASSERT_TRUE(WriteFileText(place, std::string(20000, 'L') + "</html>", 0644));
	         }},
	        {"a link planted at the file's old place",
	         [](const std::string& place, const std::string& target) {
		         // A run that opened this path for writing would follow the link and overwrite
		         // target.
		         ASSERT_EQ(symlink(target.c_str(), place.c_str()), 0);
	         }},
	};
	for (const Case& row : cases) {
		std::string place = fPrivate + "/Quillet.tmp";
		row.plant(place, target);
		struct stat before;
		// lstat looks at the link itself, where stat would report on the target.
		ASSERT_EQ(lstat(place.c_str(), &before), 0) << row.name;

		std::string result;
		CleanupRun run(TIDY.c_str(), fPrivate.c_str());
		EXPECT_EQ(run.Run(text.data(), text.size(), result), B_OK)
		        << row.name << ": " << run.FailureReason();
		EXPECT_EQ(result, expected) << row.name;
		struct stat after;
		ASSERT_EQ(lstat(place.c_str(), &after), 0) << row.name << ": it was removed";
		// The same inode means the entry was not deleted and made anew; size and modification time
		// then show that it was not written to either.
		EXPECT_EQ(after.st_ino, before.st_ino) << row.name;
		EXPECT_EQ(after.st_size, before.st_size) << row.name;
		EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << row.name;
		// The name must be free for the next row, since symlink fails on an existing path.
		ASSERT_EQ(unlink(place.c_str()), 0);
	}
	std::string kept;
	ASSERT_TRUE(ReadFileText(target, kept));
	EXPECT_EQ(kept, "keep me");
}

TEST_F(CleanupRunTest, ProgramGetsExactlyThreeArgumentsWhateverItsFolderHolds)
{
	// The name holds what a shell would split, expand or execute. The run only succeeds if the
	// path reaches the system as one untouched word.
	std::string folder = fFolder.MakeFolder("a b \"quoted\" $HOME `id` \\ 'x'");
	// Kept outside the oddly named folder, because the script quotes this path in single quotes
	// and the folder's name contains some.
	std::string record = fFolder / "arguments";
	std::string program = folder + "/tidy";
	// The arguments, and then the mode and owner of the folder that holds the file.
	ASSERT_TRUE(WriteFileText(program,
	                          "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record +
	                                  "'\nstat -c '%a %u' \"${3%/*}\" >> '" + record + "'\n",
	                          0755));

	std::string result;
	CleanupRun run(program.c_str(), fPrivate.c_str());
	ASSERT_EQ(run.Run("<p>", 3, result), B_OK) << run.FailureReason();
	std::string arguments;
	ASSERT_TRUE(ReadFileText(record, arguments)) << "the program did not run";
	// The leading 3 is the script's argument count. The last line comes from stat on the third
	// argument with its final component cut off: mode 700 and this user as owner.
	EXPECT_EQ(arguments,
	          "3\n-q\n-m\n" + run.TemporaryPath() + "\n700 " + std::to_string(geteuid()) + "\n");
	EXPECT_TRUE(IsRunFile(run.TemporaryPath(), fPrivate)) << run.TemporaryPath();
	// The script never writes to its third argument, so the text comes back as it went in.
	EXPECT_EQ(result, "<p>");
	EXPECT_TRUE(LeftInPrivateFolder().empty());
}

// What decides is how the program ended and what lies at the file's path afterwards, not its exit
// status: "exit 3" after writing still replaces the text, while death by a signal discards
// whatever was written. The oversized row asks for 2147483648 bytes, one more than a signed 32-bit
// number can hold.
TEST_F(CleanupRunTest, MisbehavingProgramsDecideWhetherTheTextIsReplaced)
{
	struct Case
	{
		const char* name;
		std::string script; // empty: no program at all
		int mode;
		status_t status;
		// An empty string and null differ: the first expects the text to be replaced by nothing,
		// the second expects the marker to survive.
		const char* result; // what replaces the text; null when it stays
		const char* reason; // in the failure's reason; null on success
	} cases[] = {
	        {"empties the file", ": > \"$3\"", 0755, B_OK, "", nullptr},
	        {"rewrites the file and fails", "printf 'new' > \"$3\"; exit 3", 0755, B_OK, "new",
	         nullptr},
	        {"leaves the file alone", "exit 0", 0755, B_OK, "<p>old text", nullptr},
	        {"leaves more files in its folder", "printf 'x' > \"${3%/*}/backup\"", 0755, B_OK,
	         "<p>old text", nullptr},
	        {"is missing", "", 0755, B_ENTRY_NOT_FOUND, nullptr, "is missing"},
	        {"cannot be run", "exit 0", 0644, B_PERMISSION_DENIED, nullptr, "cannot be started"},
	        {"kills itself after truncating", ": > \"$3\"; kill -KILL $$", 0755, B_INTERRUPTED,
	         nullptr, "crashed (signal 9"},
	        {"crashes", "printf 'half' > \"$3\"; kill -SEGV $$", 0755, B_INTERRUPTED, nullptr,
	         "crashed (signal 11"},
	        {"ends on a termination signal", "printf 'half' > \"$3\"; kill -TERM $$", 0755,
	         B_INTERRUPTED, nullptr, "crashed (signal 15"},
	        {"is ended by the file-size signal", "printf 'half' > \"$3\"; kill -XFSZ $$", 0755,
	         B_FILE_TOO_LARGE, nullptr, "file-size limit"},
	        {"removes the file", "rm -f \"$3\"", 0755, B_ENTRY_NOT_FOUND, nullptr,
	         "removed the temporary file"},
	        {"puts a link in its place", "rm -f \"$3\"; ln -s /etc/passwd \"$3\"", 0755,
	         B_LINK_LIMIT, nullptr, "link"},
	        {"leaves a result larger than a text can hold", "truncate -s 2147483648 \"$3\"", 0755,
	         B_FILE_TOO_LARGE, nullptr, "2147483648 bytes, more than a text can hold"},
	        {"puts a folder in its place", "rm -f \"$3\"; mkdir \"$3\"", 0755, B_BAD_VALUE, nullptr,
	         "not a plain file"},
	};
	const std::string text = "<p>old text";

	for (const Case& row : cases) {
		std::string program = fFolder / "no-such-program";
		if (!row.script.empty()) {
			program = FakeProgram(row.script);
			// All rows share one script file, so the mode is set again for each; 0644 takes the
			// execute permission away.
			ASSERT_EQ(chmod(program.c_str(), row.mode), 0);
		}
		std::string result = "untouched";
		CleanupRun run(program.c_str(), fPrivate.c_str());
		status_t status = run.Run(text.data(), text.size(), result);
		// Root runs a file without execute permission all the same: no refusal to see.
		if (row.mode == 0644 && geteuid() == 0 && status != row.status)
			continue;
		EXPECT_EQ(status, row.status) << row.name << ": came " << strerror_status(status)
		                              << ", expected " << strerror_status(row.status);
		// A null result stands for the marker set before the run: a failed run must not touch the
		// caller's string.
		EXPECT_EQ(result, row.result != nullptr ? row.result : "untouched") << row.name;
		if (row.reason != nullptr) {
			EXPECT_NE(run.FailureReason().find(row.reason), std::string::npos)
			        << row.name << ": the reason was '" << run.FailureReason() << "'";
		}
		EXPECT_TRUE(LeftInPrivateFolder().empty()) << row.name << ": the run's folder is left";
	}
}

TEST_F(CleanupRunTest, ProgramThatHangsIsEndedAfterTheLimit)
{
	std::string pidFile = fFolder / "pid";
	// The shell waits on a child of its own, so ending only the shell would leave it behind.
	std::string program = FakeProgram("echo $$ > '" + pidFile + "'\nsleep 600\n: > \"$3\"");

	std::string result = "untouched";
	// The limit is in microseconds: 200 * 1000 is the 0.2 seconds that the message must name.
	CleanupRun run(program.c_str(), fPrivate.c_str(), 200 * 1000);
	status_t status = run.Run("<p>", 3, result);
	EXPECT_EQ(status, B_TIMED_OUT) << strerror_status(status);
	EXPECT_EQ(result, "untouched");
	EXPECT_EQ(run.FailureReason(), "the clean-up program ran past the time limit of 0.2 seconds "
	                               "and was ended");
	EXPECT_TRUE(LeftInPrivateFolder().empty());

	std::string pid;
	ASSERT_TRUE(ReadFileText(pidFile, pid));
	// The whole group was ended; its last member may take a moment to be reaped by init.
	pid_t group = atoi(pid.c_str());
	// atoi gives 0 for text that is no number, and kill with 0 or -1 would address this test's own
	// group or every process it may signal.
	ASSERT_GT(group, 1);
	bigtime_t deadline = MonotonicMicroseconds() + 10 * 1000000;
	// Signal 0 delivers nothing and only asks whether the group still has a member. The script's
	// own process id serves as the group's id here.
	while (kill(-group, 0) == 0 && MonotonicMicroseconds() < deadline)
		usleep(1000);
	EXPECT_EQ(kill(-group, 0), -1) << "a process of the hung program's group is still running";
}

// When the run cannot make its folder it has to stop before starting the program; the script would
// leave a file named "ran" as evidence.
TEST_F(CleanupRunTest, FolderThatCannotBeMadeLeavesTheTextAlone)
{
	std::string program = FakeProgram("printf 'ran' > '" + fFolder / "ran" + "'");
	std::string file = fFolder / "a-file";
	ASSERT_TRUE(WriteFileText(file, "x"));
	std::string readOnly = fFolder.MakeFolder("read-only");
	// 0500 lets the folder be listed and entered, but nothing can be created in it.
	ASSERT_EQ(chmod(readOnly.c_str(), 0500), 0);

	struct Case
	{
		const char* name;
		std::string folder;
		status_t status;
	} cases[] = {
	        {"missing folder", fFolder / "missing", B_ENTRY_NOT_FOUND},
	        {"a file in the folder's place", file, B_NOT_A_DIRECTORY},
	        {"a folder without write permission", readOnly, B_PERMISSION_DENIED},
	        {"no folder given", "", B_BAD_VALUE},
	};
	for (const Case& row : cases) {
		// Root writes into a folder without write permission all the same.
		if (row.status == B_PERMISSION_DENIED && geteuid() == 0)
			continue;
		std::string result = "untouched";
		CleanupRun run(program.c_str(), row.folder.c_str());
		status_t status = run.Run("<p>", 3, result);
		EXPECT_EQ(status, row.status) << row.name << ": came " << strerror_status(status);
		EXPECT_EQ(result, "untouched") << row.name;
		EXPECT_NE(run.FailureReason().find("cannot make a temporary folder"), std::string::npos)
		        << row.name << ": " << run.FailureReason();
	}
	// Checked once after the loop, since a single start in any row would have left the file.
	EXPECT_FALSE(PathExists(fFolder / "ran")) << "the program ran without a temporary file";
}

TEST_F(CleanupRunTest, RunsAtOnceOnRealThreadsShareNothing)
{
	// Pages of different lengths, so that one run's file would show in another's result.
	const int RUNS = 8;
	std::vector<std::string> texts;
	std::vector<std::string> expected;
	for (int index = 0; index < RUNS; index++) {
		std::string text = "<title>run " + std::to_string(index) + "</title>";
		// Run 0 gets 200 lines and run 7 gets 1600, and every line carries its run's number.
		for (int line = 0; line < 200 * (index + 1); line++)
			text += "<p>run " + std::to_string(index) + " line " + std::to_string(line) + "\n";
		texts.push_back(text);
		// Made one after another before the threads start: TidiedCopy uses one fixed file name in
		// the folder, so parallel calls would overwrite each other's copy.
		expected.push_back(TidiedCopy(fFolder, text));
	}

	// Sized in advance, so each thread writes to its own element and the vector never reallocates
	// under another.
	std::vector<std::string> results(RUNS);
	std::vector<status_t> statuses(RUNS, B_ERROR);
	std::vector<std::thread> threads;
	for (int index = 0; index < RUNS; index++) {
		// index is captured by value because the loop goes on changing it; the vectors are
		// captured by reference and outlive the threads, which are joined below.
		threads.emplace_back([&, index] {
			CleanupRun run(TIDY.c_str(), fPrivate.c_str());
			statuses[index] = run.Run(texts[index].data(), texts[index].size(), results[index]);
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	for (int index = 0; index < RUNS; index++) {
		EXPECT_EQ(statuses[index], B_OK) << "run " << index;
		EXPECT_TRUE(results[index] == expected[index])
		        << "run " << index << ": came " << results[index].size() << " bytes, expected "
		        << expected[index].size();
	}
	EXPECT_TRUE(LeftInPrivateFolder().empty());
}

TEST_F(CleanupRunTest, TimeoutComesFromTheEnvironment)
{
	struct Case
	{
		// Unset and set to an empty string are separate rows, yet both give the default without a
		// complaint.
		const char* value; // null: unset
		bigtime_t timeout;
		const char* problem; // null: none is said
	} cases[] = {
	        {nullptr, CleanupRun::DEFAULT_TIMEOUT, nullptr},
	        {"", CleanupRun::DEFAULT_TIMEOUT, nullptr},
	        {"2", 2000000, nullptr},
	        {"0.25", 250000, nullptr},
	        {"0", CleanupRun::DEFAULT_TIMEOUT, "='0' is not a positive number"},
	        {"-5", CleanupRun::DEFAULT_TIMEOUT, "='-5' is not a positive number"},
	        {"ten", CleanupRun::DEFAULT_TIMEOUT, "='ten' is not a number"},
	        {"3s", CleanupRun::DEFAULT_TIMEOUT, "='3s' has characters after the number"},
	        {"5 ", CleanupRun::DEFAULT_TIMEOUT, "='5 ' has characters after the number"},
	        {"inf", CleanupRun::DEFAULT_TIMEOUT, "='inf' is too large"},
	        {"nan", CleanupRun::DEFAULT_TIMEOUT, "='nan' is not a number"},
	        {"1e999", CleanupRun::DEFAULT_TIMEOUT, "='1e999' is too large"},
	        {"2e9", CleanupRun::DEFAULT_TIMEOUT, "='2e9' is too large"},
	        {"1e-999", CleanupRun::DEFAULT_TIMEOUT, "='1e-999' is too small"},
	        {"1\x1b[2J", CleanupRun::DEFAULT_TIMEOUT,
	         "='1\\x1b[2J' has characters after the number"},
	};
	const char* saved = getenv("TRIMLET_TIMEOUT_SECONDS");
	// Copied at once, because the pointer from getenv may no longer hold the old value after
	// setenv or unsetenv.
	std::string savedValue = saved != nullptr ? saved : "";
	for (const Case& row : cases) {
		std::string name = row.value != nullptr ? row.value : "(unset)";
		if (row.value == nullptr)
			unsetenv("TRIMLET_TIMEOUT_SECONDS");
		else
			setenv("TRIMLET_TIMEOUT_SECONDS", row.value, 1);
		EXPECT_EQ(CleanupRun::TimeoutFromEnvironment(), row.timeout) << name;
		// On success the call must clear this text; without the marker, a call that never wrote to
		// it would pass as well.
		std::string problem = "left as it was";
		EXPECT_EQ(CleanupRun::TimeoutFromEnvironment(&problem), row.timeout) << name;
		if (row.problem == nullptr) {
			EXPECT_EQ(problem, "") << name;
			continue;
		}
		// For "3s" the whole message is "TRIMLET_TIMEOUT_SECONDS='3s' has characters after the
		// number; the time limit is 60 seconds". The row with an escape byte expects it spelled
		// out as \x1b, so that it cannot act on a terminal.
		EXPECT_EQ(problem, std::string("TRIMLET_TIMEOUT_SECONDS") + row.problem +
		                           "; the time limit is 60 seconds")
		        << name;
	}
	// Reached even after failed checks, since the loop uses only EXPECT; later tests in the
	// process see the environment as it was.
	if (saved != nullptr)
		setenv("TRIMLET_TIMEOUT_SECONDS", savedValue.c_str(), 1);
	else
		unsetenv("TRIMLET_TIMEOUT_SECONDS");
}

} // namespace
