// Colouring a whole document and writing it as terminal escapes or as a web page.
#include "ColorCommand.h"

#include "ArgumentReader.h"
#include "ColoredDocument.h"
#include "CompleteColoring.h"
#include "ConsoleCapture.h"
#include "DocumentRenderer.h"
#include "ExitStatus.h"
#include "HostContext.h"

#include <cstring>

// Turns one document into coloured output. The arguments fill a ColoredDocument and the output
// choices; then the document is read, its module makes a colorer, CompleteColoring fills a
// RangePainter with that colorer's ranges, and DocumentRenderer writes the painted bytes in the
// chosen format. All arguments are checked before the document is read, and a failure on the way
// returns its exit status with nothing rendered.
const char* const ColorCommand::SUMMARY = "show a document in its module's colours";

const char* const ColorCommand::USAGE =
        "Usage: quillet color [--languages DIR] [--language NAME] [--format ansi|html]\n"
        "                     [--line-numbers] [--verbose] FILE\n"
        "\n"
        "Colours FILE ('-' for the standard input) the way the editor shows it: the whole\n"
        "parse, then every word it left out offered to the module as if just typed. A\n"
        "keyword or word is coloured without the delimiter before it, a comment up to the end\n"
        "of its line, a string from quote to quote; later ranges over earlier ones. The first\n"
        "time a language is used, its shipped colours are put in place unless the user has\n"
        "colours of their own for it.\n"
        "\n"
        "  --languages DIR   the folder of module images (default: Languages beside quillet,\n"
        "                    with the user's own word files: see 'quillet languages --help')\n"
        "  --language NAME   the module named NAME, letter case aside (default: the first\n"
        "                    that accepts FILE by its name, its extension or its #! line)\n"
        "  --format ansi     24-bit terminal colour escapes, line by line (the default)\n"
        "  --format html     a whole web page on the module's background colour\n"
        "  --line-numbers    each line starts with its number\n"
        "  --verbose         show the modules' console lines, each distinct one once\n";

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
	DocumentRenderer::line_numbers numbers = DocumentRenderer::WITHOUT_LINE_NUMBERS;
	ConsoleCapture::shown consoleLines = ConsoleCapture::LINES_HIDDEN;

	Argument argument;
	while (arguments.Next(argument)) {
		int status;
		// The document gets the first look at each argument. When it answers true with a status
		// other than success, the usage error has already been reported.
		if (document.ReadArgument(context, argument, arguments, status)) {
			if (status != EXIT_SUCCEEDED)
				return status;
			continue;
		}
		std::string text(argument.text);
		const char* value = nullptr;
		// A switch below that comes with an attached value matches neither test and ends as an
		// unknown option.
		if (text == "--format") {
			if (!arguments.TakeValue(argument, value))
				return context.UsageError("--format needs ansi or html");
			if (strcmp(value, "ansi") == 0)
				format = FORMAT_ANSI;
			else if (strcmp(value, "html") == 0)
				format = FORMAT_HTML;
			else
				return context.UsageError("unknown format '%s' (ansi or html)", value);
		} else if (text == "--line-numbers" && argument.attachedValue == nullptr)
			numbers = DocumentRenderer::WITH_LINE_NUMBERS;
		else if (text == "--verbose" && argument.attachedValue == nullptr)
			consoleLines = ConsoleCapture::LINES_SHOWN;
		else
			return context.UsageError("unknown option '%s'", text.c_str());
	}
	// Read() compares the name with "-" and cannot take null, so this test has to come first.
	if (document.FileName() == nullptr)
		return context.UsageError("no document given");

	ConsoleCapture console;
	// Begun before the colorer is made, so that console lines from that step are captured along
	// with those from the colouring.
	console.Begin();
	int status = document.Read(context);
	if (status == EXIT_SUCCEEDED)
		status = document.MakeColorer(context, ColorerSetup::COLORS_SHIPPED_WHEN_NONE);
	// Either step may have failed; the capture is ended on this path too before returning.
	if (status != EXIT_SUCCEEDED) {
		console.End(consoleLines);
		return status;
	}

	// Bytes behind a NUL are not part of the colorer's text; they are shown uncoloured.
	SyntaxColorer& colorer = document.Colorer();
	// The painter spans all bytes but is told where the text ends: for "ab", a NUL and "cd" that
	// is 5 and 2.
	RangePainter painter(document.Bytes().size(), document.TextLength());
	// The cast loses nothing, because Read() refuses documents larger than INT32_MAX.
	CompleteColoring::Run(colorer, document.Text(), int32(document.TextLength()), document.Rule(),
	                      painter);
	console.End(consoleLines);

	DocumentRenderer renderer(document.Bytes(), painter, colorer.GetBackgroundColor(),
	                          document.PlainColor(), numbers);
	if (format == FORMAT_ANSI)
		renderer.WriteAnsi(context.Output());
	else {
		// "src/a.c" gives the title "a.c". Without a slash rfind() returns npos, and adding 1
		// wraps to 0, so the whole name is kept.
		std::string title(document.FileName());
		renderer.WriteHtml(context.Output(), title.substr(title.rfind('/') + 1));
	}
	return context.Finish(EXIT_SUCCEEDED);
}
