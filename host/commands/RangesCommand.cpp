// Running a colorer's operations on a document and printing each walk's ranges.
#include "RangesCommand.h"

#include "ArgumentReader.h"
#include "ColoredDocument.h"
#include "ExitStatus.h"
#include "HostContext.h"
#include "PositionArgument.h"

#include <vector>

// Replays a list of colouring operations on one document and prints the ranges that the colorer
// hands out after each. The arguments are first turned into a list, then the document is read, the
// positions are checked against its length and the colorer is made. A single colorer serves the
// whole list, so each operation starts from the state the previous one left, and the order on the
// command line matters.
const char* const RangesCommand::SUMMARY = "print the colour ranges a module gives a document";

const char* const RangesCommand::USAGE =
        "Usage: quillet ranges [--languages DIR] [--language NAME] [--count] [OP]... FILE\n"
        "\n"
        "Creates one colorer for FILE ('-' for the standard input) and runs the operations\n"
        "in the order given, each followed by a walk over the new ranges. Each range is\n"
        "printed on its own line as START END R G B A, as the colorer delivers it.\n"
        "\n"
        "Operations (with none, one --reparse):\n"
        "  --reparse         colour the whole text (ReparseAll)\n"
        "  --at POS          re-colour around POS (TextInserted)\n"
        "  --deleted-at POS  re-colour around POS (TextDeleted)\n"
        "\n"
        "  --languages DIR   the folder of module images (default: Languages beside quillet,\n"
        "                    with the user's own word files: see 'quillet languages --help')\n"
        "  --language NAME   the module named NAME (default: the first that accepts FILE)\n"
        "  --count           print only the number of ranges delivered in all\n";

namespace {

enum operation_kind {
	OPERATION_REPARSE,
	OPERATION_INSERTED,
	OPERATION_DELETED,
};

// One requested step. The position is used only by the two kinds that re-colour around a place;
// for a reparse it is 0 and its text is null.
struct Operation
{
	operation_kind kind;
	// The position as typed, kept so that an error message can quote it.
	const char* positionText;
	int position;
};

} // namespace

int
RangesCommand::Main(HostContext& context, ArgumentReader& arguments)
{
	ColoredDocument document;
	std::vector<Operation> operations;
	bool countOnly = false;

	Argument argument;
	while (arguments.Next(argument)) {
		int status;
		// The document takes its own arguments first. When it answers true the argument is used
		// up, and the status tells whether to stop.
		if (document.ReadArgument(context, argument, arguments, status)) {
			if (status != EXIT_SUCCEEDED)
				return status;
			continue;
		}
		std::string text(argument.text);
		if (argument.attachedValue == nullptr && (text == "--count" || text == "--reparse")) {
			if (text == "--count")
				countOnly = true;
			else
				operations.push_back(Operation{OPERATION_REPARSE, nullptr, 0});
		} else if (text == "--at" || text == "--deleted-at") {
			Operation operation{text == "--at" ? OPERATION_INSERTED : OPERATION_DELETED, nullptr,
			                    0};
			if (!arguments.TakeValue(argument, operation.positionText))
				return context.UsageError("%s needs a position", text.c_str());
			// Only the form can be checked here, because the text's length is not known until the
			// document has been read.
			if (!PositionArgument::Parse(operation.positionText, operation.position)) {
				return context.UsageError("%s: '%s' is not a position", text.c_str(),
				                          operation.positionText);
			}
			operations.push_back(operation);
		} else
			return context.UsageError("unknown option '%s'", text.c_str());
	}
	if (document.FileName() == nullptr)
		return context.UsageError("no document given");
	// Without any operation a single full reparse is run, so that the command has ranges to print.
	if (operations.empty())
		operations.push_back(Operation{OPERATION_REPARSE, nullptr, 0});

	int status = document.Read(context);
	if (status != EXIT_SUCCEEDED)
		return status;
	// The colorer's scans end at the text's end, so positions must lie within it.
	for (const Operation& operation : operations) {
		// The end itself is allowed: for a text of 10 bytes, 0 to 10 pass and 11 is refused. The
		// cast would turn a negative position into a huge one, which is refused too.
		if (operation.kind != OPERATION_REPARSE &&
		    size_t(operation.position) > document.TextLength()) {
			return context.UsageError("position %s lies outside the text (0 to %zu)",
			                          operation.positionText, document.TextLength());
		}
	}
	// The ranges are printed as the colorer delivers them, so the host's rule for applying
	// them is not read.
	status = document.MakeColorer(context, ColorerSetup::COLORS_AS_STORED,
	                              ColoredDocument::RULE_NOT_NEEDED);
	if (status != EXIT_SUCCEEDED)
		return status;

	SyntaxColorer* colorer = &document.Colorer();
	HostOutput& output = context.Output();
	const char* text = document.Text();
	int64 rangeCount = 0;
	for (const Operation& operation : operations) {
		switch (operation.kind) {
		case OPERATION_REPARSE:
			colorer->ReparseAll(text);
			break;
		case OPERATION_INSERTED:
			// The length is 0 and the text is the same for all operations, so nothing is really
			// inserted or deleted; the call only makes the colorer look again around the position.
			colorer->TextInserted(operation.position, 0, text);
			break;
		case OPERATION_DELETED:
			colorer->TextDeleted(operation.position, 0, text);
			break;
		}
		// Restarts the walk for the operation just run; it has to come before the first range is
		// fetched.
		colorer->InitColorGet();
		int start;
		int end;
		rgb_color color;
		while (colorer->GetColorRange(start, end, color)) {
			// Counted before the skip below, so the walk runs to its end in either mode. The count
			// is not reset between operations: walks of 5 and 2 ranges print 7.
			rangeCount++;
			if (countOnly)
				continue;
			output.WriteDecimal(start);
			output.WriteChar(' ');
			output.WriteDecimal(end);
			for (uint8 component : {color.red, color.green, color.blue, color.alpha}) {
				output.WriteChar(' ');
				output.WriteDecimal(component);
			}
			output.WriteChar('\n');
		}
	}
	if (countOnly) {
		output.WriteDecimal(rangeCount);
		output.WriteChar('\n');
	}
	return context.Finish(EXIT_SUCCEEDED);
}
