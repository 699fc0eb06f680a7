// The clean-up run against the real tidy and against small programs that misbehave.
#include "CleanupRun.h"
#include "TestFolder.h"
#include "TidyReference.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

bigtime_t
MonotonicMicroseconds()
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return bigtime_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

std::vector<std::string>
TestPages()
{
	std::vector<std::string> pages;
	if (DIR* folder = opendir(HTML_TEST_PAGES)) {
		while (dirent* entry = readdir(folder)) {
			if (entry->d_name[0] != '.')
				pages.push_back(std::string(HTML_TEST_PAGES) + "/" + entry->d_name);
		}
		closedir(folder);
	}
	std::sort(pages.begin(), pages.end());
	return pages;
}

class CleanupRunTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(fFolder.Path().empty());
		fTemporary = fFolder / "Quillet.tmp";
	}

	// A fake program of the test's own: a shell script that gets the temporary file's path
	// as its third argument.
	std::string FakeProgram(const std::string& body)
	{
		std::string path = fFolder / "fake-program";
		EXPECT_TRUE(WriteWholeFile(path, "#!/bin/sh\n" + body + "\n", 0755));
		return path;
	}

	TestFolder fFolder;
	std::string fTemporary;
};

TEST_F(CleanupRunTest, RealPagesComeBackAsTidyLeavesACopy)
{
	std::vector<std::string> pages = TestPages();
	ASSERT_FALSE(pages.empty()) << "no test pages in " << HTML_TEST_PAGES;
	ASSERT_TRUE(access(TIDY.c_str(), X_OK) == 0) << "tidy is not installed at '" << TIDY << "'";

	for (const std::string& page : pages) {
		std::string text;
		ASSERT_TRUE(ReadWholeFile(page, text)) << page;
		std::string expected = TidiedCopy(fFolder, text);

		std::string result = "not replaced";
		status_t status =
		        CleanupRun(TIDY.c_str(), fTemporary.c_str()).Run(text.data(), text.size(), result);
		EXPECT_EQ(status, B_OK) << page << ": " << strerror_status(status);
		EXPECT_TRUE(result == expected) << page << ": the run gave " << result.size()
		                                << " bytes, tidy on a copy " << expected.size();
		EXPECT_FALSE(PathExists(fTemporary)) << page << ": the temporary file was left behind";
	}
}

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
		status_t status = CleanupRun(TIDY.c_str(), fTemporary.c_str())
		                          .Run(row.text.data(), row.text.size(), result);
		EXPECT_EQ(status, B_OK) << row.name << ": " << strerror_status(status);
		EXPECT_EQ(result, expected) << row.name;
		EXPECT_FALSE(PathExists(fTemporary)) << row.name;
	}
}

TEST_F(CleanupRunTest, LeftoverTemporaryFileIsTruncatedFirst)
{
	std::string text = "<p>short";
	std::string expected = TidiedCopy(fFolder, text);
	ASSERT_TRUE(WriteWholeFile(fTemporary, std::string(20000, 'L') + "</html>", 0644));

	std::string result;
	ASSERT_EQ(CleanupRun(TIDY.c_str(), fTemporary.c_str()).Run(text.data(), text.size(), result),
	          B_OK);
	EXPECT_EQ(result, expected);
	EXPECT_FALSE(PathExists(fTemporary));
}

TEST_F(CleanupRunTest, ProgramGetsExactlyThreeArgumentsWhateverItsFolderHolds)
{
	std::string folder = fFolder.MakeFolder("a b \"quoted\" $HOME `id` \\ 'x'");
	std::string record = fFolder / "arguments";
	std::string program = folder + "/tidy";
	ASSERT_TRUE(WriteWholeFile(
	        program, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record + "'\n", 0755));

	std::string result;
	ASSERT_EQ(CleanupRun(program.c_str(), fTemporary.c_str()).Run("<p>", 3, result), B_OK);
	std::string arguments;
	ASSERT_TRUE(ReadWholeFile(record, arguments)) << "the program did not run";
	EXPECT_EQ(arguments, "3\n-q\n-m\n" + fTemporary + "\n");
	EXPECT_EQ(result, "<p>");
}

TEST_F(CleanupRunTest, MisbehavingProgramsDecideWhetherTheTextIsReplaced)
{
	struct Case
	{
		const char* name;
		std::string script; // empty: no program at all
		status_t status;
		const char* result; // what replaces the text; null when it stays
	} cases[] = {
	        {"empties the file", ": > \"$3\"", B_OK, ""},
	        {"rewrites the file and fails", "printf 'new' > \"$3\"; exit 3", B_OK, "new"},
	        {"leaves the file alone", "exit 0", B_OK, "<p>old text"},
	        {"is missing", "", B_OK, "<p>old text"},
	        {"kills itself after truncating", ": > \"$3\"; kill -KILL $$", B_INTERRUPTED, nullptr},
	        {"ends on a termination signal", "printf 'half' > \"$3\"; kill -TERM $$", B_INTERRUPTED,
	         nullptr},
	        {"removes the file", "rm -f \"$3\"", B_ENTRY_NOT_FOUND, nullptr},
	        {"puts a link in its place", "rm -f \"$3\"; ln -s /etc/passwd \"$3\"", B_LINK_LIMIT,
	         nullptr},
	};
	const std::string text = "<p>old text";

	for (const Case& row : cases) {
		std::string program =
		        row.script.empty() ? fFolder / "no-such-program" : FakeProgram(row.script);
		std::string result = "untouched";
		status_t status = CleanupRun(program.c_str(), fTemporary.c_str())
		                          .Run(text.data(), text.size(), result);
		EXPECT_EQ(status, row.status) << row.name << ": came " << strerror_status(status)
		                              << ", expected " << strerror_status(row.status);
		EXPECT_EQ(result, row.result != nullptr ? row.result : "untouched") << row.name;
		EXPECT_FALSE(PathExists(fTemporary)) << row.name << ": the temporary file is left";
	}
}

