// One pass of the outside clean-up program over a temporary copy of a document's text.
#ifndef _CLEANUP_RUN_H
#define _CLEANUP_RUN_H

#include <support/SupportDefs.h>

#include <string>

struct stat;

// A CleanupRun makes a folder of its own inside the folder it is given (a fresh name, mode
// 0700, made so that nothing can be in it before), writes the text there to "Quillet.tmp",
// starts the program on that file with the arguments "-q" and "-m" (directly, never through
// a command interpreter), waits for it within a time limit and reads the file back. The
// folder goes with everything in it before Run returns, so two runs, in one process or in
// several, never share a file. A run holds nothing between runs.
//
// Run() answers B_OK when the file's contents after the program are the new text. The
// program's exit status is not examined: tidy ends with 1 for warnings as for a failed
// write. Whether its result can be incomplete is decided instead from what the program
// leaves behind (see _CheckComplete). Any other answer means the text must stay as it was,
// and FailureReason() then says why in words for the user.
class CleanupRun
{
public:
	static constexpr bigtime_t DEFAULT_TIMEOUT = 60 * 1000000LL;
	static const char* const TEMPORARY_FILE_NAME;

	CleanupRun(const char* programPath, const char* folderPath,
	           bigtime_t timeout = DEFAULT_TIMEOUT);

	status_t Run(const char* text, size_t length, std::string& result);

	// After a Run that did not answer B_OK: the cause, as a phrase without a final stop.
	const std::string& FailureReason() const { return fFailure; }
	// The file of the last Run, named to the program; it no longer exists once Run returns.
	const std::string& TemporaryPath() const { return fTemporaryPath; }

	// The limit set in the environment variable TRIMLET_TIMEOUT_SECONDS (a positive number
	// of seconds, fractions allowed), or DEFAULT_TIMEOUT when it is unset or not such a
	// number; then problem, when given, says so, naming the variable and its value (it is
	// left empty for a good or unset value).
	static bigtime_t TimeoutFromEnvironment(std::string* problem = nullptr);

private:
	status_t _MakeFolder();
	void _RemoveFolder();
	status_t _WriteText(const char* text, size_t length);
	status_t _RunProgram();
	status_t _WaitForProgram(pid_t child);
	status_t _CheckComplete(const struct stat& result);
	status_t _ReadResult(std::string& result);
	status_t _Fail(status_t status, const std::string& reason);

	std::string fProgramPath;
	std::string fFolderPath;
	bigtime_t fTimeout;
	std::string fRunFolder;
	std::string fTemporaryPath;
	std::string fFailure;
};

#endif // _CLEANUP_RUN_H
