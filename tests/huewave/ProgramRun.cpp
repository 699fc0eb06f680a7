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

extern char** environ;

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
	std::vector<char*> argv;
	for (std::string& string : strings)
		argv.push_back(string.data());
	argv.push_back(nullptr);

	// The leak checker's list of the suppressions it used is not the program's output.
	std::vector<std::string> environment;
	for (char** variable = environ; *variable != nullptr; variable++) {
		if (strncmp(*variable, "LSAN_OPTIONS=", 13) != 0)
			environment.emplace_back(*variable);
	}
	environment.emplace_back("LSAN_OPTIONS=print_suppressions=0");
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
	int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
	posix_spawn_file_actions_destroy(&actions);
	if (error != 0)
		return result;
	int status = 0;
	while (waitpid(child, &status, 0) < 0) {
		if (errno != EINTR)
			return result;
	}
	if (WIFEXITED(status))
		result.status = WEXITSTATUS(status);
	ReadWholeFile(outputPath, result.output);
	ReadWholeFile(errorPath, result.errors);
	return result;
}
