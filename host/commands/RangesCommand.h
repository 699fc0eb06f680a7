// The subcommand "ranges": runs a colorer over a document and prints the ranges it delivers.
#ifndef _RANGES_COMMAND_H
#define _RANGES_COMMAND_H

class ArgumentReader;
class HostContext;

class RangesCommand
{
public:
	static const char* const SUMMARY;
	static const char* const USAGE;

	static int Main(HostContext& context, ArgumentReader& arguments);
};

#endif // _RANGES_COMMAND_H
