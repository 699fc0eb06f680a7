// Huewave for scripts: the gradient HTML of a text written to standard output, no window.
#include "CommandLine.h"

#include "GradientGenerator.h"
#include "PreviewPage.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Runs the program as a command: arguments in, gradient HTML out, an exit status back.
// RunCommandLine() has ReadOptions() fill an Options, takes the text from the argument or standard
// input, generates the fragment, wraps it in a page if asked and writes it out. Errors go through
// Complain() to standard error, so standard output carries only HTML or the help. The text is
// handled by its size rather than its NUL, which lets standard input contain any byte.
const char HELP_TEXT[] =
        "Usage: Huewave                       open the Huewave window\n"
        "       Huewave --html [OPTION]... TEXT\n"
        "       Huewave --page [OPTION]... TEXT\n"
        "\n"
        "With --html, writes the gradient HTML of TEXT to standard output, exactly the\n"
        "fragment the window makes and nothing more (no line feed is added): every byte\n"
        "that is not a space in a font tag of its own, the colours running from the start\n"
        "colour to the end colour. With --page, writes the whole preview page around the\n"
        "fragment instead. No window is opened. TEXT \"-\" reads the text from standard\n"
        "input, every byte as it stands.\n"
        "\n"
        "  --start RRGGBB   the first colour, six hexadecimal digits (default ff0000, red)\n"
        "  --end RRGGBB     the colour steered to (default 0000ff, blue)\n"
        "  --no-wrap        keep spaces as spaces; by default each becomes a line feed\n"
        "  --help           show this help\n"
        "  --               what follows is TEXT, even when it starts with '-'\n"
        "\n"
        "Exit status: 0 on success, 1 when the text cannot be read or written,\n"
        "2 for a bad option or colour.\n";

// The defaults hold for each option not given. The text pointer refers to the caller's argument
// and is not a copy; null means that no TEXT was seen.
struct Options
{
	bool help = false;
	bool fragment = false;
	bool page = false;
	rgb_color start = {255, 0, 0, 0};
	rgb_color end = {0, 0, 255, 0};
	gradient_spaces spaces = GRADIENT_SPACE_AS_LINE_FEED;
	const char* text = nullptr;
};

// Hands the status back, so that a caller can report and return in one statement.
int
Complain(int status, const char* format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	fputs("Huewave: ", stderr);
	vfprintf(stderr, format, arguments);
	fputc('\n', stderr);
	va_end(arguments);
	return status;
}

int
HexDigit(char character)
{
	if (character >= '0' && character <= '9')
		return character - '0';
	if (character >= 'a' && character <= 'f')
		return character - 'a' + 10;
	if (character >= 'A' && character <= 'F')
		return character - 'A' + 10;
	return -1;
}

bool
ParseColor(const char* text, rgb_color& color)
{
	// Exactly six characters, so the digit pairs read below stay inside the string.
	if (strlen(text) != 6)
		return false;
	uint8 channels[3];
	for (int channel = 0; channel < 3; channel++) {
		int high = HexDigit(text[channel * 2]);
		int low = HexDigit(text[channel * 2 + 1]);
		if (high < 0 || low < 0)
			return false;
		// Two digits make one byte: "1f" gives 1 * 16 + 15 = 31.
		channels[channel] = uint8(high * 16 + low);
	}
	color = rgb_color{channels[0], channels[1], channels[2], 0};
	return true;
}

// Splits "--name=value" into its name and value; value is null without '='.
std::string
OptionName(const char* argument, const char** value)
{
	// Splits at the first '=' only; a later one stays in the value.
	const char* equals = strchr(argument, '=');
	*value = equals != nullptr ? equals + 1 : nullptr;
	return equals != nullptr ? std::string(argument, size_t(equals - argument))
	                         : std::string(argument);
}

