// Runs the real quillet program in a test and collects what it wrote and how it ended.
#ifndef _QUILLET_RUN_H
#define _QUILLET_RUN_H

#include "ProgramRun.h"

#include <string>
#include <vector>

// The program of the build, as RunProgram() runs it, in an environment that is the test's own
// with the given variables replaced ("NAME=value") or removed ("NAME"), in the given working
// folder (the test's own when empty).
ProgramResult RunQuillet(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {},
                         const std::string& workingFolder = "",
                         std::chrono::milliseconds limit = RUN_LIMIT);

#endif // _QUILLET_RUN_H
