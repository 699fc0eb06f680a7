// The subcommand "color": shows a document coloured as a user of the module sees it.
#ifndef _COLOR_COMMAND_H
#define _COLOR_COMMAND_H

class ArgumentReader;
class HostContext;

class ColorCommand
{
public:
	static const char* const SUMMARY;
	static const char* const USAGE;

	static int Main(HostContext& context, ArgumentReader& arguments);
};

#endif // _COLOR_COMMAND_H
