// Runs the real quillet program in a test and collects what it wrote and how it ended.
#ifndef _QUILLET_RUN_H
#define _QUILLET_RUN_H

#include <chrono>
#include <string>
#include <vector>

struct QuilletResult
{
	int exitStatus = -1;
	std::string output;
	std::string errorOutput;
	// Ended by the run for taking longer than its limit.
	bool timedOut = false;
};

// Long enough for any run here under the sanitizers; a hang still fails before CTest's own
// limit ends the whole test program.
const std::chrono::seconds RUN_LIMIT(240);

// The program is started directly with an argument vector, in an environment that is the
// test's own with the given variables replaced ("NAME=value") or removed ("NAME"), in the
// given working folder (the test's own when empty).
// A program still running after limit is killed (SIGKILL) and the result says so.
QuilletResult RunQuillet(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {},
                         const std::string& workingFolder = "",
                         std::chrono::seconds limit = RUN_LIMIT);
// The same for another program of the build.
QuilletResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {},
                         const std::string& workingFolder = "",
                         std::chrono::seconds limit = RUN_LIMIT);

// A result in a form for failure messages.
std::string Describe(const QuilletResult& result);

#endif // _QUILLET_RUN_H
