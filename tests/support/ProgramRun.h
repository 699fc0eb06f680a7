// Running another program from a test: started directly with an argument vector (never
// through a shell), its two outputs collected, each run bounded.
#ifndef _PROGRAM_RUN_H
#define _PROGRAM_RUN_H

#include <chrono>
#include <string>
#include <vector>

struct ProgramResult
{
	// The exit status; 128 and the signal's number for a program a signal ended; -1 for one
	// that could not be started.
	int exitStatus = -1;
	std::string output;
	std::string errorOutput;
	// Killed by the run for taking longer than its limit.
	bool timedOut = false;
};

// Long enough for any run here under the sanitizers; a hang still fails before CTest's own
// limit ends the whole test program.
const std::chrono::seconds RUN_LIMIT(240);

struct RunOptions
{
	// "NAME=value" replaces or adds a variable of the test's own environment, "NAME" alone
	// removes it.
	std::vector<std::string> environment;
	// The test's own when empty.
	std::string workingFolder;
	// Standard input; /dev/null when empty.
	std::string input;
	// A program still running after it is killed (SIGKILL) and the result says so.
	std::chrono::milliseconds limit = RUN_LIMIT;
};

// A run that changes the environment only, or gives standard input only.
RunOptions WithEnvironment(const std::vector<std::string>& environment);
RunOptions WithInput(const std::string& input);

// A program named without a folder is looked for on the PATH.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const RunOptions& options = {});

// Runs program and waits for it without a bound; its raw wait status, or -1 when it could
// not be started. Its standard output and error go to the files named, when given (the same
// file for both keeps them in the order written).
int RunProgramToFiles(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& outputPath = "", const std::string& errorPath = "");

// The test's environment with the changes made, as RunOptions::environment describes them.
// The leak checker's list of the suppressions it used is turned off unless a change sets
// LSAN_OPTIONS: it is no program's output.
std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes);

// A result in a form for failure messages.
std::string Describe(const ProgramResult& result);

#endif // _PROGRAM_RUN_H
