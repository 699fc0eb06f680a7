// Starting the quillet program of the build.
#include "QuilletRun.h"

// Packs the environment changes, working folder and time limit into RunOptions, runs the build's
// program with them through RunProgram and returns its result as is.
ProgramResult
RunQuillet(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
           const std::string& workingFolder, std::chrono::milliseconds limit)
{
	RunOptions options;
	options.environment = environment;
	options.workingFolder = workingFolder;
	options.limit = limit;
	return RunProgram(QUILLET_PROGRAM, arguments, options);
}
