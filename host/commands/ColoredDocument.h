// The document that a colouring subcommand works on: its bytes, its module and one colorer.
#ifndef _COLORED_DOCUMENT_H
#define _COLORED_DOCUMENT_H

#include "ColorerSetup.h"
#include "DocumentBuffer.h"
#include "ModuleChoice.h"

#include <memory>
#include <string_view>

// Used by the main thread only: read the arguments, then Read(), then MakeColorer(). The
// colorer is deleted before the module that made it.
class ColoredDocument
{
public:
	ColoredDocument();

	// Takes --languages DIR, --language NAME and the one document operand. Answers whether
	// the argument was one of them; on bad usage the error is reported and status holds the
	// exit status, EXIT_SUCCEEDED otherwise.
	bool ReadArgument(HostContext& context, const Argument& argument, ArgumentReader& arguments,
	                  int& status);
	const char* FileName() const { return fFileName; }

	// Reads the document's bytes ("-" is the standard input); the failure reported and its
	// exit status returned.
	int Read(HostContext& context);
	// Every byte of the file.
	std::string_view Bytes() const { return fBytes.Bytes(); }
	// The text a colorer sees: the bytes up to the first NUL, when there is one.
	const char* Text() const { return fBytes.Text(); }
	size_t TextLength() const { return fTextLength; }

	enum rule_choice {
		// Rule() and PlainColor() are read too, for a caller that applies the ranges.
		RULE_READ,
		// Only the colorer: its ranges are taken as they come.
		RULE_NOT_NEEDED,
	};
	// Picks the module and makes its colorer; the failure reported and its exit status
	// returned.
	int MakeColorer(HostContext& context,
	                ColorerSetup::colors_choice colors = ColorerSetup::COLORS_AS_STORED,
	                rule_choice rule = RULE_READ);
	SyntaxColorer& Colorer() const { return *fColorer; }
	// How the host applies the colorer's ranges, and the colour of bytes they do not reach.
	const RangeRule& Rule() const { return fRule; }
	rgb_color PlainColor() const { return fPlainColor; }

private:
	ModuleChoice fChoice;
	const char* fFileName;
	DocumentBuffer fBytes;
	size_t fTextLength;
	std::unique_ptr<SyntaxColorer> fColorer;
	RangeRule fRule;
	rgb_color fPlainColor;
};

#endif // _COLORED_DOCUMENT_H
