// Listing the language modules: name, image and extensions, optionally only those for a file.
#include "LanguagesCommand.h"

#include "ArgumentReader.h"
#include "ExitStatus.h"
#include "HostContext.h"
#include "LanguageDetection.h"
#include "LanguageFolder.h"
#include <storage/WholeFile.h>

#include <storage/AppFileInfo.h>
#include <storage/File.h>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The launch mode by name, then the other flags.
void
write_app_flags(HostOutput& output, uint32 flags)
{
	// The mask leaves a value from 0 to 3, so the index stays inside this table only while it
	// keeps four entries; value 3 has no launch mode of its own and is named as unknown.
	static const char* const LAUNCH_MODES[] = {"single launch", "multiple launch",
	                                           "exclusive launch", "unknown launch mode 3"};
	output.Write(LAUNCH_MODES[flags & B_LAUNCH_MASK]);
	if ((flags & B_BACKGROUND_APP) != 0)
		output.Write(", background app");
	if ((flags & B_ARGV_ONLY) != 0)
		output.Write(", argv only");
	// Whatever the three known groups do not cover is kept and shown in hexadecimal, so a flag
	// without a name here still reaches the reader.
	uint32 others = flags & ~uint32(B_LAUNCH_MASK | B_BACKGROUND_APP | B_ARGV_ONLY);
	if (others != 0) {
		output.Write(", other flags 0x");
		// The highest byte goes first: for others = 0x120 the shifts 24, 16, 8 and 0 pass the
		// bytes 00, 00, 01 and 20.
		for (int shift = 24; shift >= 0; shift -= 8)
			output.WriteHexByte(uint8(others >> shift));
	}
}

} // namespace

const char* const LanguagesCommand::SUMMARY = "list the language modules";

const char* const LanguagesCommand::USAGE =
        "Usage: quillet languages [--languages DIR] [--for FILE] [--verbose]\n"
        "\n"
        "Lists the language modules in DIR in name order, one a line: the module's name,\n"
        "its image and the file extensions of its word file, separated by tabs.\n"
        "\n"
        "The default folder is Languages beside quillet, joined by the user's own word files\n"
        "(WordFile<NAME>) in $XDG_DATA_HOME/quillet/Languages, else in\n"
        "~/.local/share/quillet/Languages: each adds the language NAME, or serves it in\n"
        "place of the shipped word file of the same name.\n"
        "\n"
        "  --languages DIR  the folder of module images, taken alone\n"
        "  --for FILE       only the modules that accept the document FILE by its name, a\n"
        "                   well-known name or, when FILE exists, its #! line; fails when\n"
        "                   none does\n"
        "  --verbose        also each module's word file and where it comes from, and its\n"
        "                   image's signature, version and version texts, file type and\n"
        "                   application flags when it states them, on indented lines below\n"
        "                   its own\n";

// Option errors return before the folder is loaded. After that, a module that cannot be loaded is
// reported and the listing goes on, so the remaining modules are still shown while the exit status
// records the failure.
int
LanguagesCommand::Main(HostContext& context, ArgumentReader& arguments)
{
	std::string folderPath = HostContext::DefaultLanguagesFolder();
	std::string userFolder = UserLanguages::DefaultFolder();
	const char* forFile = nullptr;
	bool verbose = false;

	Argument argument;
	while (arguments.Next(argument)) {
		const char* value = nullptr;
		if (argument.kind == ARGUMENT_OPERAND)
			return context.UsageError("unexpected argument '%s'",
			                          std::string(argument.text).c_str());
		// With a value attached, this option falls through to the unknown option error instead of
		// having its value ignored.
		if (argument.text == "--verbose" && argument.attachedValue == nullptr)
			verbose = true;
		else if (argument.text == "--languages" || argument.text == "--for") {
			if (!arguments.TakeValue(argument, value))
				return context.UsageError("%s needs a value", std::string(argument.text).c_str());
			if (argument.text == "--for")
				forFile = value;
			else {
				folderPath = value;
				// An empty user folder keeps the user's own word files out of a folder that was
				// named explicitly. This holds wherever the option stands, because the folder is
				// loaded only after the loop.
				userFolder.clear();
			}
		} else
			return context.UsageError("unknown option '%s'", std::string(argument.text).c_str());
	}

	LanguageFolder folder;
	if (folder.SetTo(folderPath.c_str(), userFolder) != B_OK)
		return context.Fail("cannot read the languages folder %s", folder.ErrorText().c_str());
	for (const std::string& warning : folder.Warnings())
		context.Warn("%s", warning.c_str());

	std::vector<std::string> names;
	if (forFile != nullptr) {
		// The start of the document, when there is one, for its first line.
		char start[4096];
		// The length stays 0 when the file cannot be opened, which is no error here: a document
		// that does not exist yet is judged by its name alone.
		ssize_t length = 0;
		int descriptor = -1;
		if (WholeFile::Open(forFile, &descriptor) == B_OK) {
			// Starting at 0 means that a read which delivers nothing leads to an empty view, so
			// unset bytes of the buffer are not looked at.
			size_t count = 0;
			WholeFile::ReadInto(descriptor, start, sizeof(start), &count);
			length = ssize_t(count);
			close(descriptor);
		}
		// The names are strings of their own and are used after this block, where the buffer no
		// longer exists.
		names = LanguageDetection::Candidates(
		        forFile, std::string_view(start, length > 0 ? size_t(length) : 0));
	}

	int status = EXIT_SUCCEEDED;
	int listed = 0;
	for (size_t index = 0; index < folder.CountImages(); index++) {
		LanguageModule* module = folder.ModuleAt(index);
		// A null module stands for an image that did not load. It is reported even with --for,
		// since it cannot be asked whether it handles the file.
		if (module == nullptr) {
			status = context.Fail("%s", folder.ErrorTextAt(index).c_str());
			continue;
		}
		// One accepted name is enough. When there are no candidate names, none_of is true and
		// every module is skipped.
		if (forFile != nullptr &&
		    std::none_of(names.begin(), names.end(), [module](const std::string& name) {
			    return module->HandlesType(name.c_str());
		    }))
			continue;
		_WriteModule(context, *module, verbose);
		listed++;
	}
	// An earlier load failure has already set the status and given its reason, so this message
	// appears only when all modules loaded and none matched.
	if (forFile != nullptr && listed == 0 && status == EXIT_SUCCEEDED)
		status = context.Fail("no module in %s handles %s", folderPath.c_str(), forFile);
	return context.Finish(status);
}

