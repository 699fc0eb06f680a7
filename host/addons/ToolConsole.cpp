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

// More than any reason a tool gives: a longer line is judged by its start, and error lines
// beyond the total are passed on but not answered.
const size_t KEPT_LINE_LENGTH = 4096;
const size_t KEPT_ERROR_LENGTH = 65536;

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

	// Lines are searched as they pass, so that an error line after any amount of output is
	// found; a very long line is judged by its start.
	std::string errors;
	std::string line;
	bool lineFull = false;
	auto endLine = [&] {
		std::string_view text = ErrorText(line);
		if (!text.empty() && errors.size() < KEPT_ERROR_LENGTH) {
			if (!errors.empty())
				errors += '\n';
			errors.append(text.substr(0, KEPT_ERROR_LENGTH - errors.size()));
		}
		line.clear();
		lineFull = false;
	};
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
		for (ssize_t index = 0; index < count; index++) {
			if (buffer[index] == '\n')
				endLine();
			else if (!lineFull)
				line += buffer[index];
			lineFull = lineFull || line.size() >= KEPT_LINE_LENGTH;
		}
	}
	close(capture);
	endLine();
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
