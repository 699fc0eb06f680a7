// Capturing the standard output descriptor into an anonymous file.
#include "ConsoleCapture.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <unordered_set>

// Swaps the standard output descriptor for a memory file and back, then replays the distinct
// lines. Begin() and End() pair up through fCapture: while it is -1 nothing is held, so an End()
// without a Begin(), or the destructor after End(), does nothing.
ConsoleCapture::ConsoleCapture() : fCapture(-1), fSaved(-1)
{
}

ConsoleCapture::~ConsoleCapture()
{
	End(LINES_HIDDEN);
}

void
ConsoleCapture::Begin()
{
	if (fCapture >= 0)
		return;
	fflush(stdout);
	fCapture = memfd_create("quillet-console", MFD_CLOEXEC);
	if (fCapture < 0)
		return;
	fSaved = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
	if (fSaved < 0 || dup2(fCapture, STDOUT_FILENO) < 0) {
		if (fSaved >= 0)
			close(fSaved);
		close(fCapture);
		fCapture = fSaved = -1;
	}
}

void
ConsoleCapture::End(shown show)
{
	if (fCapture < 0)
		return;
	// Must come before the descriptor is put back, or lines still in the stdio buffer would escape
	// the capture.
	fflush(stdout);
	dup2(fSaved, STDOUT_FILENO);
	close(fSaved);
	fSaved = -1;

	std::string lines;
	if (show == LINES_SHOWN) {
		char buffer[8192];
		off_t offset = 0;
		for (;;) {
			ssize_t length = pread(fCapture, buffer, sizeof(buffer), offset);
			if (length < 0 && errno == EINTR)
				continue;
			if (length <= 0)
				break;
			lines.append(buffer, size_t(length));
			offset += length;
		}
	}
	close(fCapture);
	fCapture = -1;

	std::unordered_set<std::string_view> seen;
	std::string_view rest(lines);
	while (!rest.empty()) {
		size_t lineFeed = rest.find('\n');
		size_t length = lineFeed == std::string_view::npos ? rest.size() : lineFeed + 1;
		// The line feed belongs to the line compared, so a last "a" without one is not a repeat of
		// "a\n".
		std::string_view line = rest.substr(0, length);
		rest.remove_prefix(length);
		if (seen.insert(line).second)
			fwrite(line.data(), 1, line.size(), stderr);
	}
	fflush(stderr);
}
