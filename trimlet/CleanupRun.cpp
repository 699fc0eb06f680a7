// One pass of the outside clean-up program over a temporary copy of a document's text.
#include "CleanupRun.h"

#include <storage/WholeFile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// While the program runs without a pidfd, its end is checked this often.
constexpr bigtime_t POLL_INTERVAL = 10 * 1000;

// No write of the program's is larger than this or its file's block size, so a file system
// that can still take that much beside the result could take the write that came last.
constexpr off_t ROOM_PROBE_SIZE = 64 * 1024;

const char* const RUN_FOLDER_PATTERN = "trimlet-XXXXXX";
const char* const ROOM_PROBE_NAME = "room";

const char* const TIMEOUT_VARIABLE = "TRIMLET_TIMEOUT_SECONDS";
// Some thirty years; more is a mistake rather than a wish to wait.
constexpr double MAX_TIMEOUT_SECONDS = 1e9;
// Enough of a bad value to recognise it.
constexpr size_t SHOWN_VALUE_LENGTH = 64;

// The value in quotes as it can be shown on a terminal: other bytes as \xNN escapes.
std::string
printable_value(const char* value)
{
	std::string shown = "'";
	size_t length = strlen(value);
	for (size_t index = 0; index < length && index < SHOWN_VALUE_LENGTH; index++) {
		unsigned char byte = static_cast<unsigned char>(value[index]);
		if (byte >= 0x20 && byte < 0x7f && byte != '\\' && byte != '\'') {
			shown += char(byte);
		} else {
			char escape[5];
			snprintf(escape, sizeof(escape), "\\x%02x", byte);
			shown += escape;
		}
	}
	shown += "'";
	if (length > SHOWN_VALUE_LENGTH)
		shown += "...";
	return shown;
}

std::string
SecondsText(bigtime_t microseconds)
{
	char text[32];
	snprintf(text, sizeof(text), "%g", double(microseconds) / 1000000);
	return text;
}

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

} // namespace

const char* const CleanupRun::TEMPORARY_FILE_NAME = "Quillet.tmp";

CleanupRun::CleanupRun(const char* programPath, const char* folderPath, bigtime_t timeout)
    : fProgramPath(programPath != nullptr ? programPath : ""),
      fFolderPath(folderPath != nullptr ? folderPath : ""), fTimeout(timeout)
{
}

status_t
CleanupRun::Run(const char* text, size_t length, std::string& result)
{
	fFailure.clear();
	fRunFolder.clear();
	fTemporaryPath.clear();

	status_t status = _MakeFolder();
	if (status == B_OK)
		status = _WriteText(text, length);
	if (status == B_OK)
		status = _RunProgram();
	if (status == B_OK)
		status = _ReadResult(result);
	_RemoveFolder();
	return status;
}

bigtime_t
CleanupRun::TimeoutFromEnvironment(std::string* problem)
{
	if (problem != nullptr)
		problem->clear();
	const char* value = getenv(TIMEOUT_VARIABLE);
	if (value == nullptr || value[0] == '\0')
		return DEFAULT_TIMEOUT;

	char* end = nullptr;
	errno = 0;
	double seconds = strtod(value, &end);
	const char* cause = nullptr;
	if (end == value || std::isnan(seconds))
		cause = "is not a number";
	else if (*end != '\0')
		cause = "has characters after the number";
	else if (errno == ERANGE && std::fabs(seconds) < 1)
		cause = "is too small";
	else if (seconds <= 0)
		cause = "is not a positive number";
	else if (errno == ERANGE || !std::isfinite(seconds) || seconds > MAX_TIMEOUT_SECONDS)
		cause = "is too large";
	if (cause == nullptr)
		return bigtime_t(seconds * 1000000);
	if (problem != nullptr) {
		*problem = std::string(TIMEOUT_VARIABLE) + "=" + printable_value(value) + " " + cause +
		           "; the time limit is " + std::to_string(DEFAULT_TIMEOUT / 1000000) + " seconds";
	}
	return DEFAULT_TIMEOUT;
}

status_t
CleanupRun::_Fail(status_t status, const std::string& reason)
{
	fFailure = reason;
	return status;
}

