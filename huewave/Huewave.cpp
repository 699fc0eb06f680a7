// The Huewave image: the host's tool add-on and, started as a program, the application.
#include "CommandLine.h"
#include "HuewaveAddon.h"
#include "HuewaveApp.h"

#include <addon/ToolEntryPoint.h>
#include <app/ProgramEntry.h>
#include <storage/ImageMetadata.h>

// The file type (an executable) and the launch mode (several may run at once) are what every
// program on this system is, so the record carries the signature and the short description.
DECLARE_IMAGE_METADATA("application/x-vnd.Zorvane-Huewave", 1, 0, 0,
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
	if (IsCommandLineRun(argc, argv))
		return RunCommandLine(argc, argv);
	CHuewaveApp* application = new CHuewaveApp();
	application->Run();
	delete application;
	return 0;
}

} // namespace

QUILLET_PROGRAM_ENTRY(HuewaveMain);
