// The terminate handler that turns an uncaught allocation failure into exit status 1.
#include "AllocationFailure.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <pthread.h>
#include <unistd.h>

namespace {

// Nothing may be allocated on the way out, so the name is kept in a fixed buffer.
char sProgramName[64] = "program";

const char* const FAILURE_TEXT =
        ": out of memory: an allocation failed, so nothing more was done\n";

// Threads whose allocations fail together report it once: the first writes the line, and the
// others wait until it is written before they end the program.
pthread_mutex_t sReportLock = PTHREAD_MUTEX_INITIALIZER;
bool sReported = false;

void
write_error(const char* text, size_t length)
{
	while (length > 0) {
		ssize_t written = write(STDERR_FILENO, text, length);
		if (written <= 0)
			return;
		text += written;
		length -= size_t(written);
	}
}

[[noreturn]] void
end_on_allocation_failure()
{
	std::exception_ptr current = std::current_exception();
	if (current != nullptr) {
		try {
			std::rethrow_exception(current);
		} catch (const std::bad_alloc&) {
			report_allocation_failure();
			// Other threads may still be running: no destructors, no atexit handlers.
			_exit(1);
		} catch (...) {
		}
	}
	abort();
}

} // namespace

void
exit_on_allocation_failure(const char* programName)
{
	if (programName != nullptr) {
		strncpy(sProgramName, programName, sizeof(sProgramName) - 1);
		sProgramName[sizeof(sProgramName) - 1] = '\0';
	}
	std::set_terminate(end_on_allocation_failure);
}

void
report_allocation_failure()
{
	pthread_mutex_lock(&sReportLock);
	if (!sReported) {
		sReported = true;
		// One write, so that no other output comes between the name and the reason.
		char line[sizeof(sProgramName) + 80];
		size_t nameLength = strlen(sProgramName);
		size_t textLength = strlen(FAILURE_TEXT);
		memcpy(line, sProgramName, nameLength);
		memcpy(line + nameLength, FAILURE_TEXT, textLength);
		write_error(line, nameLength + textLength);
	}
	pthread_mutex_unlock(&sReportLock);
}
