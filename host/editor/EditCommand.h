// The subcommand "edit": the editor, a document window where the add-ons work together.
#ifndef _EDIT_COMMAND_H
#define _EDIT_COMMAND_H

#include <string>

class ArgumentReader;
class DocumentWindow;
class HostContext;

// Plays the editor's user from another program: started once the window shows, finished
// after the application's loop has ended; what Finish() returns is the program's status.
class EditorPlayer
{
public:
	virtual ~EditorPlayer() = default;

	virtual void Start(DocumentWindow* window) = 0;
	virtual int Finish(HostContext& context) = 0;
};

class EditCommand
{
public:
	static const char* const SUMMARY;
	static const char* const USAGE;

	static int Main(HostContext& context, ArgumentReader& arguments);
	// The same with other default folders and, when player is given, a user of its own.
	static int Run(HostContext& context, ArgumentReader& arguments,
	               const std::string& languagesFolder, const std::string& toolsFolder,
	               EditorPlayer* player);
};

#endif // _EDIT_COMMAND_H
