// Reads a text position given on the command line.
#ifndef _POSITION_ARGUMENT_H
#define _POSITION_ARGUMENT_H

#include <support/SupportDefs.h>

class PositionArgument
{
public:
	// A decimal number from 0 to the largest value of the type, digits only; false for
	// anything else.
	static bool Parse(const char* text, int& position);
	static bool Parse(const char* text, uint32& position);
};

#endif // _POSITION_ARGUMENT_H
