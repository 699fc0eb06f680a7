// Catching a tool's console lines for one call, and finding its error lines among them.
#include "ToolConsole.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <strings.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::mutex sConsoleLock;

// More than any reason a tool gives; the rest is passed on but not searched.
const size_t KEPT_LENGTH = 1 << 20;

void
WriteAll(int descriptor, const char* data, size_t length)
{
	while (length > 0) {
		ssize_t written = write(descriptor, data, length);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
			return;
		data += written;
		length -= size_t(written);
	}
}

} // namespace

std::string
ToolConsole::Call(const std::function<void()>& call)
{
	std::lock_guard<std::mutex> lock(sConsoleLock);
	// Lines printed before belong to no tool.
	fflush(stdout);
	// In memory, so that a full disk cannot take the reason for a failure with it.
	int capture = memfd_create("tool console", MFD_CLOEXEC);
	int saved = capture >= 0 ? fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1) : -1;
	if (saved < 0 || dup2(capture, STDOUT_FILENO) < 0) {
		if (saved >= 0)
			close(saved);
		if (capture >= 0)
			close(capture);
		call();
		return std::string();
	}

	call();
	fflush(stdout);
	dup2(saved, STDOUT_FILENO);
	close(saved);

	std::string kept;
	char buffer[16384];
	off_t offset = 0;
	for (;;) {
		ssize_t count = pread(capture, buffer, sizeof(buffer), offset);
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			break;
		offset += count;
		WriteAll(STDOUT_FILENO, buffer, size_t(count));
		if (kept.size() < KEPT_LENGTH)
			kept.append(buffer, std::min(size_t(count), KEPT_LENGTH - kept.size()));
	}
	close(capture);

	std::string errors;
	size_t start = 0;
	while (start < kept.size()) {
		size_t end = kept.find('\n', start);
		if (end == std::string::npos)
			end = kept.size();
		std::string_view text = ErrorText(std::string_view(kept).substr(start, end - start));
		if (!text.empty()) {
			if (!errors.empty())
				errors += '\n';
			errors.append(text);
		}
		start = end + 1;
	}
	return errors;
}

std::string_view
ToolConsole::ErrorText(std::string_view line)
{
	static const char MARKER[] = "ERROR:";
	const size_t markerLength = sizeof(MARKER) - 1;
	if (line.size() <= markerLength || strncasecmp(line.data(), MARKER, markerLength) != 0)
		return std::string_view();
	line.remove_prefix(markerLength);
	while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
		line.remove_prefix(1);
	while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
		line.remove_suffix(1);
	return line;
}
