// The subcommand "languages": lists the language modules of a folder.
#ifndef _LANGUAGES_COMMAND_H
#define _LANGUAGES_COMMAND_H

class ArgumentReader;
class HostContext;
class LanguageModule;

class LanguagesCommand
{
public:
	static const char* const SUMMARY;
	static const char* const USAGE;

	static int Main(HostContext& context, ArgumentReader& arguments);

private:
	static void _WriteModule(HostContext& context, const LanguageModule& module, bool verbose);
	static void _WriteMetadata(HostContext& context, const LanguageModule& module);
};

#endif // _LANGUAGES_COMMAND_H
