// The subcommand "tool": runs a tool add-on over a document, or shows and sets its menu data.
#ifndef _TOOL_COMMAND_H
#define _TOOL_COMMAND_H

#include <string>

class ArgumentReader;
class HostContext;
class BWindow;
class BFileSaver;
class ToolAddOn;

class ToolCommand
{
public:
	static const char* const SUMMARY;
	static const char* const USAGE;

	static int Main(HostContext& context, ArgumentReader& arguments);

private:
	struct Options;

	// EXIT_SUCCEEDED when the arguments make a valid command, else a usage error's status.
	static int _ReadOptions(HostContext& context, ArgumentReader& arguments, Options& options);
	static int _StoreSettings(HostContext& context, ToolAddOn& tool, const Options& options,
	                          const std::string& toolPath);
	static int _RunOnFile(HostContext& context, BWindow& window, ToolAddOn& tool,
	                      BFileSaver& document, const std::string& text, bool toStandardOutput);
	static void _WriteInfo(HostContext& context, ToolAddOn& tool);
};

#endif // _TOOL_COMMAND_H
