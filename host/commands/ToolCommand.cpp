// Running a tool add-on over a document's text, and showing or storing its menu data.
#include "ToolCommand.h"

#include "AddOnImage.h"
#include "ArgumentReader.h"
#include "DocumentFile.h"
#include "ExitStatus.h"
#include "HostContext.h"
#include "PositionArgument.h"
#include "ToolConsole.h"

#include <ToolAddon.h>
#include <addon/AddOnMessages.h>
#include <addon/ToolEntryPoint.h>
#include <app/MessageQueue.h>
#include <interface/TextView.h>
#include <interface/Window.h>
#include <storage/AppFileInfo.h>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/FileSaver.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

const char* const ToolCommand::SUMMARY = "run a tool add-on over a document, or set it up";

const char* const ToolCommand::USAGE =
        "Usage: quillet tool [--tools DIR] [--stdout] NAME FILE\n"
        "       quillet tool [--tools DIR] [--set-shortcut KEY] [--set-position N] [--info] NAME\n"
        "\n"
        "Loads the tool add-on DIR/NAME, hands it a text view holding the bytes of FILE and\n"
        "chooses its menu item. When the tool reports that it replaced the text, the new text\n"
        "replaces FILE (the file that was read, keeping its owner, mode and attributes; it is\n"
        "refused when FILE names another file by then); otherwise FILE stays.\n"
        "A tool that prints an error line (\"ERROR: ...\") fails the command: FILE stays and\n"
        "the exit status is 1.\n"
        "\n"
        "  --tools DIR         the folder of tool images (default: Tools beside quillet)\n"
        "  --stdout            write the text after the tool to standard output, FILE untouched\n"
        "  --info              show the tool's menu title, title, shortcut key and position,\n"
        "                      and its image's signature when it has one, a line each: the\n"
        "                      label, a tab and the value\n"
        "  --set-shortcut KEY  store KEY, one byte, as the tool's shortcut key\n"
        "  --set-position N    store N (0 to 4294967295) as the tool's menu position\n";

namespace {

// The tool is given its own path as a full path, with the folder names as written: links are
// not resolved, since a tool finds its support files from where it is installed.
std::string
FullPath(const std::string& path)
{
	if (!path.empty() && path[0] == '/')
		return path;
	char folder[PATH_MAX];
	if (getcwd(folder, sizeof(folder)) == nullptr)
		return path;
	return std::string(folder) + "/" + path;
}

// Most tools are plain add-ons without metadata: for them the line is left out.
void
WriteSignature(HostOutput& output, const std::string& toolPath)
{
	BFile file(toolPath.c_str(), B_READ_ONLY);
	BAppFileInfo info(&file);
	char signature[IMAGE_SIGNATURE_LENGTH];
	if (info.GetSignature(signature) != B_OK)
		return;
	output.Write("signature\t");
	output.WriteEscaped(signature);
	output.WriteChar('\n');
}

// A window is ended by quitting it, locked.
struct WindowCloser
{
	void operator()(BWindow* window) const
	{
		if (window->Lock())
			window->Quit();
	}
};

} // namespace

// What the command line asks for. Settings are stored in the order given.
struct ToolCommand::Options
{
	struct Setting
	{
		bool isShortCut;
		char key;
		uint32 position;
	};

	std::string folderPath = HostContext::DefaultToolsFolder();
	bool toStandardOutput = false;
	bool showInfo = false;
	std::vector<Setting> settings;
	std::vector<std::string> operands;

	// Showing or storing the menu data, rather than running the tool on a document.
	bool SetsUp() const { return showInfo || !settings.empty(); }
};

int
ToolCommand::Main(HostContext& context, ArgumentReader& arguments)
{
	Options options;
	int status = _ReadOptions(context, arguments, options);
	if (status != EXIT_SUCCEEDED)
		return status;

	// An unreadable document is found before anything is loaded. It is opened once, so that
	// the text goes back to the file it came from, whatever takes its path meanwhile.
	std::string text;
	BFileSaver document;
	const char* filePath = options.SetsUp() ? nullptr : options.operands[1].c_str();
	if (filePath != nullptr) {
		status_t readStatus = document.SetTo(filePath);
		if (readStatus == B_OK && !document.Exists())
			readStatus = B_ENTRY_NOT_FOUND;
		if (readStatus == B_OK)
			readStatus = DocumentFile::Read(document, text);
		if (readStatus != B_OK) {
			return context.Fail("cannot read %s: %s", filePath,
			                    DocumentFile::ReadCause(filePath, readStatus).c_str());
		}
	}

	// The tool's window and text view are never shown: they stay in memory whatever the
	// session, so that a missing or unreachable screen is neither opened nor reported. A
	// choice of the user's own is kept.
	setenv("KIT_DISPLAY", "headless", 0);

	std::string toolPath = FullPath(options.folderPath + "/" + options.operands[0]);
	AddOnImage image;
	if (image.Load(toolPath.c_str()) != B_OK)
		return context.Fail("cannot load the tool %s", image.ErrorText().c_str());
	instantiate_tool_func instantiate = nullptr;
	if (image.FindFunction(INSTANTIATE_TOOL_SYMBOL, instantiate) != B_OK)
		return context.Fail("not a tool add-on: %s", image.ErrorText().c_str());

	// The tool goes before the window, and both before the image the tool came from.
	std::unique_ptr<BWindow, WindowCloser> window(
	        new BWindow(BRect(100, 100, 739, 579), "Quillet", B_DOCUMENT_WINDOW, 0));
	std::unique_ptr<ToolAddOn> tool(instantiate(window.get(), toolPath.c_str()));
	if (tool == nullptr)
		return context.Fail("the tool %s could not be created", toolPath.c_str());
	if (!tool->Init())
		return context.Fail("the tool %s did not start", toolPath.c_str());

	status = _StoreSettings(context, *tool, options, toolPath);
	if (status == EXIT_SUCCEEDED && options.showInfo) {
		_WriteInfo(context, *tool);
		WriteSignature(context.Output(), toolPath);
	}
	if (status == EXIT_SUCCEEDED && filePath != nullptr)
		status = _RunOnFile(context, *window, *tool, document, text, options.toStandardOutput);

	tool->Stop();
	return context.Finish(status);
}

