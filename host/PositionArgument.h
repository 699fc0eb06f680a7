// Reads a text position given on the command line.
#ifndef _POSITION_ARGUMENT_H
#define _POSITION_ARGUMENT_H

class PositionArgument
{
public:
	// A decimal number from 0 to the largest int, digits only; false for anything else.
	static bool Parse(const char* text, int& position);
};

#endif // _POSITION_ARGUMENT_H
