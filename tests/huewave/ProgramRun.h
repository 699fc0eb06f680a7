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

// This process's environment with each "NAME=value" of settings in place of NAME's own, and
// the leak checker's list of the suppressions it used turned off (it is not a program's
// output).
std::vector<std::string> ProgramEnvironment(const std::vector<std::string>& settings = {});

// input is written to the program's standard input, which is then closed. The program runs
// in ProgramEnvironment().
ProgramResult RunWithInput(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& input = "");

#endif // TESTS_HUEWAVE_PROGRAM_RUN_H
