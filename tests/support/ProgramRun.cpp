// Starting programs from tests and collecting their outputs without a deadlock.
#include "ProgramRun.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a program to its end and gathers what it wrote, either into strings under a time limit or
// into files without one. RunProgram() prepares arguments, environment and input, spawns the
// child, drains both pipes until they end or the limit passes, and only then reaps it.
// RunProgramToFiles() needs no draining, because the child writes to the files directly. Failures
// to start are reported in the result rather than thrown.
extern char** environ;

namespace {

// With "A=b=c" the name is "A"; an entry without '=' is a name as a whole, since substr then takes
// everything.
std::string
NameOf(const std::string& variable)
{
	return variable.substr(0, variable.find('='));
}

// Pointers into the strings, ended by a null pointer, as posix_spawn takes them.
std::vector<char*>
PointerVector(std::vector<std::string>& strings)
{
	// The pointers stay valid only while the vector of strings is neither changed nor destroyed,
	// so callers keep it until the spawn is done.
	std::vector<char*> pointers;
	for (std::string& string : strings)
		pointers.push_back(string.data());
	pointers.push_back(nullptr);
	return pointers;
}

// A file in memory holding the input, at its start; -1 when it cannot be made.
int
InputFile(const std::string& input)
{
	// With the whole input in a file before the program starts, nobody has to feed a pipe while
	// the outputs are being drained.
	int file = memfd_create("test-input", MFD_CLOEXEC);
	if (file < 0)
		return -1;
	// A write may take only part of the data, so the loop goes on from where the last one stopped.
	for (size_t done = 0; done < input.size();) {
		ssize_t written = write(file, input.data() + done, input.size() - done);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0) {
			close(file);
			return -1;
		}
		done += size_t(written);
	}
	// The child's copy of the descriptor shares this offset; without the rewind it would start at
	// the end and read nothing.
	lseek(file, 0, SEEK_SET);
	return file;
}

int
WaitForChild(pid_t child)
{
	int waitStatus = 0;
	while (waitpid(child, &waitStatus, 0) < 0) {
		if (errno != EINTR)
			return -1;
	}
	return waitStatus;
}

} // namespace

// Works in two passes: inherited variables named in a change are left out, then the changes
// holding '=' are appended. Thus {"A=1", "B"} replaces A and removes B, whose entry is dropped and
// never added back.
std::vector<std::string>
ChangedEnvironment(const std::vector<std::string>& changes)
{
	std::vector<std::string> merged;
	bool leakOptionsSet = false;
	// "LSAN_OPTIONS" without a value counts as set too, so such a change removes the variable and
	// nothing is added for it below.
	for (const std::string& change : changes)
		leakOptionsSet = leakOptionsSet || NameOf(change) == "LSAN_OPTIONS";
	for (char** variable = environ; *variable != nullptr; variable++) {
		std::string entry(*variable);
		std::string name = NameOf(entry);
		// The inherited entry is dropped because an extended one is appended at the end; keeping
		// both would give the variable twice.
		bool changed = name == "LSAN_OPTIONS" && !leakOptionsSet;
		for (const std::string& change : changes)
			changed = changed || NameOf(change) == name;
		if (!changed)
			merged.push_back(entry);
	}
	for (const std::string& change : changes) {
		if (change.find('=') != std::string::npos)
			merged.push_back(change);
	}
	// Inherited options are kept in front: "detect_leaks=1" becomes
	// "LSAN_OPTIONS=detect_leaks=1:print_suppressions=0".
	if (!leakOptionsSet) {
		const char* leakOptions = getenv("LSAN_OPTIONS");
		merged.push_back(std::string("LSAN_OPTIONS=") +
		                 (leakOptions != nullptr && leakOptions[0] != '\0'
		                          ? std::string(leakOptions) + ":"
		                          : "") +
		                 "print_suppressions=0");
	}
	return merged;
}

RunOptions
WithEnvironment(const std::vector<std::string>& environment)
{
	RunOptions options;
	options.environment = environment;
	return options;
}

RunOptions
WithInput(const std::string& input)
{
	RunOptions options;
	options.input = input;
	return options;
}

