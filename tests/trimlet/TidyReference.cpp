// What the real tidy makes of a text, for the tests to compare a clean-up with.
#include "TidyReference.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

const std::string TIDY = TIDY_PROGRAM;

std::string
TidiedCopy(const TestFolder& folder, const std::string& text)
{
	std::string copy = folder / "tidied-copy.html";
	EXPECT_TRUE(WriteWholeFile(copy, text));
	int status = RunProgram(TIDY, {"-q", "-m", copy}, "", "/dev/null");
	EXPECT_TRUE(WIFEXITED(status)) << "tidy did not run on the copy: " << status;
	std::string result;
	EXPECT_TRUE(ReadWholeFile(copy, result));
	return result;
}
