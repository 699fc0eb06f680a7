// Reading a document and making the colorer of its module.
#include "ColoredDocument.h"

#include "ArgumentReader.h"
#include "DocumentFile.h"
#include "ExitStatus.h"
#include "HostContext.h"

#include <cstring>
#include <unistd.h>

// Carries one document from the command line to a colorer. ReadArgument() collects the options and
// the file name, Read() loads the bytes, and MakeColorer() lets the module be chosen by name and
// content before it asks for a colorer. The calls need that order, as each one uses what the one
// before it stored.
ColoredDocument::ColoredDocument() : fFileName(nullptr), fTextLength(0), fPlainColor{0, 0, 0, 0}
{
}

bool
ColoredDocument::ReadArgument(HostContext& context, const Argument& argument,
                              ArgumentReader& arguments, int& status)
{
	status = EXIT_SUCCEEDED;
	std::string text(argument.text);
	bool missingValue = false;
	if (fChoice.ReadOption(argument, arguments, missingValue)) {
		if (missingValue)
			status = context.UsageError("%s needs a value", text.c_str());
		return true;
	}
	if (argument.kind != ARGUMENT_OPERAND)
		return false;
	// The name is kept as a pointer into the argument, so that text must end in a NUL and outlive
	// this object.
	if (fFileName != nullptr)
		status = context.UsageError("unexpected argument '%s'", text.c_str());
	else
		fFileName = argument.text.data();
	return true;
}

int
ColoredDocument::Read(HostContext& context)
{
	bool standardInput = strcmp(fFileName, "-") == 0;
	status_t status = standardInput ? DocumentFile::Read(STDIN_FILENO, fBytes)
	                                : DocumentFile::Read(fFileName, fBytes);
	if (status != B_OK) {
		return context.Fail("cannot read %s: %s", standardInput ? "the standard input" : fFileName,
		                    DocumentFile::ReadCause(fFileName, status).c_str());
	}
	// Positions reach the colorer as int.
	if (fBytes.Size() > size_t(INT32_MAX))
		return context.Fail("%s is too large to colour", fFileName);
	fTextLength = strlen(fBytes.Text());
	return EXIT_SUCCEEDED;
}

int
ColoredDocument::MakeColorer(HostContext& context, ColorerSetup::colors_choice colors,
                             rule_choice rule)
{
	LanguageModule* module = nullptr;
	int status = fChoice.Choose(context, fFileName, module, Bytes());
	if (status != EXIT_SUCCEEDED)
		return status;
	std::string warning;
	// With RULE_NOT_NEEDED, fRule and fPlainColor are not filled in.
	fColorer = rule == RULE_READ ? ColorerSetup::Make(*module, colors, fRule, fPlainColor, warning)
	                             : ColorerSetup::MakeColorer(*module, colors, warning);
	// Reported before the null test, so a warning is shown even when no colorer was made.
	if (!warning.empty())
		context.Warn("%s", warning.c_str());
	if (fColorer == nullptr)
		return context.Fail("%s made no colorer", module->Path().c_str());
	return EXIT_SUCCEEDED;
}
