// A program a test starts and talks to while it runs: its arguments, its environment and its
// output.
#ifndef _CHILD_PROCESS_H
#define _CHILD_PROCESS_H

#include <support/SupportDefs.h>

#include <string>
#include <sys/types.h>
#include <vector>

// ChildProcess: started with posix_spawn and an argument vector, its environment the test's
// own with some variables replaced (see ChangedEnvironment()). Its standard output can be read a
// line at a time, with a bound on each wait. The destructor ends it by its PID (SIGTERM, then
// SIGKILL after a bound) and reaps it. Used from the test's thread only.
class ChildProcess
{
public:
	ChildProcess() = default;
	~ChildProcess();
	ChildProcess(const ChildProcess&) = delete;
	ChildProcess& operator=(const ChildProcess&) = delete;

	// environment: "NAME=value" entries that replace or add to the test's. extraFd, when
	// not negative, is handed to the child as descriptor 3 (for Xvfb's -displayfd); quiet
	// sends its standard error to /dev/null.
	status_t Start(const std::vector<std::string>& arguments,
	               const std::vector<std::string>& environment = {}, bool captureOutput = true,
	               int extraFd = -1, bool quiet = false);
	pid_t Pid() const { return fPid; }
	bool IsRunning();

	// Waits for the next line of output; B_TIMED_OUT, or B_ERROR at the end of the output.
	status_t ReadLine(std::string* line, bigtime_t timeout);
	// Reads lines until one starts with `prefix`; every line read is kept in Lines().
	status_t WaitForLine(const std::string& prefix, std::string* line, bigtime_t timeout);
	const std::vector<std::string>& Lines() const { return fLines; }
	// Reads the output to its end, as it is.
	status_t ReadAll(std::string* output, bigtime_t timeout);

	// Ends the program (SIGTERM, then SIGKILL) and reaps it; its exit status or -1.
	int Stop(bigtime_t timeout = 3000000);
	// Waits for it to end by itself; its exit status, or B_TIMED_OUT.
	status_t Wait(bigtime_t timeout, int* exitStatus);

private:
	status_t _Fill(bigtime_t deadline);

	pid_t fPid = -1;
	int fOutput = -1;
	std::string fPending;
	std::vector<std::string> fLines;
};

#endif // _CHILD_PROCESS_H
