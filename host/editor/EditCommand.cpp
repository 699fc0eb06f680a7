// Opening the editor on a document and running it until its window closes.
#include "EditCommand.h"

#include "ArgumentReader.h"
#include "DocumentFile.h"
#include "DocumentWindow.h"
#include "EditorSession.h"
#include "ExitStatus.h"
#include "HostContext.h"
#include "SettingsApplication.h"

#include <interface/Screen.h>

#include <string>
#include <vector>

const char* const EditCommand::SUMMARY = "edit a document, coloured as it is typed, with the tools";

const char* const EditCommand::USAGE =
        "Usage: quillet edit [--languages DIR] [--tools DIR] [FILE]\n"
        "\n"
        "Opens FILE (a new document when it does not exist yet) in an editor's window, or\n"
        "without FILE an empty untitled one, which Save asks a name for. The\n"
        "first language module that handles the file's name colours it, again after every\n"
        "edit; the tool add-ons are in the Tools menu, their settings and the modules' under\n"
        "File > Settings.... File > New (Ctrl+N) and Open (Ctrl+O) open more windows, each\n"
        "with its own tools; Ctrl+F finds, Ctrl+H replaces, Ctrl+L goes to a line, F3 and\n"
        "Shift+F3 find again. The program ends when the last window is closed.\n"
        "\n"
        "  --languages DIR   the folder of module images (default: Languages beside quillet,\n"
        "                    with the user's own word files: see 'quillet languages --help')\n"
        "  --tools DIR       the folder of tool images (default: Tools beside quillet)\n";

namespace {

const BRect WINDOW_FRAME(80, 60, 759, 579);

} // namespace

int
EditCommand::Main(HostContext& context, ArgumentReader& arguments)
{
	return Run(context, arguments, HostContext::DefaultLanguagesFolder(),
	           HostContext::DefaultToolsFolder(), nullptr);
}

int
EditCommand::Run(HostContext& context, ArgumentReader& arguments,
                 const std::string& defaultLanguagesFolder, const std::string& defaultToolsFolder,
                 EditorPlayer* player)
{
	std::string languagesFolder = defaultLanguagesFolder;
	std::string toolsFolder = defaultToolsFolder;
	std::string userFolder = UserLanguages::DefaultFolder();
	const char* path = nullptr;
	Argument argument;
	while (arguments.Next(argument)) {
		std::string text(argument.text);
		if (argument.kind == ARGUMENT_OPERAND) {
			if (path != nullptr)
				return context.UsageError("unexpected argument '%s'", text.c_str());
			path = argument.text.data();
			continue;
		}
		const char* value = nullptr;
		if (text != "--languages" && text != "--tools")
			return context.UsageError("unknown option '%s'", text.c_str());
		if (!arguments.TakeValue(argument, value))
			return context.UsageError("%s needs a folder", text.c_str());
		(text == "--languages" ? languagesFolder : toolsFolder) = value;
		// A folder given is taken alone.
		if (text == "--languages")
			userFolder.clear();
	}
	// A played session works on a file of its own; a person may start with an untitled
	// window and name it when saving.
	if (path == nullptr && player != nullptr)
		return context.UsageError("which document? Give a FILE");

	// The session outlives the application, whose loop ends only after the window and the
	// tools' windows are gone.
	EditorSession session(languagesFolder, toolsFolder, userFolder);
	std::vector<std::string> problems;
	session.LoadModules(problems);
	for (const std::string& problem : problems)
		context.Warn("%s", problem.c_str());

	// The kit has said why, naming the display; a window nobody sees would wait for ever.
	if (!BScreen().IsValid())
		return context.Fail("no screen to show the window on");
	SettingsApplication application(BPoint(WINDOW_FRAME.right + 20, WINDOW_FRAME.top));
	if (application.InitCheck() != B_OK)
		return context.Fail("cannot start: %s", strerror_status(application.InitCheck()));

	if (path == nullptr)
		path = "";
	DocumentWindow* window = session.OpenWindow(WINDOW_FRAME, path);
	status_t status = window->LoadStatus();
	if (status != B_OK) {
		window->Lock();
		window->Quit();
		return context.Fail("cannot read %s: %s", path,
		                    DocumentFile::ReadCause(path, status).c_str());
	}
	window->Show();
	if (player != nullptr)
		player->Start(window);
	application.Run();
	if (player != nullptr)
		return player->Finish(context);
	return context.Finish(EXIT_SUCCEEDED);
}
