// Well-known names, interpreters and first lines, and the extensions they stand for.
#include "LanguageDetection.h"

#include <cctype>

namespace {

struct NameRow
{
	std::string_view name;
	std::string_view extension;
};

// Leaf names, compared exactly; a leaf that starts with one of these and a dot (such as
// "Makefile.am" or "Dockerfile.dev") counts too.
const NameRow WELL_KNOWN_NAMES[] = {
        {"Makefile", "mk"},          {"makefile", "mk"},           {"GNUmakefile", "mk"},
        {"CMakeLists.txt", "cmake"}, {"Dockerfile", "dockerfile"}, {"Containerfile", "dockerfile"},
        {"Gemfile", "rb"},           {"Rakefile", "rb"},           {"Vagrantfile", "rb"},
        {"Pipfile", "toml"},         {"SConstruct", "py"},         {"SConscript", "py"},
        {"PKGBUILD", "sh"},          {".bashrc", "bash"},          {".bash_profile", "bash"},
        {".bash_logout", "bash"},    {".bash_aliases", "bash"},    {".profile", "sh"},
        {".zshrc", "zsh"},           {".zprofile", "zsh"},         {".gitconfig", "ini"},
        {".editorconfig", "ini"},
};

// Interpreters as written after "#!" (or after "env"), with any version number behind them
// taken off ("python3.11" is "python").
const NameRow INTERPRETERS[] = {
        {"sh", "sh"},         {"dash", "sh"},    {"ash", "sh"},      {"bash", "bash"},
        {"ksh", "ksh"},       {"mksh", "ksh"},   {"zsh", "zsh"},     {"python", "py"},
        {"pypy", "py"},       {"node", "js"},    {"nodejs", "js"},   {"deno", "ts"},
        {"ts-node", "ts"},    {"perl", "pl"},    {"ruby", "rb"},     {"php", "php"},
        {"lua", "lua"},       {"luajit", "lua"}, {"tclsh", "tcl"},   {"wish", "tcl"},
        {"expect", "tcl"},    {"Rscript", "r"},  {"R", "r"},         {"make", "mk"},
        {"runhaskell", "hs"}, {"runghc", "hs"},  {"swift", "swift"}, {"kotlin", "kts"},
        {"java", "java"},
};

std::string_view
Leaf(std::string_view path)
{
	size_t slash = path.rfind('/');
	return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool
StartsWithNoCase(std::string_view text, std::string_view prefix)
{
	if (text.size() < prefix.size())
		return false;
	for (size_t index = 0; index < prefix.size(); index++) {
		if (tolower(uint8_t(text[index])) != tolower(uint8_t(prefix[index])))
			return false;
	}
	return true;
}

// The extension that a markup or script opening stands for, or empty.
std::string_view
OpeningExtension(std::string_view firstLine)
{
	size_t start = 0;
	// A byte-order mark and leading blanks do not change what follows.
	if (firstLine.substr(0, 3) == "\xef\xbb\xbf")
		start = 3;
	while (start < firstLine.size() && (firstLine[start] == ' ' || firstLine[start] == '\t'))
		start++;
	std::string_view line = firstLine.substr(start);
	if (StartsWithNoCase(line, "<?php"))
		return "php";
	if (StartsWithNoCase(line, "<!doctype html") || StartsWithNoCase(line, "<html"))
		return "html";
	if (StartsWithNoCase(line, "<?xml"))
		return "xml";
	return {};
}

} // namespace

std::string_view
LanguageDetection::NameExtension(std::string_view leaf)
{
	for (const NameRow& row : WELL_KNOWN_NAMES) {
		if (leaf == row.name)
			return row.extension;
		if (leaf.size() > row.name.size() && leaf.substr(0, row.name.size()) == row.name &&
		    leaf[row.name.size()] == '.' && row.name[0] != '.')
			return row.extension;
	}
	return {};
}

std::string_view
LanguageDetection::InterpreterExtension(std::string_view firstLine)
{
	if (firstLine.substr(0, 2) != "#!")
		return {};
	std::string_view rest = firstLine.substr(2);
	if (!rest.empty() && rest.back() == '\r')
		rest.remove_suffix(1);
	// The words of the line: the interpreter's path and its arguments.
	std::vector<std::string_view> words;
	size_t index = 0;
	while (index < rest.size()) {
		while (index < rest.size() && (rest[index] == ' ' || rest[index] == '\t'))
			index++;
		size_t start = index;
		while (index < rest.size() && rest[index] != ' ' && rest[index] != '\t')
			index++;
		if (index > start)
			words.push_back(rest.substr(start, index - start));
	}
	if (words.empty())
		return {};
	std::string_view program = Leaf(words[0]);
	if (program == "env") {
		// "env -S python3 -u", "env LANG=C perl": the first word that is neither an option
		// nor a variable is the program.
		program = {};
		for (size_t word = 1; word < words.size(); word++) {
			if (words[word][0] == '-' || words[word].find('=') != std::string_view::npos)
				continue;
			program = Leaf(words[word]);
			break;
		}
	}
	while (!program.empty() &&
	       (isdigit(uint8_t(program.back())) || program.back() == '.' || program.back() == '-'))
		program.remove_suffix(1);
	for (const NameRow& row : INTERPRETERS) {
		if (program == row.name)
			return row.extension;
	}
	return {};
}

std::vector<std::string>
LanguageDetection::Candidates(std::string_view path, std::string_view text)
{
	std::vector<std::string> candidates;
	std::string_view leaf = Leaf(path);
	// A leading dot alone (".profile") is no extension.
	size_t dot = leaf.rfind('.');
	if (dot != std::string_view::npos && dot > 0)
		candidates.emplace_back(path);

	std::string_view firstLine = text.substr(0, text.find('\n'));
	std::string base = leaf.empty() || leaf == "-" ? "stdin" : std::string(leaf);
	for (std::string_view extension :
	     {NameExtension(leaf), InterpreterExtension(firstLine), OpeningExtension(firstLine)}) {
		if (!extension.empty())
			candidates.push_back(base + "." + std::string(extension));
	}
	return candidates;
}
