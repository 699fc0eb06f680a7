// Runs a program as a child with given arguments and standard input, keeping its output.
#ifndef TESTS_HUEWAVE_PROGRAM_RUN_H
#define TESTS_HUEWAVE_PROGRAM_RUN_H

#include <string>
#include <vector>

struct ProgramResult
{
	// The exit status, or -1 when the program did not exit normally or could not start.
	int status = -1;
	std::string output;
	std::string errors;
};

// input is written to the program's standard input, which is then closed. The sanitizers'
// own reports on a clean exit are not part of what the program writes, so they are turned
// off for it.
ProgramResult RunWithInput(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& input = "");

#endif // TESTS_HUEWAVE_PROGRAM_RUN_H