status_t
CleanupRun::_MakeFolder()
{
	// mkdtemp makes the folder itself, with mode 0700, under a name no one could have
	// taken first: nothing another process or user put anywhere can be in it.
	std::string pattern = fFolderPath + "/" + RUN_FOLDER_PATTERN;
	if (fFolderPath.empty() || mkdtemp(pattern.data()) == nullptr) {
		status_t status = fFolderPath.empty() ? B_BAD_VALUE : status_from_errno(errno);
		return _Fail(status, "cannot make a temporary folder in '" + fFolderPath +
		                             "': " + strerror_status(status));
	}
	fRunFolder = pattern;
	fTemporaryPath = fRunFolder + "/" + TEMPORARY_FILE_NAME;
	return B_OK;
}

void
CleanupRun::_RemoveFolder()
{
	if (fRunFolder.empty())
		return;
	// The folder is the run's own: whatever the program left in it goes too, down to empty
	// folders; anything deeper stays.
	if (DIR* folder = opendir(fRunFolder.c_str())) {
		while (dirent* entry = readdir(folder)) {
			if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0 &&
			    unlinkat(dirfd(folder), entry->d_name, 0) != 0)
				unlinkat(dirfd(folder), entry->d_name, AT_REMOVEDIR);
		}
		closedir(folder);
	}
	rmdir(fRunFolder.c_str());
}

status_t
CleanupRun::_WriteText(const char* text, size_t length)
{
	// A write past the file-size limit would end the host by its signal.
	rlimit limit;
	if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
	    length > limit.rlim_cur) {
		return _Fail(B_FILE_TOO_LARGE, "the text (" + std::to_string(length) +
		                                       " bytes) is larger than the file-size limit (" +
		                                       std::to_string(limit.rlim_cur) + " bytes)");
	}

	// The folder is new, so the file cannot exist; a file that does was not made by us.
	FileDescriptor file(
	        open(fTemporaryPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
	if (file.Get() < 0) {
		status_t status = status_from_errno(errno);
		return _Fail(status, "cannot create the temporary file '" + fTemporaryPath +
		                             "': " + strerror_status(status));
	}

	status_t status = WholeFile::Write(file.Get(), text, length);
	if (status == B_OK)
		status = file.Close();
	if (status != B_OK) {
		return _Fail(status, "cannot write the text to the temporary file '" + fTemporaryPath +
		                             "': " + strerror_status(status));
	}
	return B_OK;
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
	// A file-size limit ends the program by its signal rather than cutting its result
	// short, even where the host ignores that signal for itself.
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	sigset_t defaults;
	sigemptyset(&defaults);
	sigaddset(&defaults, SIGXFSZ);
	posix_spawnattr_setsigdefault(&attributes, &defaults);
	posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
	posix_spawnattr_setpgroup(&attributes, 0);

	pid_t child = -1;
	int error = posix_spawn(&child, fProgramPath.c_str(), nullptr, &attributes, arguments, environ);
	posix_spawnattr_destroy(&attributes);

	if (error == ENOENT)
		return _Fail(B_ENTRY_NOT_FOUND, "the clean-up program '" + fProgramPath + "' is missing");
	if (error != 0) {
		return _Fail(status_from_errno(error), "the clean-up program '" + fProgramPath +
		                                               "' cannot be started: " + strerror(error));
	}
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
			status_t status = status_from_errno(errno);
			return _Fail(status, std::string("cannot wait for the clean-up program: ") +
			                             strerror_status(status));
		} else if (!usePoll) {
			timespec pause = {0, long(std::min(remaining, POLL_INTERVAL) * 1000)};
			nanosleep(&pause, nullptr);
		}
	}

	if (!ended) {
		kill(-child, SIGKILL);
		while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
		}
		return _Fail(B_TIMED_OUT, "the clean-up program ran past the time limit of " +
		                                  SecondsText(fTimeout) + " seconds and was ended");
	}

	// A program ended by a signal may have left the file half written.
	if (WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGXFSZ) {
		return _Fail(B_FILE_TOO_LARGE,
		             "the clean-up program's result went past the file-size limit");
	}
	if (WIFSIGNALED(waitStatus)) {
		int signalNumber = WTERMSIG(waitStatus);
		return _Fail(B_INTERRUPTED, "the clean-up program crashed (signal " +
		                                    std::to_string(signalNumber) + ", " +
		                                    strsignal(signalNumber) + ")");
	}
	return B_OK;
}

