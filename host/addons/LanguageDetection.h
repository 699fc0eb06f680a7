// The names under which a document is offered to the language modules, so that each module's
// own extension test decides also for files known by their name or their first line.
#ifndef _LANGUAGE_DETECTION_H
#define _LANGUAGE_DETECTION_H

#include <string>
#include <string_view>
#include <vector>

// A module answers by the extension of the name it is given. Beside the document's own
// name (when its leaf has an extension), the host offers names made of the leaf and the
// extension that a well-known file name ("Makefile", "CMakeLists.txt", "Dockerfile"), a
// "#!" first line (also through "env") or a markup first line stands for. Names without a
// dot are never offered: each module would only say that it cannot tell.
class LanguageDetection
{
public:
	// Best first; path is the document's path ("-" for standard input), firstLine the
	// start of its text.
	static std::vector<std::string> Candidates(std::string_view path, std::string_view text);

	// The extension a "#!" line's interpreter stands for, or empty.
	static std::string_view InterpreterExtension(std::string_view firstLine);
	// The extension a well-known leaf name stands for, or empty.
	static std::string_view NameExtension(std::string_view leaf);
};

#endif // _LANGUAGE_DETECTION_H