int
ReadOptions(int argc, char** argv, Options& options)
{
	bool optionsEnded = false;
	for (int index = 1; index < argc; index++) {
		const char* argument = argv[index];
		// A lone "-" counts as TEXT, not as an option, and so does everything after "--".
		bool isOption = !optionsEnded && argument[0] == '-' && argument[1] != '\0';
		if (!isOption) {
			if (options.text != nullptr)
				return Complain(COMMAND_LINE_BAD_USAGE, "unexpected argument '%s': give one TEXT",
				                argument);
			options.text = argument;
			continue;
		}
		const char* value = nullptr;
		std::string name = OptionName(argument, &value);
		bool takesValue = name == "--start" || name == "--end";
		if (name == "--") {
			if (value != nullptr)
				return Complain(COMMAND_LINE_BAD_USAGE, "unknown option '%s'", argument);
			optionsEnded = true;
			continue;
		}
		if (!takesValue && value != nullptr)
			return Complain(COMMAND_LINE_BAD_USAGE, "%s takes no value", name.c_str());
		if (takesValue && value == nullptr) {
			if (index + 1 >= argc)
				return Complain(COMMAND_LINE_BAD_USAGE, "%s needs a colour RRGGBB", name.c_str());
			// Takes the next argument whatever it looks like, and moves the index so that the loop
			// does not read it again as an option or TEXT.
			value = argv[++index];
		}

		// A colour option whose value parses matches no branch that returns: ParseColor() has
		// already stored the colour, and the last test lets only options without a value through
		// as unknown.
		if (name == "--help" || name == "-h")
			options.help = true;
		else if (name == "--html")
			options.fragment = true;
		else if (name == "--page")
			options.page = true;
		else if (name == "--no-wrap")
			options.spaces = GRADIENT_SPACE_AS_SPACE;
		else if (takesValue && !ParseColor(value, name == "--start" ? options.start : options.end))
			return Complain(COMMAND_LINE_BAD_USAGE,
			                "bad colour '%s' for %s: give six hexadecimal digits RRGGBB", value,
			                name.c_str());
		else if (!takesValue)
			return Complain(COMMAND_LINE_BAD_USAGE, "unknown option '%s' (see --help)", argument);
	}
	// Tested after the loop, so a bad argument anywhere is still reported, but before the checks
	// below, so that --help alone is enough.
	if (options.help)
		return COMMAND_LINE_SUCCEEDED;
	if (!options.fragment && !options.page)
		return Complain(COMMAND_LINE_BAD_USAGE,
		                "give --html or --page to write HTML, or no argument to open the window");
	if (options.text == nullptr)
		return Complain(COMMAND_LINE_BAD_USAGE, "which text? Give TEXT, or - for standard input");
	return COMMAND_LINE_SUCCEEDED;
}

bool
ReadAll(int descriptor, std::string& text)
{
	char buffer[65536];
	for (;;) {
		ssize_t count = read(descriptor, buffer, sizeof(buffer));
		// A signal may interrupt the read before any byte arrives; that is a retry, not a failure.
		if (count < 0 && errno == EINTR)
			continue;
		if (count < 0)
			return false;
		if (count == 0)
			return true;
		text.append(buffer, size_t(count));
	}
}

bool
WriteAll(int descriptor, const char* bytes, size_t length)
{
	while (length > 0) {
		ssize_t count = write(descriptor, bytes, length);
		if (count < 0 && errno == EINTR)
			continue;
		// Zero counts as failure too, since trying again without progress could loop forever.
		if (count <= 0)
			return false;
		// A pipe or terminal may accept only part of the bytes; the next round goes on with the
		// rest.
		bytes += count;
		length -= size_t(count);
	}
	return true;
}

} // namespace

bool
IsCommandLineRun(int argc, char**)
{
	return argc > 1;
}

int
RunCommandLine(int argc, char** argv)
{
	Options options;
	int status = ReadOptions(argc, argv, options);
	if (status != COMMAND_LINE_SUCCEEDED)
		return status;
	// Must come before the text is used: with --help the options may be accepted while text is
	// still null.
	if (options.help) {
		fputs(HELP_TEXT, stdout);
		// The output is buffered, so a failed write may only show when it is flushed.
		return fflush(stdout) == 0 ? COMMAND_LINE_SUCCEEDED : COMMAND_LINE_FAILED;
	}

	std::string text;
	if (strcmp(options.text, "-") == 0) {
		if (!ReadAll(STDIN_FILENO, text))
			return Complain(COMMAND_LINE_FAILED, "cannot read the text: %s", strerror(errno));
	} else {
		text = options.text;
	}
	// Byte offsets are 32-bit, as in the window's text view.
	if (text.size() >= size_t(INT32_MAX))
		return Complain(COMMAND_LINE_FAILED, "the text is too long: at most %d bytes",
		                INT32_MAX - 1);

	gradient_result result;
	GenerateGradient(text.data(), text.size(), options.start, options.end, options.spaces, result);
	// When both --html and --page are given, the page wins.
	std::string output = options.page ? PreviewPage(result.fragment.data(), result.fragment.size())
	                                  : std::move(result.fragment);
	if (!WriteAll(STDOUT_FILENO, output.data(), output.size()))
		return Complain(COMMAND_LINE_FAILED, "cannot write the HTML: %s", strerror(errno));
	return COMMAND_LINE_SUCCEEDED;
}
