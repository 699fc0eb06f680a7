// Huewave for scripts: the gradient HTML of a text written to standard output, no window.
#ifndef _COMMAND_LINE_H
#define _COMMAND_LINE_H

// Exit statuses of the command line.
enum {
	COMMAND_LINE_SUCCEEDED = 0,
	COMMAND_LINE_FAILED = 1,
	COMMAND_LINE_BAD_USAGE = 2,
};

// True when the program was given arguments: then it runs as a command, not as a window.
bool IsCommandLineRun(int argc, char** argv);

// Reads the options (--html, --page, --start, --end, --no-wrap, --help) and TEXT, or "-" for
// standard input, and writes the fragment or page to standard output exactly, adding
// nothing. A bad option or colour is one line on standard error and COMMAND_LINE_BAD_USAGE.
int RunCommandLine(int argc, char** argv);

#endif // _COMMAND_LINE_H
