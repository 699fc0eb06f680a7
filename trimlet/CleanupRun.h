// One pass of the outside clean-up program over a temporary copy of a document's text.
#ifndef _CLEANUP_RUN_H
#define _CLEANUP_RUN_H

#include <support/SupportDefs.h>

#include <string>

// A CleanupRun writes the text to the temporary file, starts the program on that file with
// the arguments "-q" and "-m" (directly, never through a command interpreter), waits for it
// within a time limit and reads the file back. It holds no state between runs and takes no
// lock: the caller keeps two runs on the same temporary path from overlapping.
//
// Run() answers B_OK when the file's contents after the program are the new text. The
// program's exit status is not examined, and a program that is missing or cannot be started
// leaves the text as written, which then comes back unchanged. Any other answer means the
// text must stay as it was: the file could not be created, written in full, reopened, sized
// or read (an errno status), the program was ended by a signal (B_INTERRUPTED) or it ran past
// the time limit and was ended (B_TIMED_OUT). The temporary file is removed in every case
// where it was created.
class CleanupRun
{
public:
	static constexpr bigtime_t DEFAULT_TIMEOUT = 60 * 1000000LL;

	CleanupRun(const char* programPath, const char* temporaryPath,
	           bigtime_t timeout = DEFAULT_TIMEOUT);

	status_t Run(const char* text, size_t length, std::string& result);

	// The limit set in the environment variable TRIMLET_TIMEOUT_SECONDS (a positive number
	// of seconds, fractions allowed), or DEFAULT_TIMEOUT when it is unset or not such a
	// number.
	static bigtime_t TimeoutFromEnvironment();

private:
	status_t _WriteText(const char* text, size_t length, bool& opened);
	status_t _RunProgram();
	status_t _WaitForProgram(pid_t child);
	status_t _ReadResult(std::string& result);

	std::string fProgramPath;
	std::string fTemporaryPath;
	bigtime_t fTimeout;
};

#endif // _CLEANUP_RUN_H