// tidy rewrites the file it read and ends with 1 for warnings as for a write that failed,
// so its status cannot tell a cut-short result. What a failed write leaves behind can: a
// file standing at the file-size limit, or a file system (or quota) without room for one
// more of the program's writes. Room is tried for real, by allocating a probe of the size
// of the largest such write beside the result: a file system that refuses it may have
// refused the program's last write too.
status_t
CleanupRun::_CheckComplete(const struct stat& result)
{
	rlimit limit;
	bool limited = getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
	if (limited && rlim_t(result.st_size) >= limit.rlim_cur) {
		return _Fail(B_FILE_TOO_LARGE,
		             "the clean-up program's result reached the file-size limit of " +
		                     std::to_string(limit.rlim_cur) + " bytes and may be incomplete");
	}

	off_t probeSize = std::max<off_t>(ROOM_PROBE_SIZE, result.st_blksize);
	// Our own probe must stay under the limit, which would end the host.
	if (limited)
		probeSize = std::min<off_t>(probeSize, off_t(limit.rlim_cur));
	if (probeSize <= 0)
		return B_OK;

	// The folder is the run's own, so a file the program left under the probe's name goes.
	std::string probePath = fRunFolder + "/" + ROOM_PROBE_NAME;
	unlink(probePath.c_str());
	FileDescriptor probe(
	        open(probePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
	int error = probe.Get() < 0 ? errno : posix_fallocate(probe.Get(), 0, probeSize);
	if (probe.Get() >= 0)
		unlink(probePath.c_str());
	if (error == 0)
		return B_OK;
	if (error == ENOSPC || error == EDQUOT) {
		return _Fail(status_from_errno(error),
		             std::string("the disk holding the temporary file is full (") +
		                     strerror(error) +
		                     "), so the clean-up program's result may be incomplete");
	}
	return _Fail(status_from_errno(error),
	             std::string("cannot tell whether the clean-up program's result is complete: ") +
	                     strerror(error));
}

status_t
CleanupRun::_ReadResult(std::string& result)
{
	FileDescriptor file(open(fTemporaryPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
	if (file.Get() < 0) {
		status_t status = status_from_errno(errno);
		if (errno == ENOENT)
			return _Fail(status, "the clean-up program removed the temporary file");
		if (errno == ELOOP)
			return _Fail(status, "the clean-up program put a link in the temporary file's place");
		return _Fail(status, std::string("cannot read the clean-up program's result: ") +
		                             strerror_status(status));
	}

	struct stat info;
	if (fstat(file.Get(), &info) != 0) {
		status_t status = status_from_errno(errno);
		return _Fail(status, std::string("cannot read the clean-up program's result: ") +
		                             strerror_status(status));
	}
	if (!S_ISREG(info.st_mode))
		return _Fail(B_BAD_VALUE, "the clean-up program's result is not a plain file");
	// The text view takes a signed 32-bit length.
	if (info.st_size < 0 || info.st_size > INT32_MAX) {
		return _Fail(B_FILE_TOO_LARGE, "the clean-up program's result is " +
		                                       std::to_string(info.st_size) +
		                                       " bytes, more than a text can hold (2 GB)");
	}
	status_t status = _CheckComplete(info);
	if (status != B_OK)
		return status;

	std::string contents(size_t(info.st_size), '\0');
	size_t length = 0;
	status = WholeFile::ReadInto(file.Get(), contents.data(), contents.size(), &length);
	// A file that ends before its size was read cannot be the program's whole result.
	if (status == B_OK && length != contents.size())
		status = B_IO_ERROR;
	if (status != B_OK) {
		return _Fail(status, std::string("cannot read the clean-up program's result: ") +
		                             strerror_status(status));
	}
	result = std::move(contents);
	return B_OK;
}