TEST_F(CleanupRunTest, ProgramThatHangsIsEndedAfterTheLimit)
{
	std::string pidFile = fFolder / "pid";
	// The shell waits on a child of its own, so ending only the shell would leave it behind.
	std::string program = FakeProgram("echo $$ > '" + pidFile + "'\nsleep 600\n: > \"$3\"");

	std::string result = "untouched";
	status_t status =
	        CleanupRun(program.c_str(), fTemporary.c_str(), 200 * 1000).Run("<p>", 3, result);
	EXPECT_EQ(status, B_TIMED_OUT) << strerror_status(status);
	EXPECT_EQ(result, "untouched");
	EXPECT_FALSE(PathExists(fTemporary));

	std::string pid;
	ASSERT_TRUE(ReadWholeFile(pidFile, pid));
	// The whole group was ended; its last member may take a moment to be reaped by init.
	pid_t group = atoi(pid.c_str());
	ASSERT_GT(group, 1);
	bigtime_t deadline = MonotonicMicroseconds() + 10 * 1000000;
	while (kill(-group, 0) == 0 && MonotonicMicroseconds() < deadline)
		usleep(1000);
	EXPECT_EQ(kill(-group, 0), -1) << "a process of the hung program's group is still running";
}

TEST_F(CleanupRunTest, TemporaryFileThatCannotBeMadeLeavesTheTextAlone)
{
	std::string target = fFolder / "target";
	ASSERT_TRUE(WriteWholeFile(target, "keep me"));
	std::string link = fFolder / "link.tmp";
	ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
	std::string program = FakeProgram("printf 'ran' > '" + fFolder / "ran" + "'");

	struct Case
	{
		const char* name;
		std::string temporaryPath;
		status_t status;
	} cases[] = {
	        {"link at the leaf", link, B_LINK_LIMIT},
	        {"missing folder", fFolder / "missing/Quillet.tmp", B_ENTRY_NOT_FOUND},
	        {"a folder in its place", fFolder.MakeFolder("folder.tmp"), B_IS_A_DIRECTORY},
	};
	for (const Case& row : cases) {
		std::string result = "untouched";
		status_t status =
		        CleanupRun(program.c_str(), row.temporaryPath.c_str()).Run("<p>", 3, result);
		EXPECT_EQ(status, row.status) << row.name << ": came " << strerror_status(status);
		EXPECT_EQ(result, "untouched") << row.name;
	}
	EXPECT_FALSE(PathExists(fFolder / "ran")) << "the program ran without a temporary file";
	std::string kept;
	ASSERT_TRUE(ReadWholeFile(target, kept));
	EXPECT_EQ(kept, "keep me");
	EXPECT_TRUE(PathExists(link)) << "a link that was not made by the run was removed";
}

TEST_F(CleanupRunTest, TimeoutComesFromTheEnvironment)
{
	struct Case
	{
		const char* value; // null: unset
		bigtime_t timeout;
	} cases[] = {
	        {nullptr, CleanupRun::DEFAULT_TIMEOUT},
	        {"", CleanupRun::DEFAULT_TIMEOUT},
	        {"2", 2000000},
	        {"0.25", 250000},
	        {"0", CleanupRun::DEFAULT_TIMEOUT},
	        {"-5", CleanupRun::DEFAULT_TIMEOUT},
	        {"ten", CleanupRun::DEFAULT_TIMEOUT},
	        {"3s", CleanupRun::DEFAULT_TIMEOUT},
	        {"inf", CleanupRun::DEFAULT_TIMEOUT},
	        {"nan", CleanupRun::DEFAULT_TIMEOUT},
	};
	const char* saved = getenv("TRIMLET_TIMEOUT_SECONDS");
	std::string savedValue = saved != nullptr ? saved : "";
	for (const Case& row : cases) {
		if (row.value == nullptr)
			unsetenv("TRIMLET_TIMEOUT_SECONDS");
		else
			setenv("TRIMLET_TIMEOUT_SECONDS", row.value, 1);
		EXPECT_EQ(CleanupRun::TimeoutFromEnvironment(), row.timeout)
		        << (row.value != nullptr ? row.value : "(unset)");
	}
	if (saved != nullptr)
		setenv("TRIMLET_TIMEOUT_SECONDS", savedValue.c_str(), 1);
	else
		unsetenv("TRIMLET_TIMEOUT_SECONDS");
}

} // namespace
