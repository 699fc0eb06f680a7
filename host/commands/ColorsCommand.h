// The subcommand "colors": shows or stores the colours of a module's colour-set file.
#ifndef _COLORS_COMMAND_H
#define _COLORS_COMMAND_H

class ArgumentReader;
class HostContext;

class ColorsCommand
{
public:
	static const char* const SUMMARY;
	static const char* const USAGE;

	static int Main(HostContext& context, ArgumentReader& arguments);
};

#endif // _COLORS_COMMAND_H
