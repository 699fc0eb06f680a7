// Finding the module a subcommand works with.
#include "ModuleChoice.h"

#include "ArgumentReader.h"
#include "ExitStatus.h"
#include "HostContext.h"

#include <cstring>

// Collects the choice of folder and language from the command line, then loads the folder and
// looks up one module. ReadOption only records values and may run many times; the last value given
// wins. Choose does the loading, so it belongs after the options, and it leaves its module pointer
// null whenever it reports a failure.
ModuleChoice::ModuleChoice()
    : fFolderPath(HostContext::DefaultLanguagesFolder()),
      fUserFolder(UserLanguages::DefaultFolder()), fLanguageName(nullptr)
{
}

bool
ModuleChoice::ReadOption(const Argument& argument, ArgumentReader& arguments, bool& missingValue)
{
	missingValue = false;
	if (argument.kind != ARGUMENT_OPTION ||
	    (argument.text != "--languages" && argument.text != "--language"))
		return false;
	const char* value = nullptr;
	if (!arguments.TakeValue(argument, value)) {
		// The answer is still true, so that the caller reports a missing value rather than an
		// unknown option.
		missingValue = true;
		return true;
	}
	if (argument.text == "--languages") {
		// A folder given is taken alone.
		fFolderPath = value;
		fUserFolder.clear();
	} else
		fLanguageName = value;
	return true;
}

int
ModuleChoice::Choose(HostContext& context, const char* fileName, LanguageModule*& module,
                     std::string_view text)
{
	module = nullptr;
	if (fFolder.SetTo(fFolderPath.c_str(), fUserFolder) != B_OK)
		return context.Fail("cannot read the languages folder %s", fFolder.ErrorText().c_str());
	for (const std::string& warning : fFolder.Warnings())
		context.Warn("%s", warning.c_str());

	std::vector<std::string> skipped;
	// A language name takes precedence; the document's name and text are then not consulted.
	if (fLanguageName != nullptr)
		module = fFolder.FindByName(fLanguageName, skipped);
	else
		module = fFolder.FindForDocument(fileName, text, skipped);
	// An image that does not load may be the one that was meant; said even when another
	// module serves.
	for (const std::string& reason : skipped)
		context.Warn("%s", reason.c_str());
	if (module != nullptr)
		return EXIT_SUCCEEDED;
	if (fLanguageName != nullptr)
		return context.Fail("no module named %s in %s", fLanguageName, fFolderPath.c_str());
	// Reached only without a language name, so fileName must not be null here.
	if (strcmp(fileName, "-") == 0)
		return context.Fail("no module in %s handles the standard input (try --language)",
		                    fFolderPath.c_str());
	return context.Fail("no module in %s handles %s", fFolderPath.c_str(), fileName);
}