int
ToolCommand::_ReadOptions(HostContext& context, ArgumentReader& arguments, Options& options)
{
	Argument argument;
	while (arguments.Next(argument)) {
		if (argument.kind == ARGUMENT_OPERAND) {
			options.operands.emplace_back(argument.text);
			continue;
		}
		std::string option(argument.text);
		const char* value = nullptr;
		uint32 position = 0;
		if (option == "--stdout" && argument.attachedValue == nullptr)
			options.toStandardOutput = true;
		else if (option == "--info" && argument.attachedValue == nullptr)
			options.showInfo = true;
		else if (option != "--tools" && option != "--set-shortcut" && option != "--set-position")
			return context.UsageError("unknown option '%s'", option.c_str());
		else if (!arguments.TakeValue(argument, value))
			return context.UsageError("%s needs a value", option.c_str());
		else if (option == "--tools")
			options.folderPath = value;
		else if (option == "--set-shortcut" && strlen(value) == 1)
			options.settings.push_back({true, value[0], 0});
		else if (option == "--set-shortcut")
			return context.UsageError("the shortcut key must be one byte, not '%s'", value);
		else if (PositionArgument::Parse(value, position))
			options.settings.push_back({false, 0, position});
		else {
			return context.UsageError("the position must be a number from 0 to %u, not '%s'",
			                          UINT32_MAX, value);
		}
	}

	size_t operandCount = options.operands.size();
	if (operandCount == 0)
		return context.UsageError("which tool? Give its NAME");
	if (options.SetsUp() && options.toStandardOutput)
		return context.UsageError("--stdout goes with running a tool on a FILE");
	if (options.SetsUp() && operandCount > 1)
		return context.UsageError("--info and the settings take only the tool's NAME");
	if (!options.SetsUp() && operandCount < 2)
		return context.UsageError("which document? Give a FILE");
	if (!options.SetsUp() && operandCount > 2)
		return context.UsageError("unexpected argument '%s'", options.operands[2].c_str());
	return EXIT_SUCCEEDED;
}

int
ToolCommand::_StoreSettings(HostContext& context, ToolAddOn& tool, const Options& options,
                            const std::string& toolPath)
{
	for (const Options::Setting& setting : options.settings) {
		if (setting.isShortCut) {
			if (!tool.SetShortCutKey(setting.key))
				return context.Fail("cannot store the shortcut key on %s", toolPath.c_str());
			continue;
		}
		// The tool does not report the outcome; reading it back does.
		tool.SetPosition(setting.position);
		if (tool.GetPosition() != setting.position)
			return context.Fail("cannot store the position on %s", toolPath.c_str());
	}
	return EXIT_SUCCEEDED;
}

void
ToolCommand::_WriteInfo(HostContext& context, ToolAddOn& tool)
{
	HostOutput& output = context.Output();
	BString menuTitle = tool.GetMenuTitle();
	BString title = tool.GetTitle();
	char key = tool.GetShortCutKey();

	output.Write("menu title\t");
	output.WriteEscaped(menuTitle.String());
	output.Write("\ntitle\t");
	output.WriteEscaped(title.String());
	output.Write("\nshortcut\t");
	output.WriteEscaped(std::string_view(&key, 1));
	output.Write("\nposition\t");
	output.WriteDecimal(tool.GetPosition());
	output.WriteChar('\n');
}

int
ToolCommand::_RunOnFile(HostContext& context, BWindow& window, ToolAddOn& tool,
                        BFileSaver& document, const std::string& text, bool toStandardOutput)
{
	const char* filePath = document.Path();
	if (text.size() > size_t(INT32_MAX))
		return context.Fail("%s is too large for a text view", filePath);

	// The window is never shown: its queue keeps what the tool posts, and the tool is driven
	// with the window locked, as a window's own thread would drive it.
	window.Lock();
	BRect bounds = window.Bounds();
	BTextView* textView = new BTextView(bounds, "text", bounds.InsetByCopy(4, 4),
	                                    B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE);
	window.AddChild(textView);
	textView->SetText(text.data(), int32(text.size()));
	tool.TextViewChanged(textView, BEntry(filePath));
	std::string errors = ToolConsole::Call([&tool] { tool.MenuClicked(); });
	std::string result(textView->Text(), size_t(textView->TextLength()));
	window.Unlock();

	BMessageQueue* queue = window.MessageQueue();
	queue->Lock();
	bool replaced = queue->FindMessage(uint32(TOOL_TEXT_REPLACED)) != nullptr;
	queue->Unlock();

	// The tool's own lines, already on the error output, say why; a text it may have
	// changed on the way is not kept.
	if (!errors.empty()) {
		return context.Fail("%s failed; %s was left as it was", tool.GetTitle().String(), filePath);
	}
	if (toStandardOutput) {
		context.Output().Write(result.data(), result.size());
		return EXIT_SUCCEEDED;
	}
	if (!replaced)
		return EXIT_SUCCEEDED;
	status_t status = document.Save(result.data(), result.size());
	if (status != B_OK) {
		return context.Fail("cannot write %s: %s", filePath,
		                    DocumentFile::SaveCause(filePath, status).c_str());
	}
	return EXIT_SUCCEEDED;
}