// Writes the tab-separated line even when the word file cannot be read; that costs a warning but
// does not change the exit status chosen in Main.
void
LanguagesCommand::_WriteModule(HostContext& context, const LanguageModule& module, bool verbose)
{
	std::string extensions;
	status_t status = module.ReadExtensions(extensions);
	// A missing entry is an accepted outcome and passes silently; other errors are worth a
	// warning.
	if (status != B_OK && status != B_ENTRY_NOT_FOUND) {
		context.Warn("cannot read the word file %s: %s", module.WordFilePath().c_str(),
		             strerror_status(status));
	}

	HostOutput& output = context.Output();
	output.WriteEscaped(module.Name());
	output.WriteChar('\t');
	output.WriteEscaped(module.Path());
	output.WriteChar('\t');
	output.WriteEscaped(extensions);
	output.WriteChar('\n');
	if (!verbose)
		return;
	// Indexed by the module's word file origin, so the order and number of these texts must follow
	// the values of that enumeration.
	static const char* const ORIGINS[] = {
	        "the languages folder's",
	        "the user's own",
	        "the user's own, in place of the languages folder's",
	};
	output.Write("\tword file: ");
	output.WriteEscaped(module.WordFilePath());
	output.Write(" (");
	output.Write(ORIGINS[module.WordFileOrigin()]);
	output.Write(")\n");
	_WriteMetadata(context, module);
}

// Opens the image again to read its attributes and resources. Signature and version are required
// together: nothing is printed until both have been read, so a failure leaves a warning and no
// half-written block.
void
LanguagesCommand::_WriteMetadata(HostContext& context, const LanguageModule& module)
{
	BFile file(module.Path().c_str(), B_READ_ONLY);
	// The info object works through the file by pointer, so the file is declared first and is
	// destroyed last.
	BAppFileInfo info(&file);
	char signature[IMAGE_SIGNATURE_LENGTH];
	version_info version;
	// Each step runs only if the one before succeeded, so the status keeps the first error. The
	// signature and version buffers hold nothing usable until the check below has passed.
	status_t status = info.InitCheck();
	if (status == B_OK)
		status = info.GetSignature(signature);
	if (status == B_OK)
		status = info.GetVersionInfo(&version, B_APP_VERSION_KIND);
	if (status != B_OK) {
		context.Warn("%s: no metadata: %s", module.Path().c_str(), strerror_status(status));
		return;
	}

	HostOutput& output = context.Output();
	output.Write("\tsignature: ");
	output.WriteEscaped(signature);
	output.Write("\n\tversion: ");
	output.WriteDecimal(version.major);
	output.WriteChar('.');
	output.WriteDecimal(version.middle);
	output.WriteChar('.');
	output.WriteDecimal(version.minor);
	output.Write("\n\tshort version: ");
	output.WriteEscaped(version.short_info);
	output.Write("\n\tlong version: ");
	output.WriteEscaped(version.long_info);
	output.WriteChar('\n');

	// Add-ons state neither of these, so their absence is no gap worth a warning.
	char type[IMAGE_TYPE_LENGTH];
	if (info.GetType(type) == B_OK) {
		output.Write("\tfile type: ");
		output.WriteEscaped(type);
		output.WriteChar('\n');
	}
	// Left unset here, as it is read only after the call has filled it.
	uint32 flags;
	if (info.GetAppFlags(&flags) == B_OK) {
		output.Write("\tapplication flags: ");
		write_app_flags(output, flags);
		output.WriteChar('\n');
	}
}
