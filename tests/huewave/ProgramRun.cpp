// Runs a program as a child with given arguments and standard input, keeping its output.
#include "ProgramRun.h"

#include "TestFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a program with posix_spawn, its three standard streams tied to files in a TestFolder,
// waits for it to end and reads the files back into a ProgramResult. With files instead of pipes,
// the child cannot stall on a full pipe while the parent only waits. When the input cannot be
// written, the spawn fails or the wait fails, the result goes back with status -1 and no output.
extern char** environ;

std::vector<std::string>
ProgramEnvironment(const std::vector<std::string>& settings)
{
	// The settings go in first, so an inherited variable is copied only if its name is not yet
	// taken.
	std::vector<std::string> environment = settings;
	environment.emplace_back("LSAN_OPTIONS=print_suppressions=0");
	for (char** variable = environ; *variable != nullptr; variable++) {
		std::string name(*variable, strcspn(*variable, "="));
		bool replaced = false;
		// Comparing one character more than the name takes in the "=": "PATH=" matches "PATH=/bin"
		// but not "PATH_X=1".
		for (const std::string& setting : environment)
			replaced = replaced || setting.compare(0, name.size() + 1, name + "=") == 0;
		if (!replaced)
			environment.emplace_back(*variable);
	}
	return environment;
}

ProgramResult
RunWithInput(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& input)
{
	ProgramResult result;
	TestFolder folder;
	std::string inputPath = folder / "input";
	std::string outputPath = folder / "output";
	std::string errorPath = folder / "errors";
	if (!WriteWholeFile(inputPath, input))
		return result;

	std::vector<std::string> strings{program};
	strings.insert(strings.end(), arguments.begin(), arguments.end());
	// These pointers lead into the buffers of strings, which must stay unchanged until the spawn.
	// The program comes first, so without arguments the child sees argc 1.
	std::vector<char*> argv;
	for (std::string& string : strings)
		argv.push_back(string.data());
	argv.push_back(nullptr);

	std::vector<std::string> environment = ProgramEnvironment();
	std::vector<char*> envp;
	for (std::string& variable : environment)
		envp.push_back(variable.data());
	envp.push_back(nullptr);

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
	                                 O_WRONLY | O_CREAT | O_TRUNC, 0644);
	posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
	                                 O_WRONLY | O_CREAT | O_TRUNC, 0644);
	pid_t child;
	// The error comes back as the return value, not in errno, and the program is taken as a path,
	// without a search through PATH.
	int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
	posix_spawn_file_actions_destroy(&actions);
	if (error != 0)
		return result;
	int status = 0;
	// A signal may interrupt the wait while the child still runs, so EINTR means waiting again.
	while (waitpid(child, &status, 0) < 0) {
		if (errno != EINTR)
			return result;
	}
	// A child ended by a signal keeps status -1, yet what it wrote is still read below.
	if (WIFEXITED(status))
		result.status = WEXITSTATUS(status);
	ReadWholeFile(outputPath, result.output);
	ReadWholeFile(errorPath, result.errors);
	return result;
}
