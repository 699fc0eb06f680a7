// Reads a subcommand's arguments one at a time: long options, their values, and operands.
#ifndef _ARGUMENT_READER_H
#define _ARGUMENT_READER_H

#include <string_view>

enum argument_kind {
	ARGUMENT_OPTION,
	ARGUMENT_OPERAND,
};

struct Argument
{
	argument_kind kind;
	// The option's name with its dashes ("--count"), or the operand itself.
	std::string_view text;
	// The value written in the same argument ("--at=5"), or null.
	const char* attachedValue;
};

// Options start with "--" (or are "-h"); "--" alone ends the options, so that every argument
// after it is an operand, and "-" alone is an operand. Options are read in the order given,
// since some subcommands run them as a sequence of operations.
class ArgumentReader
{
public:
	ArgumentReader(int count, char** arguments);

	// The next argument; false when none is left.
	bool Next(Argument& argument);
	// The value of the option just read: attached, or else the next argument. False when
	// there is none.
	bool TakeValue(const Argument& option, const char*& value);

	// Whether "--help" or "-h" is among the options (before any "--").
	static bool AsksForHelp(int count, char** arguments);

private:
	int fCount;
	char** fArguments;
	int fIndex;
	bool fOptionsEnded;
};

#endif // _ARGUMENT_READER_H
