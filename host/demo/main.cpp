// The editor's demonstration: the editor on a document, played by a scripted user through
// the kit's test driver, for a machine with no screen to show the editor on.
#include "ArgumentReader.h"
#include "EditCommand.h"
#include "EditorDemonstration.h"
#include "ExitStatus.h"
#include "HostContext.h"
#include "HostOutput.h"
#include "SettingsFolder.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char* const USAGE =
        "Usage: quillet-demonstration [--languages DIR] [--tools DIR] FILE\n"
        "\n"
        "Opens FILE in the editor and plays a short session through the editor's input\n"
        "(typing, both tools, undo, settings, save, quit), printing each step; made for an\n"
        "HTML page. Exit status 0 when every step went as it should.\n"
        "\n"
        "  --languages DIR   the folder of module images (default: the build's Languages)\n"
        "  --tools DIR       the folder of tool images (default: the build's Tools)\n";

} // namespace

int
main(int argc, char** argv)
{
	// As in quillet: the add-ons' console lines go to the error output, the steps to ours.
	int ownOutput = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
	dup2(STDERR_FILENO, STDOUT_FILENO);
	HostOutput output(ownOutput);

	int status;
	if (ArgumentReader::AsksForHelp(argc - 1, argv + 1)) {
		output.Write(USAGE);
		status = EXIT_SUCCEEDED;
	} else {
		std::string settingsPath;
		status_t settingsStatus = SettingsFolder::Prepare(settingsPath);
		if (settingsStatus != B_OK) {
			fprintf(stderr, "quillet-demonstration: cannot create the settings folder %s: %s\n",
			        settingsPath.empty() ? "Quillet" : settingsPath.c_str(),
			        strerror_status(settingsStatus));
		}
		HostContext context(output, "edit");
		ArgumentReader arguments(argc - 1, argv + 1);
		EditorDemonstration demonstration;
		status = EditCommand::Run(context, arguments, QUILLET_HOST_DIR "/Languages",
		                          QUILLET_HOST_DIR "/Tools", &demonstration);
	}
	if (output.Flush() != B_OK && status == EXIT_SUCCEEDED)
		status = EXIT_FAILED;
	if (ownOutput >= 0)
		close(ownOutput);
	return status;
}
