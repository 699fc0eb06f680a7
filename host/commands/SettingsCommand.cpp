// Showing a module's settings panel until the user closes its window.
#include "SettingsCommand.h"

#include "ArgumentReader.h"
#include "ColorerSetup.h"
#include "ExitStatus.h"
#include "HostContext.h"
#include "LanguageModule.h"
#include "ModuleChoice.h"
#include "SettingsApplication.h"
#include "SettingsFolder.h"
#include "SettingsWindow.h"

#include <interface/Screen.h>

#include <string>

const char* const SettingsCommand::SUMMARY = "show a language module's settings";

const char* const SettingsCommand::USAGE =
        "Usage: quillet settings [--languages DIR] NAME\n"
        "\n"
        "Opens a window holding the settings panel of the module named NAME, as the editor\n"
        "shows it. The module saves its settings when the window is closed; the program then\n"
        "ends. A colour picker of the host answers the panel's \"Pick Color\": drag its colour\n"
        "onto a swatch.\n"
        "\n"
        "  --languages DIR   the folder of module images (default: Languages beside quillet,\n"
        "                    with the user's own word files: see 'quillet languages --help')\n";

namespace {

// The window is as large as the panel's fixed grid needs and a little more.
const BRect WINDOW_FRAME(100, 100, 500, 400);

} // namespace

int
SettingsCommand::Main(HostContext& context, ArgumentReader& arguments)
{
	ModuleChoice choice;
	std::string name;
	bool haveName = false;
	Argument argument;
	while (arguments.Next(argument)) {
		if (argument.kind == ARGUMENT_OPERAND) {
			if (haveName)
				return context.UsageError("unexpected argument '%s'",
				                          std::string(argument.text).c_str());
			name = argument.text;
			haveName = true;
			continue;
		}
		bool missingValue = false;
		if (argument.text != "--languages" || !choice.ReadOption(argument, arguments, missingValue))
			return context.UsageError("unknown option '%s'", std::string(argument.text).c_str());
		if (missingValue)
			return context.UsageError("--languages needs a folder");
	}
	if (!haveName)
		return context.UsageError("which module? Give its NAME");

	// The panel saves into the host's folder, which the module never creates itself.
	std::string folder;
	status_t status = SettingsFolder::Prepare(folder);
	if (status != B_OK) {
		return context.Fail("cannot create the settings folder %s: %s",
		                    folder.empty() ? "Quillet" : folder.c_str(), strerror_status(status));
	}

	choice.SetLanguageName(name.c_str());
	LanguageModule* module = nullptr;
	int result = choice.Choose(context, nullptr, module);
	if (result != EXIT_SUCCEEDED)
		return result;
	// The panel shows what the language's colorers start with.
	std::string warning;
	ColorerSetup::PutShippedInPlace(*module, warning);
	if (!warning.empty())
		context.Warn("%s", warning.c_str());
	begin_configuration_func beginConfiguration = nullptr;
	if (module->FindBeginConfiguration(beginConfiguration) != B_OK)
		return context.Fail("the module %s has no settings: %s", name.c_str(),
		                    module->ErrorText().c_str());

	// The kit has said why, naming the display; a window nobody sees would wait for ever.
	if (!BScreen().IsValid())
		return context.Fail("no screen to show the window on");
	SettingsApplication application(BPoint(WINDOW_FRAME.right + 20, WINDOW_FRAME.top));
	if (application.InitCheck() != B_OK)
		return context.Fail("cannot start: %s", strerror_status(application.InitCheck()));

	std::string title = name + " Settings";
	SettingsWindow* window = new SettingsWindow(WINDOW_FRAME, title.c_str());
	window->Lock();
	beginConfiguration(window->SettingsArea());
	window->Unlock();
	window->Show();

	// Ends once the window is closed, by which time the panel has saved and is gone, so the
	// module may be unloaded when the choice goes.
	application.Run();
	return context.Finish(EXIT_SUCCEEDED);
}
