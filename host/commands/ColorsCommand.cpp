// Showing and storing the colours that a module's new colorers start with.
#include "ColorsCommand.h"

#include "ArgumentReader.h"
#include "ColorSetFile.h"
#include "ColorerSetup.h"
#include "ExitStatus.h"
#include "HostContext.h"
#include "ModuleChoice.h"
#include "SettingsFolder.h"
#include "ShippedColors.h"

#include <vector>

// Prints or changes the stored colours of one module. Main() first checks every argument and
// gathers the changes in a list, so a bad key or colour is refused before any stored colours are
// touched. It then picks the module, restores the shipped set or puts it in place where the user
// has none, and reads the colour-set file. Without changes it prints the keys found; otherwise it
// applies the changes to what was read and writes the file back.
const char* const ColorsCommand::SUMMARY = "show or store a module's colours";

const char* const ColorsCommand::USAGE =
        "Usage: quillet colors [--languages DIR] [--reset] NAME [KEY=RRGGBBAA]...\n"
        "\n"
        "Without KEY, prints the colours that module NAME's colour-set file holds, one\n"
        "'KEY RRGGBBAA' a line. With KEYs, stores those colours in the file; the other keys\n"
        "keep what the file holds. Colorers created afterwards use them. A user without\n"
        "colours of their own for NAME first gets the colour set shipped with it.\n"
        "\n"
        "Keys: BG, Text, String, Comment, and 1 to 8 for the keyword groups.\n"
        "Colours: eight hex digits, red, green, blue and alpha.\n"
        "\n"
        "  --languages DIR  the folder of module images (default: Languages beside quillet,\n"
        "                   with the user's own word files: see 'quillet languages --help')\n"
        "  --reset          put the shipped colour set back in place of the user's colours\n";

namespace {

// One parsed KEY=RRGGBBAA operand, held until the whole command line has been accepted.
struct ColorChange
{
	int keyIndex;
	rgb_color color;
};

} // namespace

int
ColorsCommand::Main(HostContext& context, ArgumentReader& arguments)
{
	ModuleChoice choice;
	const char* moduleName = nullptr;
	std::vector<ColorChange> changes;
	bool reset = false;

	Argument argument;
	while (arguments.Next(argument)) {
		std::string text(argument.text);
		bool missingValue = false;
		// Has to be refused before ReadOption() sees it, since that call serves the commands where
		// --language is allowed.
		if (argument.kind == ARGUMENT_OPTION && text == "--language")
			return context.UsageError("unknown option '--language' (the module is NAME)");
		if (argument.kind == ARGUMENT_OPTION && text == "--reset" &&
		    argument.attachedValue == nullptr)
			reset = true;
		else if (choice.ReadOption(argument, arguments, missingValue)) {
			if (missingValue)
				return context.UsageError("%s needs a value", text.c_str());
		} else if (argument.kind == ARGUMENT_OPTION)
			return context.UsageError("unknown option '%s'", text.c_str());
		else if (moduleName == nullptr)
			moduleName = argument.text.data();
		else {
			// Splits at the first equals sign: in "Text=FF0000FF" it is at 4, so the key is the
			// first 4 characters and the colour starts at 5.
			size_t equals = text.find('=');
			ColorChange change;
			if (equals == std::string::npos)
				return context.UsageError("'%s' is not KEY=RRGGBBAA", text.c_str());
			change.keyIndex = ColorSetFile::KeyIndex(std::string_view(text).substr(0, equals));
			if (change.keyIndex < 0) {
				return context.UsageError("unknown key '%s' (BG, Text, String, Comment, 1 to 8)",
				                          text.substr(0, equals).c_str());
			}
			if (!ColorSetFile::ParseColor(std::string_view(text).substr(equals + 1), change.color))
				return context.UsageError("'%s' is not a colour RRGGBBAA",
				                          text.c_str() + equals + 1);
			// A key given twice is kept twice; the changes are applied in the order of the command
			// line.
			changes.push_back(change);
		}
	}
	if (moduleName == nullptr)
		return context.UsageError("no module name given");

	choice.SetLanguageName(moduleName);
	LanguageModule* module = nullptr;
	// There is no document here, so the file name is null and the choice rests on the name set
	// above.
	int exitStatus = choice.Choose(context, nullptr, module);
	if (exitStatus != EXIT_SUCCEEDED)
		return exitStatus;
	std::string folder;
	status_t status = SettingsFolder::Find(folder);
	if (status != B_OK)
		return context.Fail("cannot find the user settings directory %s: %s", folder.c_str(),
		                    strerror_status(status));
	if (reset) {
		ShippedColors shipped;
		status = shipped.Read(ColorerSetup::ShippedColorsPath(*module));
		// Bad data brings its own explanation in ErrorText(); the other errors are told by their
		// status alone.
		if (status == B_BAD_DATA)
			return context.Fail("%s", shipped.ErrorText().c_str());
		if (status != B_OK) {
			return context.Fail("no colour set is shipped with %s: %s", module->Name().c_str(),
			                    strerror_status(status));
		}
		status = shipped.Restore(folder, module->Name());
		if (status != B_OK) {
			return context.Fail("cannot restore the colour set of %s: %s", module->Name().c_str(),
			                    strerror_status(status));
		}
	} else {
		std::string warning;
		// Runs before the file is read, so that a first change is laid over the shipped colours.
		// Trouble here is only a warning and the command goes on.
		ColorerSetup::PutShippedInPlace(*module, warning);
		if (!warning.empty())
			context.Warn("%s", warning.c_str());
	}
	// With --reset and KEYs together the command carries on and lays the changes over the restored
	// set.
	if (reset && changes.empty())
		return context.Finish(EXIT_SUCCEEDED);

	ColorSetFile file(folder, module->Name());
	status = file.Read();
	// A missing file is no error: there is then nothing to print, or the changes are written to a
	// new file.
	if (status != B_OK && status != B_ENTRY_NOT_FOUND) {
		// Rewriting a file that cannot be read would lose whatever else it holds.
		return context.Fail("cannot read the colour set %s: %s", file.Path().c_str(),
		                    file.Cause(status).c_str());
	}

	if (changes.empty()) {
		HostOutput& output = context.Output();
		// Prints in the order of KEYS, whatever the order in the file, and skips keys the file
		// does not hold.
		for (int index = 0; index < ColorSetFile::KEY_COUNT; index++) {
			rgb_color color;
			if (!file.FindColor(index, color))
				continue;
			output.Write(ColorSetFile::KEYS[index]);
			output.WriteChar(' ');
			// The same component order as in a KEY=RRGGBBAA operand.
			for (uint8 component : {color.red, color.green, color.blue, color.alpha})
				output.WriteHexByte(component);
			output.WriteChar('\n');
		}
		return context.Finish(EXIT_SUCCEEDED);
	}

	// Applied to the contents just read, which is how keys not named on the command line keep
	// their colours.
	for (const ColorChange& change : changes)
		file.SetColor(change.keyIndex, change.color);
	status = file.Write();
	if (status != B_OK) {
		return context.Fail("cannot write the colour set %s: %s", file.Path().c_str(),
		                    file.Cause(status).c_str());
	}
	return context.Finish(EXIT_SUCCEEDED);
}
