// One pass of the outside clean-up program over a temporary copy of a document's text.
#include "CleanupRun.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// While the program runs without a pidfd, its end is checked this often.
constexpr bigtime_t POLL_INTERVAL = 10 * 1000;

bigtime_t
MonotonicNow()
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return bigtime_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Closes a descriptor when the scope ends.
class FileDescriptor
{
public:
	explicit FileDescriptor(int descriptor) : fDescriptor(descriptor) {}
	~FileDescriptor()
	{
		if (fDescriptor >= 0)
			close(fDescriptor);
	}
	FileDescriptor(const FileDescriptor&) = delete;
	FileDescriptor& operator=(const FileDescriptor&) = delete;

	int Get() const { return fDescriptor; }
	status_t Close()
	{
		int descriptor = fDescriptor;
		fDescriptor = -1;
		return close(descriptor) == 0 ? B_OK : status_from_errno(errno);
	}

private:
	int fDescriptor;
};

// Repeats a read or a write until all length bytes have passed. A call that moves nothing
// means the file ended early or the device is full: an error either way.
template <typename Transfer>
status_t
TransferAll(size_t length, Transfer transfer)
{
	size_t done = 0;
	while (done < length) {
		ssize_t count = transfer(done);
		if (count < 0 && errno == EINTR)
			continue;
		if (count < 0)
			return status_from_errno(errno);
		if (count == 0)
			return B_IO_ERROR;
		done += size_t(count);
	}
	return B_OK;
}

} // namespace

CleanupRun::CleanupRun(const char* programPath, const char* temporaryPath, bigtime_t timeout)
    : fProgramPath(programPath != nullptr ? programPath : ""),
      fTemporaryPath(temporaryPath != nullptr ? temporaryPath : ""), fTimeout(timeout)
{
}

status_t
CleanupRun::Run(const char* text, size_t length, std::string& result)
{
	bool opened = false;
	status_t status = _WriteText(text, length, opened);
	if (status == B_OK)
		status = _RunProgram();
	if (status == B_OK)
		status = _ReadResult(result);

	// What could not be opened is not ours to remove. A file that cannot be removed is
	// truncated by the next run anyway.
	if (opened)
		unlink(fTemporaryPath.c_str());
	return status;
}

bigtime_t
CleanupRun::TimeoutFromEnvironment()
{
	const char* value = getenv("TRIMLET_TIMEOUT_SECONDS");
	if (value == nullptr || value[0] == '\0')
		return DEFAULT_TIMEOUT;

	char* end = nullptr;
	errno = 0;
	double seconds = strtod(value, &end);
	if (errno != 0 || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 || seconds > 1e9)
		return DEFAULT_TIMEOUT;
	return bigtime_t(seconds * 1000000);
}

status_t
CleanupRun::_WriteText(const char* text, size_t length, bool& opened)
{
	// A link planted at the leaf would redirect the document elsewhere: refuse it.
	FileDescriptor file(open(fTemporaryPath.c_str(),
	                         O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
	if (file.Get() < 0)
		return status_from_errno(errno);
	opened = true;

	status_t status = TransferAll(
	        length, [&](size_t done) { return write(file.Get(), text + done, length - done); });
	if (status != B_OK)
		return status;
	return file.Close();
}

status_t
CleanupRun::_RunProgram()
{
	// The program's path is one argument of its own, so no character of a folder name can
	// change what runs.
	char quietOption[] = "-q";
	char modifyOption[] = "-m";
	char* arguments[] = {fProgramPath.data(), quietOption, modifyOption, fTemporaryPath.data(),
	                     nullptr};

	// A group of its own lets a hung program be ended together with anything it started.
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
	posix_spawnattr_setpgroup(&attributes, 0);

	pid_t child = -1;
	int error = posix_spawn(&child, fProgramPath.c_str(), nullptr, &attributes, arguments, environ);
	posix_spawnattr_destroy(&attributes);

	// A program that cannot be started leaves the file as written.
	if (error != 0)
		return B_OK;
	return _WaitForProgram(child);
}

status_t
CleanupRun::_WaitForProgram(pid_t child)
{
	bigtime_t deadline = MonotonicNow() + fTimeout;
	// A process handle wakes the wait the moment the program ends; kernels without one
	// are asked at short intervals.
	FileDescriptor processHandle(int(syscall(SYS_pidfd_open, child, 0)));
	bool usePoll = processHandle.Get() >= 0;
	int waitStatus = 0;
	bool ended = false;

	while (!ended) {
		bigtime_t remaining = deadline - MonotonicNow();
		if (remaining <= 0)
			break;

		if (usePoll) {
			pollfd handle = {processHandle.Get(), POLLIN, 0};
			int milliseconds = int(std::min<bigtime_t>((remaining + 999) / 1000, 1000000));
			if (poll(&handle, 1, milliseconds) < 0 && errno != EINTR)
				usePoll = false;
		}

		pid_t waited = waitpid(child, &waitStatus, WNOHANG);
		if (waited == child) {
			ended = true;
		} else if (waited < 0 && errno != EINTR) {
			return status_from_errno(errno);
		} else if (!usePoll) {
			timespec pause = {0, long(std::min(remaining, POLL_INTERVAL) * 1000)};
			nanosleep(&pause, nullptr);
		}
	}

	if (!ended) {
		kill(-child, SIGKILL);
		while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
		}
		return B_TIMED_OUT;
	}

	// A program ended by a signal may have left the file half written.
	if (WIFSIGNALED(waitStatus))
		return B_INTERRUPTED;
	return B_OK;
}

status_t
CleanupRun::_ReadResult(std::string& result)
{
	FileDescriptor file(open(fTemporaryPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
	if (file.Get() < 0)
		return status_from_errno(errno);

	struct stat info;
	if (fstat(file.Get(), &info) != 0)
		return status_from_errno(errno);
	// The text view takes a signed 32-bit length.
	if (info.st_size < 0 || info.st_size > INT32_MAX)
		return B_FILE_TOO_LARGE;

	std::string contents(size_t(info.st_size), '\0');
	status_t status = TransferAll(contents.size(), [&](size_t done) {
		return read(file.Get(), contents.data() + done, contents.size() - done);
	});
	if (status != B_OK)
		return status;
	result = std::move(contents);
	return B_OK;
}
