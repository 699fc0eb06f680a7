// The exit statuses of the host program.
#ifndef _EXIT_STATUS_H
#define _EXIT_STATUS_H

enum ExitStatus {
	EXIT_SUCCEEDED = 0,
	// Something the user asked for could not be done: a file, a module, a write.
	EXIT_FAILED = 1,
	// The command line itself is wrong; nothing was attempted.
	EXIT_BAD_USAGE = 2,
};

#endif // _EXIT_STATUS_H
