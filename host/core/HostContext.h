// What every subcommand shares: the host's own output, error reporting and the program's folder.
#ifndef _HOST_CONTEXT_H
#define _HOST_CONTEXT_H

#include "HostOutput.h"

#include <string>

// Used by the main thread only. Error lines go to the standard error descriptor after the
// add-ons' pending console lines, so that both appear in the order they happened.
class HostContext
{
public:
	HostContext(HostOutput& output, const char* commandName);

	HostOutput& Output() { return fOutput; }
	const char* CommandName() const { return fCommandName; }

	// One line "quillet: <message>" on the error output; returns EXIT_FAILED.
	int Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
	// The same line, for something that does not stop the command.
	void Warn(const char* format, ...) __attribute__((format(printf, 2, 3)));
	// The line, and where help is found; returns EXIT_BAD_USAGE.
	int UsageError(const char* format, ...) __attribute__((format(printf, 2, 3)));

	// Flushes the host's output and turns a failed write into a failure.
	int Finish(int status);

	// The folder "Languages" beside the program file.
	static std::string DefaultLanguagesFolder();
	// The folder "Tools" beside the program file.
	static std::string DefaultToolsFolder();

private:
	HostOutput& fOutput;
	const char* fCommandName;
};

#endif // _HOST_CONTEXT_H
