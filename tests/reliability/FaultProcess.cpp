// Child processes for fault tests, and the faults they make for themselves.
#include "FaultProcess.h"

#include "ProgramRun.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

// Runs a caller's body in a forked child, carries its string answer back over a pipe, and gives
// that child ways to make faults for itself. Bodies and fault makers share one convention: empty
// means success, a leading SKIPPED means the fault cannot be made here, other text is a failure.
// The mount namespace and the size limit belong to the process that asked for them, so they are
// gone when it ends. EnterPrivateMounts() has to succeed before a mount is made, or the mount
// lands in the namespace shared with the parent.
const char* const SKIPPED = "SKIPPED: ";
const char* const FAULT_CHILD_VARIABLE = "RELIABILITY_FAULT_CHILD";

namespace {

// Reads errno, so it must be called straight after the call that failed.
std::string
Unavailable(const std::string& what)
{
	return std::string(SKIPPED) + what + ": " + strerror(errno);
}

bool
WriteAll(int fd, const char* data, size_t size)
{
	while (size > 0) {
		// A write to a pipe may take only a part: of 100 bytes with 60 written, data moves on by
		// 60 and 40 remain.
		ssize_t written = write(fd, data, size);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
			return false;
		data += written;
		size -= size_t(written);
	}
	return true;
}

// Everything until the other end is closed; the descriptor is closed.
std::string
ReadToEnd(int fd)
{
	std::string text;
	char buffer[4096];
	for (;;) {
		// Zero comes back only once every write end is closed, so a write end left open anywhere
		// keeps this loop waiting.
		ssize_t count = read(fd, buffer, sizeof(buffer));
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			break;
		text.append(buffer, size_t(count));
	}
	close(fd);
	return text;
}

int
WaitForChild(pid_t child)
{
	int status = 0;
	while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
	}
	return status;
}

} // namespace

std::string
RunIsolated(const std::function<std::string()>& body)
{
	int channel[2];
	// Close-on-exec keeps the write end out of programs the body starts; one that outlived the
	// child would otherwise hold the parent's read open.
	if (pipe2(channel, O_CLOEXEC) != 0)
		return std::string("no pipe: ") + strerror(errno);
	pid_t child = fork();
	if (child < 0) {
		close(channel[0]);
		close(channel[1]);
		return std::string("no child: ") + strerror(errno);
	}
	if (child == 0) {
		close(channel[0]);
		// The body works on a copy of the parent's memory, so only the returned string gets back;
		// a failed EXPECT in it would not be counted in the parent.
		std::string answer = body();
		// A marker first, so that an empty answer tells apart from a child that died.
		answer.insert(0, 1, '=');
		WriteAll(channel[1], answer.data(), answer.size());
		// Skips exit handlers and stdio flushing, which would repeat in the child what the parent
		// had buffered.
		_exit(0);
	}

	close(channel[1]);
	// Reading comes before waiting: an answer larger than the pipe's buffer would block the child
	// in write while the parent waited for it to end.
	std::string answer = ReadToEnd(channel[0]);
	int status = WaitForChild(child);
	if (WIFSIGNALED(status))
		return "the child was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
		       strsignal(WTERMSIG(status)) + ")";
	// The number shown is the raw wait status: a body that calls exit(3) is reported as 768.
	if (answer.empty() || answer[0] != '=')
		return "the child ended without an answer, status " + std::to_string(status);
	return answer.substr(1);
}

bool
IsUnavailable(const std::string& answer)
{
	// With position 0, rfind tests only the start, so the marker further inside an answer does not
	// count.
	return answer.rfind(SKIPPED, 0) == 0;
}

std::string
RunTestInFreshProcess(const std::string& testName)
{
	char program[4096];
	// readlink adds no terminator, so one byte is kept back for it.
	ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
	if (length < 0)
		return std::string("no path of this program: ") + strerror(errno);
	program[length] = '\0';
	ProgramResult result = RunProgram(program, {"--gtest_filter=" + testName},
	                                  WithEnvironment({std::string(FAULT_CHILD_VARIABLE) + "=1"}));
	std::string text = result.output + result.errorOutput;
	// Tested before success, since a skipped test also ends with status 0.
	if (text.find("[  SKIPPED ] 1 test") != std::string::npos)
		return std::string(SKIPPED) + text;
	// Status 0 alone is not enough: a filter that matches no test ends with it too.
	if (result.exitStatus == 0 && text.find("[  PASSED  ] 1 test.") != std::string::npos)
		return "";
	return Describe(result);
}

std::string
EnterPrivateMounts()
{
	if (unshare(CLONE_NEWNS) != 0)
		return Unavailable("no private mount namespace");
	// Without this, mounts made here could spread back to the parent's namespace.
	if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
		return Unavailable("mounts cannot be made private");
	return "";
}

std::string
MountReadOnly(const std::string& path)
{
	if (mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
		return Unavailable("no bind mount of " + path);
	// The bind call ignores the read-only flag, so a second call has to remount the new mount
	// point with it.
	if (mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
		return Unavailable("no read-only remount of " + path);
	return "";
}

std::string
MountSmallFileSystem(const std::string& path, size_t bytes, int mode)
{
	char options[64];
	// The mode is printed in octal, as tmpfs reads it: 65536 bytes and 0755 give
	// "size=65536,mode=755".
	snprintf(options, sizeof(options), "size=%zu,mode=%o", bytes, unsigned(mode));
	if (mount("tmpfs", path.c_str(), "tmpfs", 0, options) != 0)
		return Unavailable("no tmpfs at " + path);
	return "";
}

std::string
FillFileSystem(const std::string& folder)
{
	std::string path = folder + "/filler";
	// The file stays behind to hold the space, so a caller listing the folder must expect the name
	// filler.
	int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	if (fd < 0)
		return "no filler file: " + std::string(strerror(errno));
	std::vector<char> block(4096, 'f');
	// Whole blocks until the disk refuses, then single bytes for the last partial block.
	while (write(fd, block.data(), block.size()) > 0) {
	}
	while (write(fd, block.data(), 1) > 0) {
	}
	// Saved before close, which may change errno.
	int error = errno;
	close(fd);
	if (error != ENOSPC)
		return "the filler stopped with " + std::string(strerror(error)) + ", not a full disk";
	return "";
}

std::string
LimitFileSize(rlim_t bytes)
{
	// Both the ignored signal and the limit survive exec, so they also hold for a program the body
	// starts.
	signal(SIGXFSZ, SIG_IGN);
	rlimit limit{bytes, bytes};
	if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
		return Unavailable("no file-size limit");
	return "";
}
