// What a tool add-on prints while the host calls it: passed on as ever, its error lines kept.
#ifndef _TOOL_CONSOLE_H
#define _TOOL_CONSOLE_H

#include <functional>
#include <string>
#include <string_view>

// Add-ons write console lines to standard output, which the host leads to its error output.
// Call() catches what comes during one call into a tool, passes it on to where standard
// output led before, unchanged and in full, and answers the tool's error lines: those that
// begin with "ERROR:" (any case), the form the add-ons use, each without that marker. The
// descriptor is the process's, so calls take turns on a lock of their own; a line printed
// by another thread meanwhile is caught with the tool's.
class ToolConsole
{
public:
	// The error lines, joined by newlines; empty when the tool printed none. When the
	// output cannot be caught, the call is made all the same and answers empty.
	static std::string Call(const std::function<void()>& call);

	// The line without its marker and the spaces after it, or an empty view when the line
	// is not an error line.
	static std::string_view ErrorText(std::string_view line);
};

#endif // _TOOL_CONSOLE_H
