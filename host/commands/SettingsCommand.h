// The subcommand "settings": shows a language module's settings panel in a window of its own.
#ifndef _SETTINGS_COMMAND_H
#define _SETTINGS_COMMAND_H

class ArgumentReader;
class HostContext;

class SettingsCommand
{
public:
	static const char* const SUMMARY;
	static const char* const USAGE;

	static int Main(HostContext& context, ArgumentReader& arguments);
};

#endif // _SETTINGS_COMMAND_H
