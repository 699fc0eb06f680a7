// Reading a subcommand's arguments.
#include "ArgumentReader.h"

#include <cstring>

// Walks the argument array with one index that Next and TakeValue share, so a value taken for an
// option is not delivered again as an operand. TakeValue therefore belongs right after the Next
// that returned its option. AsksForHelp scans an array of its own and moves no index.
ArgumentReader::ArgumentReader(int count, char** arguments)
    : fCount(count), fArguments(arguments), fIndex(0), fOptionsEnded(false)
{
}

bool
ArgumentReader::Next(Argument& argument)
{
	while (fIndex < fCount) {
		const char* text = fArguments[fIndex++];
		if (!fOptionsEnded && strcmp(text, "--") == 0) {
			fOptionsEnded = true;
			continue;
		}
		argument.attachedValue = nullptr;
		if (fOptionsEnded || text[0] != '-' || text[1] == '\0') {
			argument.kind = ARGUMENT_OPERAND;
			argument.text = text;
			return true;
		}
		argument.kind = ARGUMENT_OPTION;
		// Only two-dash options are split: "--at=5" gives "--at" and "5", while "--at=" attaches
		// an empty value, which is not null.
		const char* equals = text[1] == '-' ? strchr(text, '=') : nullptr;
		if (equals != nullptr) {
			argument.text = std::string_view(text, equals - text);
			argument.attachedValue = equals + 1;
		} else
			argument.text = text;
		return true;
	}
	return false;
}

bool
ArgumentReader::TakeValue(const Argument& option, const char*& value)
{
	if (option.attachedValue != nullptr) {
		value = option.attachedValue;
		return true;
	}
	if (fIndex >= fCount)
		return false;
	// Taken even when it starts with dashes.
	value = fArguments[fIndex++];
	return true;
}

bool
ArgumentReader::AsksForHelp(int count, char** arguments)
{
	for (int index = 0; index < count; index++) {
		if (strcmp(arguments[index], "--") == 0)
			return false;
		if (strcmp(arguments[index], "--help") == 0 || strcmp(arguments[index], "-h") == 0)
			return true;
	}
	return false;
}
