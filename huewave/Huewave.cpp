// The Huewave image: the host's tool add-on and, started as a program, the application.
#include "CommandLine.h"
#include "HuewaveAddon.h"
#include "HuewaveApp.h"

#include <addon/ToolEntryPoint.h>
#include <app/AllocationFailure.h>
#include <app/ProgramEntry.h>
#include <interface/Screen.h>
#include <storage/AppFileInfo.h>

#include <cstdio>
#include <new>

// Started as a program it is an application like any other: an executable, of which several
// may run at once.
DECLARE_APPLICATION_METADATA("application/x-vnd.Zorvane-Huewave",
                             "application/x-vnd.Be-elfexecutable", B_MULTIPLE_LAUNCH, 1, 0, 0,
                             "Create Font-FX in your Web-pages!",
                             "Huewave 1.0: Create Font-FX in your Web-pages!");

extern "C" __attribute__((visibility("default"))) ToolAddOn*
instantiate_tool(BWindow* window, const char* path)
{
	return new HuewaveAddon(window, path);
}

namespace {

int
HuewaveMain(int argc, char** argv)
{
	exit_on_allocation_failure("Huewave");
	if (IsCommandLineRun(argc, argv)) {
		try {
			return RunCommandLine(argc, argv);
		} catch (const std::bad_alloc&) {
			report_allocation_failure();
			return 1;
		}
	}
	// The kit has said why, naming the display; a window nobody sees would wait for ever.
	if (!BScreen().IsValid()) {
		fprintf(stderr, "Huewave: no screen to show the window on\n");
		return 1;
	}
	CHuewaveApp* application = new CHuewaveApp();
	application->Run();
	delete application;
	return 0;
}

} // namespace

QUILLET_PROGRAM_ENTRY(HuewaveMain);
