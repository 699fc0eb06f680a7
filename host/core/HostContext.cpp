// Error reporting and the program's folder, shared by the subcommands.
#include "HostContext.h"

#include "ExitStatus.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

static void
WriteErrorLine(const char* prefix, const char* format, va_list list)
{
	// The add-ons' lines wait in the standard output's buffer, which now leads to the error
	// output; they happened first.
	fflush(stdout);
	fprintf(stderr, "%s: ", prefix);
	vfprintf(stderr, format, list);
	fputc('\n', stderr);
}

HostContext::HostContext(HostOutput& output, const char* commandName)
    : fOutput(output), fCommandName(commandName)
{
}

int
HostContext::Fail(const char* format, ...)
{
	va_list list;
	va_start(list, format);
	WriteErrorLine("quillet", format, list);
	va_end(list);
	return EXIT_FAILED;
}

void
HostContext::Warn(const char* format, ...)
{
	va_list list;
	va_start(list, format);
	WriteErrorLine("quillet", format, list);
	va_end(list);
}

int
HostContext::UsageError(const char* format, ...)
{
	std::string prefix = std::string("quillet ") + fCommandName;
	va_list list;
	va_start(list, format);
	WriteErrorLine(prefix.c_str(), format, list);
	va_end(list);
	fprintf(stderr, "Try 'quillet %s --help'.\n", fCommandName);
	return EXIT_BAD_USAGE;
}

int
HostContext::Finish(int status)
{
	status_t writeStatus = fOutput.Flush();
	if (writeStatus != B_OK && status == EXIT_SUCCEEDED)
		return Fail("cannot write the output: %s", strerror_status(writeStatus));
	return status;
}

std::string
HostContext::DefaultLanguagesFolder()
{
	char program[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
	if (length <= 0)
		return "Languages";
	std::string path(program, length);
	return path.substr(0, path.rfind('/') + 1) + "Languages";
}

std::string
HostContext::DefaultToolsFolder()
{
	// The tools lie beside the languages, in the program's own folder.
	std::string folder = DefaultLanguagesFolder();
	return folder.substr(0, folder.size() - strlen("Languages")) + "Tools";
}