ProgramResult
RunProgram(const std::string& program, const std::vector<std::string>& arguments,
           const RunOptions& options)
{
	ProgramResult result;
	std::vector<std::string> argumentStrings = {program};
	argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
	std::vector<char*> argumentVector = PointerVector(argumentStrings);
	std::vector<std::string> environmentStrings = ChangedEnvironment(options.environment);
	std::vector<char*> environmentVector = PointerVector(environmentStrings);

	int input = -1;
	if (!options.input.empty() && (input = InputFile(options.input)) < 0) {
		result.errorOutput = std::string("no input file: ") + strerror(errno);
		return result;
	}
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
	if (input >= 0)
		posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
	else
		posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
	if (!options.workingFolder.empty())
		posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
	pid_t child;
	// A program named without a folder is looked for on the PATH.
	int spawnError = posix_spawnp(&child, program.c_str(), &actions, nullptr, argumentVector.data(),
	                              environmentVector.data());
	posix_spawn_file_actions_destroy(&actions);
	// The child has its own copies by now. The write ends must be closed here, or the reads below
	// would never see the end of either output.
	close(outputPipe[1]);
	close(errorPipe[1]);
	if (input >= 0)
		close(input);
	// The exit status keeps its initial -1, and the reason takes the place of the program's error
	// output.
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
	auto deadline = std::chrono::steady_clock::now() + options.limit;
	// The loop ends when both outputs are closed, not when the program exits, so a grandchild that
	// inherited them can hold it until the limit.
	while (open > 0) {
		auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
		        deadline - std::chrono::steady_clock::now());
		// Output read before the limit stays in the result. The kill lets the wait below return.
		if (left.count() <= 0) {
			result.timedOut = true;
			kill(child, SIGKILL);
			break;
		}
		// Waiting at most a second at a time keeps the value within an int however long the limit
		// is; the deadline is worked out anew on each round.
		int ready = poll(descriptors, 2, int(std::min<long long>(left.count(), 1000)));
		if (ready < 0) {
			if (errno == EINTR)
				continue;
			break;
		}
		for (int index = 0; index < 2; index++) {
			// poll ignores a negative descriptor and reports no events for it, so an output that
			// has ended can stay in the array.
			if (descriptors[index].fd < 0 || descriptors[index].revents == 0)
				continue;
			char buffer[65536];
			ssize_t length = read(descriptors[index].fd, buffer, sizeof(buffer));
			// A length of 0 is the end of the output. A read error other than an interruption
			// closes the pipe in the same way, so the loop cannot spin on it.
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
	int waitStatus = WaitForChild(child);
	if (waitStatus == -1)
		result.exitStatus = -1;
	else if (WIFEXITED(waitStatus))
		result.exitStatus = WEXITSTATUS(waitStatus);
	else
		result.exitStatus = 128 + WTERMSIG(waitStatus);
	return result;
}

int
RunProgramToFiles(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& outputPath, const std::string& errorPath)
{
	std::vector<std::string> strings{program};
	strings.insert(strings.end(), arguments.begin(), arguments.end());
	std::vector<char*> vector = PointerVector(strings);

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	if (!outputPath.empty()) {
		posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
		                                 O_WRONLY | O_CREAT | O_TRUNC, 0644);
	}
	// The copy shares one file offset with standard output. Opening the path a second time would
	// give each stream its own offset, and they would overwrite each other.
	if (!errorPath.empty() && errorPath == outputPath)
		posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
	else if (!errorPath.empty()) {
		posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
		                                 O_WRONLY | O_CREAT | O_TRUNC, 0644);
	}
	pid_t child;
	// Unlike RunProgram(), this does not search the PATH and passes the environment on unchanged.
	int error = posix_spawn(&child, program.c_str(), &actions, nullptr, vector.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	if (error != 0)
		return -1;
	// The status is still encoded: callers need WIFEXITED and WEXITSTATUS to get the exit status
	// from it.
	return WaitForChild(child);
}

std::string
Describe(const ProgramResult& result)
{
	return (result.timedOut ? "killed at its time limit, " : "") + std::string("exit status ") +
	       std::to_string(result.exitStatus) + "\n--- stdout ---\n" + result.output +
	       "\n--- stderr ---\n" + result.errorOutput;
}
