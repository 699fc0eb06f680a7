// The terminate handler that turns an uncaught allocation failure into exit status 1.
#include "AllocationFailure.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <unistd.h>

namespace {

// Nothing may be allocated on the way out, so the name is kept in a fixed buffer.
char sProgramName[64] = "program";

void
write_error(const char* text)
{
	size_t length = strlen(text);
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
	write_error(sProgramName);
	write_error(": out of memory: an allocation failed, so nothing more was done\n");
}
