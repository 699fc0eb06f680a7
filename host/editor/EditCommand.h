// The subcommand "edit": the editor, a document window where the add-ons work together.
#ifndef _EDIT_COMMAND_H
#define _EDIT_COMMAND_H

class ArgumentReader;
class HostContext;

class EditCommand
{
public:
	static const char* const SUMMARY;
	static const char* const USAGE;

	static int Main(HostContext& context, ArgumentReader& arguments);
};

#endif // _EDIT_COMMAND_H
