// Picks the language module for a subcommand: by --language NAME, or by the document's name.
#ifndef _MODULE_CHOICE_H
#define _MODULE_CHOICE_H

#include "LanguageFolder.h"

#include <string>
#include <string_view>

class ArgumentReader;
class HostContext;
struct Argument;

// Used by the main thread only. Holds the loaded folder, so the chosen module lives as long
// as this object.
class ModuleChoice
{
public:
	ModuleChoice();

	// Takes --languages DIR and --language NAME. Answers whether the argument was one of
	// them; missingValue tells that it was, but without its value.
	bool ReadOption(const Argument& argument, ArgumentReader& arguments, bool& missingValue);

	const char* LanguageName() const { return fLanguageName; }
	void SetLanguageName(const char* name) { fLanguageName = name; }

	// The module named by --language, or else the first that accepts the document by its
	// name or its first line (text). On failure the reason is reported and the exit status
	// returned; EXIT_SUCCEEDED otherwise.
	int Choose(HostContext& context, const char* fileName, LanguageModule*& module,
	           std::string_view text = {});

private:
	std::string fFolderPath;
	std::string fUserFolder;
	const char* fLanguageName;
	LanguageFolder fFolder;
};

#endif // _MODULE_CHOICE_H
