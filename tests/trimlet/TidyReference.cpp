// What the real tidy makes of a text, for the tests to compare a clean-up with.
#include "TidyReference.h"

#include "AppTestSupport.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

const std::string TIDY = TIDY_PROGRAM;

std::string
TidiedCopy(const ScratchFolder& folder, const std::string& text)
{
	std::string copy = folder / "tidied-copy.html";
	EXPECT_TRUE(WriteFileText(copy, text));
	int status = RunProgramToFiles(TIDY, {"-q", "-m", copy}, "", "/dev/null");
	EXPECT_TRUE(WIFEXITED(status)) << "tidy did not run on the copy: " << status;
	std::string result;
	EXPECT_TRUE(ReadFileText(copy, result));
	return result;
}
