// Colouring a whole document and writing it as terminal escapes or as a web page.
#include "ColorCommand.h"

#include "ArgumentReader.h"
#include "ColoredDocument.h"
#include "DocumentRenderer.h"
#include "ExitStatus.h"
#include "HostContext.h"

#include <cstring>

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
	ColoredDocument document;
	output_format format = FORMAT_ANSI;

	Argument argument;
	while (arguments.Next(argument)) {
		int status;
		if (document.ReadArgument(context, argument, arguments, status)) {
			if (status != EXIT_SUCCEEDED)
				return status;
			continue;
		}
		std::string text(argument.text);
		const char* value = nullptr;
		if (text == "--format") {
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
	if (document.FileName() == nullptr)
		return context.UsageError("no document given");

	int status = document.Read(context);
	if (status == EXIT_SUCCEEDED)
		status = document.MakeColorer(context);
	if (status != EXIT_SUCCEEDED)
		return status;

	// Bytes behind a NUL are not part of the colorer's text; they are shown uncoloured.
	SyntaxColorer& colorer = document.Colorer();
	RangePainter painter(document.Bytes().size(), document.TextLength());
	colorer.ReparseAll(document.Text());
	colorer.InitColorGet();
	int start;
	int end;
	rgb_color color;
	while (colorer.GetColorRange(start, end, color))
		painter.Add(start, end, color);
	painter.Resolve();

	DocumentRenderer renderer(document.Bytes(), painter, colorer.GetBackgroundColor());
	if (format == FORMAT_ANSI)
		renderer.WriteAnsi(context.Output());
	else {
		std::string title(document.FileName());
		renderer.WriteHtml(context.Output(), title.substr(title.rfind('/') + 1));
	}
	return context.Finish(EXIT_SUCCEEDED);
}
