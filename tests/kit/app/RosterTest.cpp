// BRoster::Launch: documents reach the opening program as one argument, never via a shell.
#include "AppTestSupport.h"

#include <app/Roster.h>
#include <kernel/OS.h>
#include <storage/Entry.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Points $KIT_OPEN at a script of the test's own for the life of the fixture.
class RosterTest : public testing::Test
{
protected:
	void SetUp() override
	{
		const char* previous = getenv("KIT_OPEN");
		fHadPrevious = previous != nullptr;
		if (fHadPrevious)
			fPrevious = previous;
		fRecord = fFolder / "record";
	}
	void TearDown() override
	{
		if (fHadPrevious)
			setenv("KIT_OPEN", fPrevious.c_str(), 1);
		else
			unsetenv("KIT_OPEN");
	}

	// A program that writes each of its arguments, ended by a zero byte, to the record
	// file, then runs tail (for instance "exit 3").
	void UseOpener(const std::string& tail = "exit 0")
	{
		std::string script = fFolder / "opener";
		WriteFileText(
		        script,
		        "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\0' \"$argument\"; done > '" +
		                fRecord + ".part'\nmv '" + fRecord + ".part' '" + fRecord + "'\n" + tail +
		                "\n",
		        0755);
		setenv("KIT_OPEN", script.c_str(), 1);
	}

	std::vector<std::string> RecordedArguments()
	{
		std::vector<std::string> arguments;
		std::string text = ReadFileText(fRecord);
		size_t start = 0;
		for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
			arguments.push_back(text.substr(start, end - start));
		return arguments;
	}

	status_t LaunchPath(const std::string& path, team_id* team = nullptr)
	{
		BEntry entry(path.c_str());
		entry_ref ref;
		EXPECT_EQ(entry.GetRef(&ref), B_OK) << path;
		return be_roster->Launch(&ref, nullptr, team);
	}

	ScratchFolder fFolder;
	std::string fRecord;
	bool fHadPrevious = false;
	std::string fPrevious;
};

} // namespace

TEST_F(RosterTest, ADocumentPathArrivesAsExactlyOneArgument)
{
	const char* names[] = {
	        "plain.html",
	        "with  two spaces.html",
	        "it's \"quoted\".html",
	        "$HOME and $(id) and `id`.html",
	        "semi;colon | pipe & amp > gt.html",
	        "new\nline.html",
	        "star * and ? and ~.html",
	};
	for (const char* name : names) {
		UseOpener();
		unlink(fRecord.c_str());
		std::string path = fFolder / name;
		WriteFileText(path, "<html></html>");
		ASSERT_EQ(LaunchPath(path), B_OK) << name;
		// The opener may still be running when Launch returns.
		ASSERT_TRUE(WaitUntil([&] { return !ReadFileText(fRecord).empty(); })) << name;
		EXPECT_EQ(RecordedArguments(), std::vector<std::string>{path}) << name;
	}
}

TEST_F(RosterTest, AMissingDocumentIsNotFoundAndNothingStarts)
{
	UseOpener();
	entry_ref ref;
	BEntry entry((fFolder / "missing.html").c_str());
	ASSERT_EQ(entry.GetRef(&ref), B_OK);
	EXPECT_EQ(be_roster->Launch(&ref), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(be_roster->Launch((const entry_ref*)nullptr), B_BAD_VALUE);
	EXPECT_FALSE(PathExists(fRecord));
}

TEST_F(RosterTest, AProgramThatCannotRunIsALaunchFailure)
{
	std::string document = fFolder / "page.html";
	WriteFileText(document, "x");
	struct Row
	{
		const char* label;
		std::string program; // empty: the opener script with the tail below
		std::string tail;
		status_t expected;
	} rows[] = {
	        {"missing program", fFolder / "no-such-program", "", B_LAUNCH_FAILED},
	        {"not executable", document, "", B_LAUNCH_FAILED},
	        {"exit 127", "", "exit 127", B_LAUNCH_FAILED},
	        {"exit 126", "", "exit 126", B_LAUNCH_FAILED},
	        {"no application for it", "", "exit 3", B_LAUNCH_FAILED_NO_PREFERRED_APP},
	        {"success", "", "exit 0", B_OK},
	};
	for (const Row& row : rows) {
		if (row.program.empty())
			UseOpener(row.tail);
		else
			setenv("KIT_OPEN", row.program.c_str(), 1);
		EXPECT_EQ(LaunchPath(document), row.expected) << row.label;
	}
}

TEST_F(RosterTest, AProgramThatKeepsRunningCountsAsStarted)
{
	// The opener records its arguments, then waits until the test ends it.
	UseOpener("exec sleep 600");
	std::string document = fFolder / "long.html";
	WriteFileText(document, "x");
	team_id team = -1;
	ASSERT_EQ(LaunchPath(document, &team), B_OK);
	ASSERT_GT(team, 0);
	ASSERT_TRUE(WaitUntil([&] { return PathExists(fRecord); }));
	EXPECT_EQ(kill(pid_t(team), 0), 0) << "still running when Launch returned";
	kill(pid_t(team), SIGTERM);
	// The roster reaps it in the background: it does not stay a zombie.
	ASSERT_TRUE(WaitUntil([&] { return kill(pid_t(team), 0) != 0; }));
}
