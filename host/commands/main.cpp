// The host program: finds the subcommand in the table below and runs it.
#include "ArgumentReader.h"
#include "ColorCommand.h"
#include "ColorsCommand.h"
#include "EditCommand.h"
#include "ExitStatus.h"
#include "HostContext.h"
#include "HostOutput.h"
#include "LanguagesCommand.h"
#include "RangesCommand.h"
#include "SettingsCommand.h"
#include "SettingsFolder.h"
#include "ToolCommand.h"

#include <app/AllocationFailure.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

struct Subcommand
{
	const char* name;
	const char* const* summary;
	const char* const* usage;
	int (*main)(HostContext& context, ArgumentReader& arguments);
};

// A new subcommand is a file of its own and a row here.
const Subcommand SUBCOMMANDS[] = {
        {"languages", &LanguagesCommand::SUMMARY, &LanguagesCommand::USAGE,
         &LanguagesCommand::Main},
        {"ranges", &RangesCommand::SUMMARY, &RangesCommand::USAGE, &RangesCommand::Main},
        {"colors", &ColorsCommand::SUMMARY, &ColorsCommand::USAGE, &ColorsCommand::Main},
        {"color", &ColorCommand::SUMMARY, &ColorCommand::USAGE, &ColorCommand::Main},
        {"tool", &ToolCommand::SUMMARY, &ToolCommand::USAGE, &ToolCommand::Main},
        {"edit", &EditCommand::SUMMARY, &EditCommand::USAGE, &EditCommand::Main},
        {"settings", &SettingsCommand::SUMMARY, &SettingsCommand::USAGE, &SettingsCommand::Main},
};

const Subcommand*
FindSubcommand(const char* name)
{
	for (const Subcommand& subcommand : SUBCOMMANDS) {
		if (strcmp(subcommand.name, name) == 0)
			return &subcommand;
	}
	return nullptr;
}

void
WriteUsage(HostOutput& output)
{
	output.Write("Usage: quillet SUBCOMMAND [OPTION]... [ARGUMENT]...\n"
	             "\n"
	             "The host of the language and tool add-ons. Subcommands:\n");
	for (const Subcommand& subcommand : SUBCOMMANDS) {
		output.Write("  ");
		output.Write(subcommand.name);
		for (size_t column = strlen(subcommand.name); column < 12; column++)
			output.WriteChar(' ');
		output.Write(*subcommand.summary);
		output.WriteChar('\n');
	}
	output.Write("\n'quillet SUBCOMMAND --help' tells more about each; 'quillet --version' names\n"
	             "this version.\n"
	             "Exit status: 0 on success, 1 on failure, 2 on bad usage.\n");
}

int
BadUsage(const char* message, const char* argument)
{
	fprintf(stderr, "quillet: %s%s\nTry 'quillet --help'.\n", message, argument);
	return EXIT_BAD_USAGE;
}

} // namespace

int
main(int argc, char** argv)
{
	exit_on_allocation_failure("quillet");
	// The add-ons write their console lines to standard output. The host keeps the real
	// standard output for itself and points descriptor 1 at the error output, so that what
	// it prints stays clean.
	int ownOutput = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
	dup2(STDERR_FILENO, STDOUT_FILENO);
	HostOutput output(ownOutput);

	std::string settingsPath;
	status_t settingsStatus = SettingsFolder::Prepare(settingsPath);
	if (settingsStatus != B_OK) {
		fprintf(stderr, "quillet: cannot create the settings folder %s: %s\n",
		        settingsPath.empty() ? "Quillet" : settingsPath.c_str(),
		        strerror_status(settingsStatus));
	}

	int status;
	if (argc < 2) {
		status = BadUsage("no subcommand given", "");
	} else if (strcmp(argv[1], "--version") == 0) {
		output.Write("quillet " QUILLET_VERSION "\n");
		status = EXIT_SUCCEEDED;
	} else if (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0) {
		WriteUsage(output);
		status = EXIT_SUCCEEDED;
	} else if (strcmp(argv[1], "help") == 0 && argc > 2 && FindSubcommand(argv[2]) != nullptr) {
		output.Write(*FindSubcommand(argv[2])->usage);
		status = EXIT_SUCCEEDED;
	} else if (strcmp(argv[1], "help") == 0 && argc == 2) {
		WriteUsage(output);
		status = EXIT_SUCCEEDED;
	} else {
		const char* name = argc > 2 && strcmp(argv[1], "help") == 0 ? argv[2] : argv[1];
		const Subcommand* subcommand = FindSubcommand(name);
		if (subcommand == nullptr)
			status = BadUsage("unknown subcommand ", name);
		else if (ArgumentReader::AsksForHelp(argc - 2, argv + 2)) {
			output.Write(*subcommand->usage);
			status = EXIT_SUCCEEDED;
		} else {
			// Caught here rather than in the terminate handler, so that what the subcommand
			// holds (a saver's temporary file, a lock) is given up on the way out.
			try {
				HostContext context(output, subcommand->name);
				ArgumentReader arguments(argc - 2, argv + 2);
				status = subcommand->main(context, arguments);
			} catch (const std::bad_alloc&) {
				report_allocation_failure();
				status = EXIT_FAILED;
			}
		}
	}

	if (output.Flush() != B_OK && status == EXIT_SUCCEEDED) {
		fprintf(stderr, "quillet: cannot write the output: %s\n", strerror_status(output.Status()));
		status = EXIT_FAILED;
	}
	fflush(stdout);
	if (ownOutput >= 0)
		close(ownOutput);
	return status;
}
