// Opening the editor on a document and running it until its window closes.
#include "EditCommand.h"

#include "ArgumentReader.h"
#include "DocumentWindow.h"
#include "EditorDemonstration.h"
#include "EditorSession.h"
#include "ExitStatus.h"
#include "HostContext.h"
#include "SettingsApplication.h"

#include <string>
#include <vector>

const char* const EditCommand::SUMMARY = "edit a document, coloured as it is typed, with the tools";

const char* const EditCommand::USAGE =
        "Usage: quillet edit [--languages DIR] [--tools DIR] [--demonstrate] FILE\n"
        "\n"
        "Opens FILE (a new document when it does not exist yet) in the editor's window. The\n"
        "first language module that handles the file's name colours it, again after every\n"
        "edit; the tool add-ons are in the Tools menu, their settings and the modules' under\n"
        "File > Settings.... The program ends when the window is closed.\n"
        "\n"
        "  --languages DIR   the folder of module images (default: Languages beside quillet)\n"
        "  --tools DIR       the folder of tool images (default: Tools beside quillet)\n"
        "  --demonstrate     play a short session through the editor's input (typing, both\n"
        "                    tools, undo, settings, save, quit) and print each step; made for\n"
        "                    an HTML page, and for machines without a screen\n";

namespace {

const BRect WINDOW_FRAME(80, 60, 759, 579);

} // namespace

int
EditCommand::Main(HostContext& context, ArgumentReader& arguments)
{
	std::string languagesFolder = HostContext::DefaultLanguagesFolder();
	std::string toolsFolder = HostContext::DefaultToolsFolder();
	const char* path = nullptr;
	bool demonstrate = false;
	Argument argument;
	while (arguments.Next(argument)) {
		std::string text(argument.text);
		if (text == "--demonstrate" && argument.kind == ARGUMENT_OPTION &&
		    argument.attachedValue == nullptr) {
			demonstrate = true;
			continue;
		}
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
	}
	if (path == nullptr)
		return context.UsageError("which document? Give a FILE");

	// The session outlives the application, whose loop ends only after the window and the
	// tools' windows are gone.
	EditorSession session(languagesFolder, toolsFolder);
	std::vector<std::string> problems;
	session.LoadModules(problems);
	for (const std::string& problem : problems)
		context.Warn("%s", problem.c_str());

	SettingsApplication application(BPoint(WINDOW_FRAME.right + 20, WINDOW_FRAME.top));
	if (application.InitCheck() != B_OK)
		return context.Fail("cannot start: %s", strerror_status(application.InitCheck()));

	DocumentWindow* window = session.OpenWindow(WINDOW_FRAME, path);
	status_t status = window->LoadStatus();
	if (status != B_OK) {
		window->Lock();
		window->Quit();
		return context.Fail("cannot read %s: %s", path, strerror_status(status));
	}
	window->Show();
	EditorDemonstration demonstration;
	if (demonstrate)
		demonstration.Start(window);
	application.Run();
	if (!demonstrate)
		return context.Finish(EXIT_SUCCEEDED);

	demonstration.Join();
	for (const std::string& line : demonstration.Lines()) {
		context.Output().Write(line.c_str());
		context.Output().WriteChar('\n');
	}
	return context.Finish(demonstration.Succeeded() ? EXIT_SUCCEEDED : EXIT_FAILED);
}
