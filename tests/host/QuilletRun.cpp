// Starting the quillet program and collecting its two outputs without a deadlock.
#include "QuilletRun.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::vector<std::string>
MergedEnvironment(const std::vector<std::string>& changes)
{
	std::vector<std::string> merged;
	for (char** variable = environ; *variable != nullptr; variable++) {
		std::string entry(*variable);
		std::string name = entry.substr(0, entry.find('='));
		bool changed = false;
		for (const std::string& change : changes)
			changed = changed || change.substr(0, change.find('=')) == name;
		if (!changed)
			merged.push_back(entry);
	}
	for (const std::string& change : changes) {
		if (change.find('=') != std::string::npos)
			merged.push_back(change);
	}
	return merged;
}

} // namespace

QuilletResult
RunQuillet(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
           const std::string& workingFolder, std::chrono::seconds limit)
{
	return RunProgram(QUILLET_PROGRAM, arguments, environment, workingFolder, limit);
}

QuilletResult
RunProgram(const std::string& program, const std::vector<std::string>& arguments,
           const std::vector<std::string>& environment, const std::string& workingFolder,
           std::chrono::seconds limit)
{
	QuilletResult result;
	std::vector<std::string> argumentStrings = {program};
	argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
	std::vector<char*> argumentVector;
	for (std::string& argument : argumentStrings)
		argumentVector.push_back(argument.data());
	argumentVector.push_back(nullptr);
	std::vector<std::string> environmentStrings = MergedEnvironment(environment);
	std::vector<char*> environmentVector;
	for (std::string& variable : environmentStrings)
		environmentVector.push_back(variable.data());
	environmentVector.push_back(nullptr);

	int outputPipe[2];
	int errorPipe[2];
	if (pipe2(outputPipe, O_CLOEXEC) != 0 || pipe2(errorPipe, O_CLOEXEC) != 0) {
		result.errorOutput = "pipe failed";
		return result;
	}
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
	posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
	posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
	if (!workingFolder.empty())
		posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
	pid_t child;
	int spawnError = posix_spawn(&child, program.c_str(), &actions, nullptr, argumentVector.data(),
	                             environmentVector.data());
	posix_spawn_file_actions_destroy(&actions);
	close(outputPipe[1]);
	close(errorPipe[1]);
	if (spawnError != 0) {
		close(outputPipe[0]);
		close(errorPipe[0]);
		result.errorOutput = std::string("spawn failed: ") + strerror(spawnError);
		return result;
	}

	// Both pipes are drained together, so that a full one never stalls the program.
	struct pollfd descriptors[2] = {{outputPipe[0], POLLIN, 0}, {errorPipe[0], POLLIN, 0}};
	std::string* sinks[2] = {&result.output, &result.errorOutput};
	int open = 2;
	auto deadline = std::chrono::steady_clock::now() + limit;
	while (open > 0) {
		auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
		        deadline - std::chrono::steady_clock::now());
		if (left.count() <= 0) {
			result.timedOut = true;
			kill(child, SIGKILL);
			break;
		}
		int ready = poll(descriptors, 2, int(std::min<long long>(left.count(), 1000)));
		if (ready < 0) {
			if (errno == EINTR)
				continue;
			break;
		}
		for (int index = 0; index < 2; index++) {
			if (descriptors[index].fd < 0 || descriptors[index].revents == 0)
				continue;
			char buffer[65536];
			ssize_t length = read(descriptors[index].fd, buffer, sizeof(buffer));
			if (length > 0)
				sinks[index]->append(buffer, length);
			else if (length == 0 || errno != EINTR) {
				close(descriptors[index].fd);
				descriptors[index].fd = -1;
				open--;
			}
		}
	}
	for (const struct pollfd& descriptor : descriptors) {
		if (descriptor.fd >= 0)
			close(descriptor.fd);
	}
	int waitStatus = 0;
	while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
	}
	result.exitStatus =
	        WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
	return result;
}

std::string
Describe(const QuilletResult& result)
{
	return (result.timedOut ? "killed at its time limit, " : "") + std::string("exit status ") +
	       std::to_string(result.exitStatus) + "\n--- stdout ---\n" + result.output +
	       "\n--- stderr ---\n" + result.errorOutput;
}
