// Colouring a whole document and writing it as terminal escapes or as a web page.
#include "ColorCommand.h"

#include "ArgumentReader.h"
#include "DocumentFile.h"
#include "DocumentRenderer.h"
#include "ExitStatus.h"
#include "HostContext.h"
#include "ModuleChoice.h"

#include <cstring>

// Shows one file in its module's colours. The arguments are read first, then the document, and
// only then is a module chosen and its colorer run. Each range of the walk goes into a
// RangePainter, which resolves them into runs for a DocumentRenderer to write in the chosen
// format. A failure at any of the steps before rendering returns early, so no part of the document
// has been written by then.
const char* const ColorCommand::SUMMARY = "show a document in its module's colours";

const char* const ColorCommand::USAGE =
        "Usage: quillet color [--languages DIR] [--language NAME] [--format ansi|html] FILE\n"
        "\n"
        "Colours FILE once, the way the editor shows it: every range the module delivers\n"
        "colours the bytes from its start to its end, later ranges over earlier ones.\n"
        "\n"
        "  --languages DIR   the folder of module images (default: Languages beside quillet)\n"
        "  --language NAME   the module named NAME (default: the first that accepts FILE)\n"
        "  --format ansi     24-bit terminal colour escapes (the default)\n"
        "  --format html     a whole web page on the module's background colour\n";

namespace {

enum output_format {
	FORMAT_ANSI,
	FORMAT_HTML,
};

} // namespace

int
ColorCommand::Main(HostContext& context, ArgumentReader& arguments)
{
	ModuleChoice choice;
	output_format format = FORMAT_ANSI;
	const char* fileName = nullptr;

	Argument argument;
	while (arguments.Next(argument)) {
		std::string text(argument.text);
		bool missingValue = false;
		const char* value = nullptr;
		// ReadOption gets the first look at each argument. It also returns true for an option of
		// its own that lacks a value, which is why missingValue is tested inside this branch.
		if (choice.ReadOption(argument, arguments, missingValue)) {
			if (missingValue)
				return context.UsageError("%s needs a value", text.c_str());
		} else if (argument.kind == ARGUMENT_OPERAND) {
			if (fileName != nullptr)
				return context.UsageError("unexpected argument '%s'", text.c_str());
			// Taken from argument.text and not from the local copy, which is destroyed at the end
			// of each round while the name is needed after the loop.
			fileName = argument.text.data();
		} else if (text == "--format") {
			if (!arguments.TakeValue(argument, value))
				return context.UsageError("--format needs ansi or html");
			if (strcmp(value, "ansi") == 0)
				format = FORMAT_ANSI;
			else if (strcmp(value, "html") == 0)
				format = FORMAT_HTML;
			else
				return context.UsageError("unknown format '%s' (ansi or html)", value);
		} else
			return context.UsageError("unknown option '%s'", text.c_str());
	}
	if (fileName == nullptr)
		return context.UsageError("no document given");

	std::string document;
	status_t status = DocumentFile::Read(fileName, document);
	if (status != B_OK)
		return context.Fail("cannot read %s: %s", fileName, strerror_status(status));
	// The colorer reports positions as int, so a document of 2147483647 bytes still passes and one
	// byte more is refused.
	if (document.size() > size_t(INT32_MAX))
		return context.Fail("%s is too large to colour", fileName);

	LanguageModule* module = nullptr;
	int exitStatus = choice.Choose(context, fileName, module);
	if (exitStatus != EXIT_SUCCEEDED)
		return exitStatus;
	std::unique_ptr<SyntaxColorer> colorer = module->InstantiateColorer();
	if (colorer == nullptr)
		return context.Fail("%s made no colorer", module->Path().c_str());

	// Bytes behind a NUL are not part of the colorer's text; they are shown uncoloured.
	RangePainter painter(document.size(), strlen(document.c_str()));
	colorer->ReparseAll(document.c_str());
	colorer->InitColorGet();
	int start;
	int end;
	rgb_color color;
	while (colorer->GetColorRange(start, end, color))
		painter.Add(start, end, color);
	// Must come after the last Add and before rendering, because the painter has no runs until it
	// is resolved.
	painter.Resolve();

	DocumentRenderer renderer(document, painter, colorer->GetBackgroundColor());
	if (format == FORMAT_ANSI)
		renderer.WriteAnsi(context.Output());
	else {
		std::string title(fileName);
		// Only the last part of the path becomes the title: "a/b.c" gives "b.c". Without a slash
		// rfind returns npos, and adding 1 wraps it to 0, which keeps the whole name.
		renderer.WriteHtml(context.Output(), title.substr(title.rfind('/') + 1));
	}
	return context.Finish(EXIT_SUCCEEDED);
}
