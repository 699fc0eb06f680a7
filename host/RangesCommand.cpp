// Running a colorer's operations on a document and printing each walk's ranges.
#include "RangesCommand.h"

#include "ArgumentReader.h"
#include "DocumentFile.h"
#include "ExitStatus.h"
#include "HostContext.h"
#include "ModuleChoice.h"
#include "PositionArgument.h"

#include <cstring>
#include <vector>

// Runs a list of operations on one colorer and prints the ranges of each walk just as they are
// delivered, neither clipped nor merged. The arguments become Operation entries first. The
// document is then read and the positions are checked against its text, and only after that is a
// module chosen and the colorer made. That one colorer serves the whole list, so the order of the
// operations on the command line can affect what is printed.
const char* const RangesCommand::SUMMARY = "print the colour ranges a module gives a document";

const char* const RangesCommand::USAGE =
        "Usage: quillet ranges [--languages DIR] [--language NAME] [--count] [OP]... FILE\n"
        "\n"
        "Creates one colorer for FILE and runs the operations in the order given, each\n"
        "followed by a walk over the new ranges. Each range is printed on its own line as\n"
        "START END R G B A.\n"
        "\n"
        "Operations (with none, one --reparse):\n"
        "  --reparse         colour the whole text (ReparseAll)\n"
        "  --at POS          re-colour around POS (TextInserted)\n"
        "  --deleted-at POS  re-colour around POS (TextDeleted)\n"
        "\n"
        "  --languages DIR   the folder of module images (default: Languages beside quillet)\n"
        "  --language NAME   the module named NAME (default: the first that accepts FILE)\n"
        "  --count           print only the number of ranges delivered in all\n";

namespace {

enum operation_kind {
	OPERATION_REPARSE,
	OPERATION_INSERTED,
	OPERATION_DELETED,
};

// For a reparse positionText is null and position is an unused 0. For the other kinds positionText
// keeps the position as the user typed it, for the error messages.
struct Operation
{
	operation_kind kind;
	const char* positionText;
	int position;
};

} // namespace

int
RangesCommand::Main(HostContext& context, ArgumentReader& arguments)
{
	ModuleChoice choice;
	std::vector<Operation> operations;
	bool countOnly = false;
	const char* fileName = nullptr;

	Argument argument;
	while (arguments.Next(argument)) {
		std::string text(argument.text);
		bool missingValue = false;
		if (choice.ReadOption(argument, arguments, missingValue)) {
			if (missingValue)
				return context.UsageError("%s needs a value", text.c_str());
		} else if (argument.kind == ARGUMENT_OPERAND) {
			if (fileName != nullptr)
				return context.UsageError("unexpected argument '%s'", text.c_str());
			fileName = argument.text.data();
		} else if (argument.attachedValue == nullptr &&
		           (text == "--count" || text == "--reparse")) {
			// Only flags without an attached value get here. One that has a value falls through to
			// the unknown option error.
			if (text == "--count")
				countOnly = true;
			else
				operations.push_back(Operation{OPERATION_REPARSE, nullptr, 0});
		} else if (text == "--at" || text == "--deleted-at") {
			Operation operation{text == "--at" ? OPERATION_INSERTED : OPERATION_DELETED, nullptr,
			                    0};
			if (!arguments.TakeValue(argument, operation.positionText))
				return context.UsageError("%s needs a position", text.c_str());
			// This checks only the form, so "-1" and "12x" are refused here. Whether the position
			// lies within the text can't be known until the document has been read.
			if (!PositionArgument::Parse(operation.positionText, operation.position)) {
				return context.UsageError("%s: '%s' is not a position", text.c_str(),
				                          operation.positionText);
			}
			operations.push_back(operation);
		} else
			return context.UsageError("unknown option '%s'", text.c_str());
	}
	if (fileName == nullptr)
		return context.UsageError("no document given");
	// Runs after the whole command line is read, so that --count alone still counts the ranges of
	// one full parse.
	if (operations.empty())
		operations.push_back(Operation{OPERATION_REPARSE, nullptr, 0});

	std::string document;
	status_t status = DocumentFile::Read(fileName, document);
	if (status != B_OK)
		return context.Fail("cannot read %s: %s", fileName, strerror_status(status));
	// The colorer sees the text up to its first NUL byte; positions must lie within it.
	size_t textLength = strlen(document.c_str());
	// The limit is on the text before the first NUL and not on the file's size, because that text
	// is all the colorer is given and its positions are int.
	if (textLength > size_t(INT32_MAX))
		return context.Fail("%s is too large to colour", fileName);
	for (const Operation& operation : operations) {
		// A position equal to the length is allowed and means the end of the text: with 10 bytes,
		// 10 passes and 11 is refused. The cast loses nothing, since Parse accepts no negative
		// number.
		if (operation.kind != OPERATION_REPARSE && size_t(operation.position) > textLength) {
			return context.UsageError("position %s lies outside the text (0 to %zu)",
			                          operation.positionText, textLength);
		}
	}

	LanguageModule* module = nullptr;
	int exitStatus = choice.Choose(context, fileName, module);
	if (exitStatus != EXIT_SUCCEEDED)
		return exitStatus;
	// Made once, outside the loop. A new colorer for each operation would give --at and
	// --deleted-at no earlier parse to work from.
	std::unique_ptr<SyntaxColorer> colorer = module->InstantiateColorer();
	if (colorer == nullptr)
		return context.Fail("%s made no colorer", module->Path().c_str());

	HostOutput& output = context.Output();
	// The document is not changed from here on, so this pointer stays valid and each operation
	// gets the same text.
	const char* text = document.c_str();
	int64 rangeCount = 0;
	for (const Operation& operation : operations) {
		switch (operation.kind) {
		case OPERATION_REPARSE:
			colorer->ReparseAll(text);
			break;
		case OPERATION_INSERTED:
			colorer->TextInserted(operation.position, 0, text);
			break;
		case OPERATION_DELETED:
			colorer->TextDeleted(operation.position, 0, text);
			break;
		}
		// Starts a new walk after each operation. The walks are printed one after another with
		// nothing between them.
		colorer->InitColorGet();
		int start;
		int end;
		rgb_color color;
		// The walk is run to its end even when only counting, because a range has to be fetched to
		// be counted.
		while (colorer->GetColorRange(start, end, color)) {
			rangeCount++;
			if (countOnly)
				continue;
			output.WriteDecimal(start);
			output.WriteChar(' ');
			output.WriteDecimal(end);
			// A range from 0 to 4 in opaque red is printed as "0 4 255 0 0 255".
			for (uint8 component : {color.red, color.green, color.blue, color.alpha}) {
				output.WriteChar(' ');
				output.WriteDecimal(component);
			}
			output.WriteChar('\n');
		}
	}
	// The count runs over all the walks: two operations that deliver 3 and 4 ranges print a single
	// 7.
	if (countOnly) {
		output.WriteDecimal(rangeCount);
		output.WriteChar('\n');
	}
	return context.Finish(EXIT_SUCCEEDED);
}
