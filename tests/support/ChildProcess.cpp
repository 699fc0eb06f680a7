// A program a test starts and talks to while it runs: its arguments, its environment and its
// output.
#include "ChildProcess.h"

#include "ProgramRun.h"

#include <kernel/OS.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs one child program for a test and hands out its standard output under a time limit. Start()
// leaves the child's PID in fPid and the pipe's read end in fOutput; ReadLine(), WaitForLine() and
// ReadAll() draw that pipe through _Fill() into fPending. Each public call turns its timeout into
// one deadline, so repeated partial reads cannot stretch it. Wait() and Stop() reap the child and
// set fPid back to -1, which allows another Start().
extern char** environ;

ChildProcess::~ChildProcess()
{
	Stop();
}

status_t
ChildProcess::Start(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, bool captureOutput, int extraFd,
                    bool quiet)
{
	if (fPid > 0 || arguments.empty())
		return B_BAD_VALUE;
	int pipeFds[2] = {-1, -1};
	// The close-on-exec flag keeps both original pipe ends out of the child; the copy that dup2
	// puts on its standard output does not carry the flag.
	if (captureOutput && pipe2(pipeFds, O_CLOEXEC) != 0)
		return status_from_errno(errno);

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	if (captureOutput)
		posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
	if (quiet)
		posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
	// The actions run in the order they were added, so standard output already has its copy should
	// the pipe's write end itself be descriptor 3.
	if (extraFd >= 0)
		posix_spawn_file_actions_adddup2(&actions, extraFd, 3);

	// The pointer vectors point into these strings, which therefore have to live until the spawn
	// call returns.
	std::vector<std::string> variables = ChangedEnvironment(environment);
	std::vector<char*> argv, envp;
	for (const std::string& argument : arguments)
		argv.push_back(const_cast<char*>(argument.c_str()));
	argv.push_back(nullptr);
	for (const std::string& variable : variables)
		envp.push_back(const_cast<char*>(variable.c_str()));
	envp.push_back(nullptr);

	int result = posix_spawnp(&fPid, argv[0], &actions, nullptr, argv.data(), envp.data());
	posix_spawn_file_actions_destroy(&actions);
	// While this process still held a write end, reading would never reach the end of the output.
	if (captureOutput)
		close(pipeFds[1]);
	if (result != 0) {
		fPid = -1;
		if (captureOutput)
			close(pipeFds[0]);
		return status_from_errno(result);
	}
	fOutput = captureOutput ? pipeFds[0] : -1;
	return B_OK;
}

bool
ChildProcess::IsRunning()
{
	if (fPid <= 0)
		return false;
	int status;
	return waitpid(fPid, &status, WNOHANG) == 0;
}

status_t
ChildProcess::ReadLine(std::string* line, bigtime_t timeout)
{
	bigtime_t deadline = system_time() + timeout;
	for (;;) {
		// Text already buffered is served before the deadline is looked at: with "a\nbc" pending,
		// the call gives "a" and keeps "bc" for the next one.
		size_t end = fPending.find('\n');
		if (end != std::string::npos) {
			*line = fPending.substr(0, end);
			fPending.erase(0, end + 1);
			fLines.push_back(*line);
			return B_OK;
		}
		if (fOutput < 0) {
			if (fPending.empty())
				return B_ERROR;
			// The last line, without its end.
			*line = fPending;
			fPending.clear();
			fLines.push_back(*line);
			return B_OK;
		}
		status_t status = _Fill(deadline);
		if (status != B_OK)
			return status;
	}
}

// Reads what output is there, waiting until the deadline for some; the end of the output
// closes it.
status_t
ChildProcess::_Fill(bigtime_t deadline)
{
	bigtime_t left = deadline - system_time();
	if (left <= 0)
		return B_TIMED_OUT;
	pollfd poller = {fOutput, POLLIN, 0};
	// Microseconds become milliseconds, and at least 1: with 400 left, the division gives 0 and
	// poll would return without waiting.
	int ready = poll(&poller, 1, (int)std::max<bigtime_t>(1, left / 1000));
	if (ready < 0 && errno != EINTR)
		return status_from_errno(errno);
	// A timeout or an interrupting signal adds nothing and still answers B_OK; the callers loop,
	// and the deadline check above ends the wait.
	if (ready <= 0)
		return B_OK;
	char buffer[4096];
	ssize_t count = read(fOutput, buffer, sizeof(buffer));
	if (count <= 0) {
		close(fOutput);
		fOutput = -1;
		return B_OK;
	}
	fPending.append(buffer, (size_t)count);
	return B_OK;
}

status_t
ChildProcess::ReadAll(std::string* output, bigtime_t timeout)
{
	bigtime_t deadline = system_time() + timeout;
	while (fOutput >= 0) {
		status_t status = _Fill(deadline);
		// What was read before a timeout stays in fPending, so a later call carries on from there.
		if (status != B_OK)
			return status;
	}
	*output = fPending;
	fPending.clear();
	return B_OK;
}

status_t
ChildProcess::WaitForLine(const std::string& prefix, std::string* line, bigtime_t timeout)
{
	bigtime_t deadline = system_time() + timeout;
	std::string read;
	for (;;) {
		status_t status = ReadLine(&read, std::max<bigtime_t>(0, deadline - system_time()));
		if (status != B_OK)
			return status;
		if (read.compare(0, prefix.size(), prefix) == 0) {
			if (line != nullptr)
				*line = read;
			return B_OK;
		}
	}
}

status_t
ChildProcess::Wait(bigtime_t timeout, int* exitStatus)
{
	if (fPid <= 0)
		return B_BAD_VALUE;
	bigtime_t deadline = system_time() + timeout;
	for (;;) {
		int status;
		pid_t done = waitpid(fPid, &status, WNOHANG);
		if (done == fPid) {
			// Once reaped, the PID may be given to another process, so it is forgotten before
			// anything can signal it.
			fPid = -1;
			if (exitStatus != nullptr)
				*exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
			return B_OK;
		}
		if (done < 0)
			return status_from_errno(errno);
		// Checked after waitpid, so even a timeout of 0 notices a child that has already ended.
		if (system_time() >= deadline)
			return B_TIMED_OUT;
		snooze(5000);
	}
}

int
ChildProcess::Stop(bigtime_t timeout)
{
	int exitStatus = -1;
	if (fPid > 0) {
		kill(fPid, SIGTERM);
		// The timeout applies to each of the two waits separately. A child ended by a signal gives
		// -1, as Wait() reports it.
		if (Wait(timeout, &exitStatus) != B_OK && fPid > 0) {
			kill(fPid, SIGKILL);
			Wait(timeout, &exitStatus);
		}
	}
	if (fOutput >= 0) {
		close(fOutput);
		fOutput = -1;
	}
	return exitStatus;
}
