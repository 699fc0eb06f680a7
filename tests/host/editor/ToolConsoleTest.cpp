// A tool's console lines caught for one call: passed on whole, the error lines found.
#include "ToolConsole.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace {

TEST(ToolConsoleTest, ErrorLinesAreThoseWithTheMarker)
{
	struct Case
	{
		const char* name;
		const char* line;
		const char* text; // empty: not an error line
	} cases[] = {
	        {"the add-ons' form", "ERROR: Trimlet: tidy is missing", "Trimlet: tidy is missing"},
	        {"lower case", "error: no room", "no room"},
	        {"no space after the marker", "Error:cut short", "cut short"},
	        {"a carriage return at the end", "ERROR: x\r", "x"},
	        {"a plain line", "No errors occured writing the Attribute", ""},
	        {"error later in the line", "An error occured writing the Attribute", ""},
	        {"the marker alone", "ERROR:", ""},
	        {"the marker and spaces", "ERROR:   ", ""},
	        {"the word without a colon", "ERRORS seen: none", ""},
	        {"an empty line", "", ""},
	};
	for (const Case& row : cases) {
		EXPECT_EQ(ToolConsole::ErrorText(row.line), row.text) << row.name;
	}
}

class ToolConsoleCallTest : public testing::Test
{
protected:
	// Descriptor 1 leads to a file of the test's own while the test runs.
	void SetUp() override
	{
		char pattern[] = "/tmp/toolconsole-XXXXXX";
		int file = mkstemp(pattern);
		ASSERT_GE(file, 0);
		fPath = pattern;
		fflush(stdout);
		fSaved = dup(STDOUT_FILENO);
		ASSERT_GE(dup2(file, STDOUT_FILENO), 0);
		close(file);
	}
	void TearDown() override
	{
		fflush(stdout);
		dup2(fSaved, STDOUT_FILENO);
		close(fSaved);
		if (HasFailure()) {
			std::string text = PassedOn();
			fprintf(stderr, "what reached the standard output:\n%s\n", text.c_str());
		}
		unlink(fPath.c_str());
	}

	std::string PassedOn()
	{
		fflush(stdout);
		std::string text;
		FILE* file = fopen(fPath.c_str(), "rb");
		char buffer[4096];
		size_t count;
		while (file != nullptr && (count = fread(buffer, 1, sizeof(buffer), file)) > 0)
			text.append(buffer, count);
		if (file != nullptr)
			fclose(file);
		return text;
	}

	std::string fPath;
	int fSaved = -1;
};

TEST_F(ToolConsoleCallTest, EverythingIsPassedOnAndTheErrorLinesAnswered)
{
	// Buffered lines, a direct write and a program the tool starts all reach the same place.
	std::string errors = ToolConsole::Call([] {
		printf("a plain line\n");
		printf("ERROR: first cause\n");
		// Buffered lines go before the direct write only when flushed, as anywhere.
		fflush(stdout);
		const char line[] = "ERROR: written directly\n";
		EXPECT_EQ(write(STDOUT_FILENO, line, sizeof(line) - 1), ssize_t(sizeof(line) - 1));
		const char* arguments[] = {"/bin/sh", "-c", "echo 'ERROR: from a child'", nullptr};
		pid_t child;
		ASSERT_EQ(posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(arguments),
		                      environ),
		          0);
		int status;
		waitpid(child, &status, 0);
		printf("last, without a newline");
	});
	EXPECT_EQ(errors, "first cause\nwritten directly\nfrom a child");
	EXPECT_EQ(PassedOn(), "a plain line\nERROR: first cause\nERROR: written directly\n"
	                      "ERROR: from a child\nlast, without a newline");

	// Lines printed outside a call are not the next call's.
	printf("ERROR: outside any call\n");
	EXPECT_EQ(ToolConsole::Call([] { printf("quiet\n"); }), "");
}

TEST_F(ToolConsoleCallTest, LargeOutputIsPassedOnWhole)
{
	std::string line(999, 'x');
	line += '\n';
	std::string errors = ToolConsole::Call([&] {
		for (int count = 0; count < 3000; count++)
			fputs(line.c_str(), stdout);
		printf("ERROR: after three megabytes\n");
	});
	std::string passed = PassedOn();
	EXPECT_EQ(passed.size(), 3000 * line.size() + 29);
	EXPECT_EQ(errors, "after three megabytes");
	EXPECT_EQ(passed.compare(passed.size() - 29, 29, "ERROR: after three megabytes\n"), 0);
}

} // namespace
