// The shipped languages end to end: each sample document coloured by "quillet color" in a
// fresh settings folder and read back plainly against its word file and shipped colours.
#include "AppTestSupport.h"
#include "HostFixture.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glob.h>
#include <map>
#include <sstream>

namespace {

class ShippedLanguagesTest : public HostFixture
{
};

struct Rgb
{
	int red = -1;
	int green = -1;
	int blue = -1;

	bool operator==(const Rgb& other) const = default;
};

std::string
ColorText(const Rgb& color)
{
	char text[16];
	snprintf(text, sizeof(text), "%02x%02x%02x", color.red, color.green, color.blue);
	return text;
}

// A word file read plainly, by its format: what separates words, the line comment and the
// keyword groups that colour (1 up to the last group line read).
struct WordFile
{
	std::string delimiters = " \n";
	bool hasLineComment = false;
	std::string marker;
	std::vector<std::vector<std::string>> groups = std::vector<std::vector<std::string>>(10);
	int lastGroup = 0;

	bool IsDelimiter(char byte) const { return delimiters.find(byte) != std::string::npos; }
};

WordFile
ReadWordFile(const std::string& content)
{
	WordFile file;
	std::istringstream lines(content);
	std::string line;
	int group = 0;
	while (std::getline(lines, line) && !line.empty()) {
		if (line[0] != '/') {
			std::istringstream words(line);
			std::string word;
			while (std::getline(words, word, ' '))
				file.groups[group].push_back(word);
		} else if (line.size() > 2 && line[1] == 'C' && isdigit(uint8_t(line[2])))
			file.lastGroup = group = line[2] - '0';
		else if (line.size() > 1 && line[1] == 'D' && line.find("= ") != std::string::npos)
			file.delimiters += line.substr(line.find("= ") + 2);
		else if (line.size() > 1 && line[1] == 'L' && line.find(' ') != std::string::npos) {
			size_t field = line.find("Line Comment = ");
			file.hasLineComment = field != std::string::npos;
			if (file.hasLineComment) {
				std::string rest = line.substr(field + 15);
				file.marker = rest.substr(0, rest.find(' '));
			}
		}
	}
	return file;
}

// "KEY RRGGBBAA" lines.
std::map<std::string, Rgb>
ReadColorSet(const std::string& content)
{
	std::map<std::string, Rgb> colors;
	std::istringstream lines(content);
	std::string line;
	while (std::getline(lines, line)) {
		if (line.empty() || line[0] == '#')
			continue;
		unsigned long value = strtoul(line.substr(line.find(' ') + 1).c_str(), nullptr, 16);
		colors[line.substr(0, line.find(' '))] =
		        Rgb{int(value >> 24 & 0xff), int(value >> 16 & 0xff), int(value >> 8 & 0xff)};
	}
	return colors;
}

// The ANSI output read back: the text and the colour of each of its bytes. Each line must
// set its background and its colour before its first byte and end with a reset, the line
// feed (and a carriage return before it) after that reset.
struct AnsiReading
{
	std::string text;
	std::vector<Rgb> colors;
	std::string problem;
};

AnsiReading
ReadAnsi(const std::string& output)
{
	AnsiReading reading;
	size_t index = 0;
	int line = 1;
	while (index < output.size() && reading.problem.empty()) {
		size_t lineFeed = output.find('\n', index);
		size_t lineEnd = lineFeed == std::string::npos ? output.size() : lineFeed;
		std::string lineText = output.substr(index, lineEnd - index);
		bool carriageReturn = !lineText.empty() && lineText.back() == '\r';
		if (carriageReturn)
			lineText.pop_back();
		std::string where = "line " + std::to_string(line) + ": ";
		if (lineText.size() < 4 || lineText.compare(lineText.size() - 4, 4, "\x1b[0m") != 0)
			reading.problem = where + "does not end with a reset";
		bool background = false;
		Rgb color;
		for (size_t at = 0; at < lineText.size() && reading.problem.empty();) {
			if (lineText[at] == '\x1b') {
				size_t end = lineText.find_first_of("mK", at);
				std::string sequence = lineText.substr(at + 2, end - at - 2);
				int layer = 0;
				int red = 0;
				int green = 0;
				int blue = 0;
				if (lineText[end] == 'm' &&
				    sscanf(sequence.c_str(), "%d;2;%d;%d;%d", &layer, &red, &green, &blue) == 4) {
					if (layer == 48)
						background = true;
					else
						color = Rgb{red, green, blue};
				}
				at = end + 1;
				continue;
			}
			if (!background || color.red < 0)
				reading.problem = where + "text before the line's own colours";
			reading.text += lineText[at];
			reading.colors.push_back(color);
			at++;
		}
		if (carriageReturn) {
			reading.text += '\r';
			reading.colors.push_back(Rgb{});
		}
		if (lineFeed != std::string::npos) {
			reading.text += '\n';
			reading.colors.push_back(Rgb{});
		}
		index = lineEnd + 1;
		line++;
	}
	return reading;
}

// Whether the byte at position lies in a line comment or a string as the word file's
// language has them: a marker at or before it on its line; a double quote before it on its
// line (from index 2) with one at or after it.
bool
InCommentOrString(const WordFile& file, const std::string& text, size_t position)
{
	size_t lineStart = text.rfind('\n', position == 0 ? 0 : position - 1);
	lineStart = lineStart == std::string::npos || position == 0 ? 0 : lineStart + 1;
	if (text[position] == '\n')
		lineStart = position;
	size_t lineEnd = std::min(text.find('\n', position), text.size());
	std::string_view line(text.data() + lineStart, lineEnd - lineStart);
	size_t offset = position - lineStart;
	if (file.hasLineComment) {
		size_t marker = line.find(file.marker);
		if (marker != std::string_view::npos && marker <= offset)
			return true;
	}
	bool opened = false;
	for (size_t index = std::max<size_t>(lineStart, 2); index < position; index++)
		opened = opened || text[index] == '"';
	return opened;
}

bool
SameWord(const std::string& text, size_t start, size_t end, const std::string& keyword)
{
	if (end > text.size() || end - start != keyword.size())
		return false;
	for (size_t index = 0; index < keyword.size(); index++) {
		if (tolower(uint8_t(text[start + index])) != tolower(uint8_t(keyword[index])))
			return false;
	}
	return true;
}

struct Sample
{
	const char* language;
	const char* file;
};

const Sample SAMPLES[] = {
        {"C", "hello.c"},        {"C++", "vector.cpp"},    {"Python", "tool.py"},
        {"Shell", "run.sh"},     {"HTML", "page.html"},    {"JavaScript", "app.js"},
        {"Java", "Main.java"},   {"CSS", "style.css"},     {"XML", "data.xml"},
        {"JSON", "data.json"},   {"YAML", "config.yaml"},  {"TOML", "Cargo.toml"},
        {"INI", "settings.ini"}, {"Markdown", "notes.md"}, {"Makefile", "Makefile"},
        {"CMake", "demo.cmake"}, {"SQL", "query.sql"},     {"Perl", "count.pl"},
        {"Ruby", "greet.rb"},    {"PHP", "index.php"},     {"Lua", "main.lua"},
        {"Go", "main.go"},       {"Rust", "lib.rs"},       {"TypeScript", "app.ts"},
        {"C#", "Program.cs"},    {"Kotlin", "Main.kt"},    {"Swift", "main.swift"},
        {"Haskell", "Main.hs"},  {"Diff", "change.diff"},  {"Dockerfile", "Dockerfile"},
        {"Tcl", "count.tcl"},    {"R", "stats.R"},         {"Fortran", "area.f90"},
        {"Pascal", "hello.pas"},
};

} // namespace

// Colours the document at path in a fresh settings folder and reads the output back against
// the word file and colour set of language: the text whole, each line self-contained, each
// keyword outside comments and strings in its group's colour without the delimiter before
// it. Answers how many keywords it found.
static int
CheckColoured(const std::string& settings, const std::string& language, const std::string& path)
{
	const std::string wordFiles = std::string(QUILLET_LANGUAGES) + "/Wordfiles/";
	std::filesystem::remove_all(settings);
	std::filesystem::create_directories(settings);
	std::string text = ReadFileText(path);
	WordFile file = ReadWordFile(ReadFileText(wordFiles + "WordFile" + language));
	std::map<std::string, Rgb> colors =
	        ReadColorSet(ReadFileText(wordFiles + "ColorSet" + language));
	EXPECT_EQ(colors.size(), 12u);

	ProgramResult result = RunQuillet({"color", "--languages", QUILLET_LANGUAGES, path},
	                                  {"XDG_CONFIG_HOME=" + settings});
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	EXPECT_EQ(result.errorOutput.find("StopWatch"), std::string::npos)
	        << "the modules' console lines show only with --verbose";
	AnsiReading reading = ReadAnsi(result.output);
	EXPECT_EQ(reading.problem, "") << testing::PrintToString(result.output.substr(0, 2000));
	if (reading.text != text) {
		ADD_FAILURE() << "the text does not come back as it was";
		return 0;
	}

	int keywords = 0;
	for (size_t start = 0; start < text.size();) {
		if (file.IsDelimiter(text[start])) {
			start++;
			continue;
		}
		size_t end = start;
		while (end < text.size() && !file.IsDelimiter(text[end]))
			end++;
		// The keyword's own bytes, as the word file reads it: the word, or the word with
		// the delimiter before or after it; a word in two groups takes the later.
		size_t first = 0;
		size_t last = 0;
		int group = 0;
		if (!InCommentOrString(file, text, start)) {
			for (int g = 1; g <= file.lastGroup; g++) {
				for (const std::string& keyword : file.groups[g]) {
					if (SameWord(text, start, end, keyword))
						first = start, last = end, group = g;
					else if (start > 0 && SameWord(text, start - 1, end, keyword))
						first = start - 1, last = end, group = g;
					else if (end < text.size() && SameWord(text, start, end + 1, keyword))
						first = start, last = end + 1, group = g;
				}
			}
		}
		if (group > 0) {
			keywords++;
			std::string word = text.substr(first, last - first);
			Rgb expected = colors[std::to_string(group)];
			for (size_t index = first; index < last; index++) {
				EXPECT_EQ(reading.colors[index], expected)
				        << "'" << word << "' at " << first << ": byte " << index << " is "
				        << ColorText(reading.colors[index]) << ", its group " << group << " is "
				        << ColorText(expected);
			}
			if (first > 0 && file.IsDelimiter(text[first - 1])) {
				EXPECT_NE(reading.colors[first - 1], expected)
				        << "the delimiter before '" << word << "' at " << first
				        << " takes its colour";
			}
		}
		start = end;
	}
	return keywords;
}

TEST_F(ShippedLanguagesTest, EverySampleShowsItsKeywordsInTheirGroupsColours)
{
	for (const Sample& sample : SAMPLES) {
		SCOPED_TRACE(std::string(sample.language) + " " + sample.file);
		int keywords = CheckColoured(fSettings, sample.language,
		                             std::string(LANGUAGE_SAMPLES) + "/" + sample.file);
		EXPECT_GT(keywords, 2) << "too few keywords in the sample to show anything";
	}
}

TEST_F(ShippedLanguagesTest, FilesOfTheSystemShowTheirKeywords)
{
	// Real files of a Debian system, found by their extension, their name or their first
	// line; those this system lacks are passed over.
	struct SystemFile
	{
		const char* language;
		const char* pattern;
	};
	const SystemFile files[] = {
	        {"C", "/usr/include/stdio.h"},
	        {"C", "/usr/include/string.h"},
	        {"Python", "/usr/lib/python3*/json/decoder.py"},
	        {"Python", "/usr/lib/python3*/textwrap.py"},
	        {"Shell", "/usr/bin/gettext.sh"},
	        {"Shell", "/usr/bin/lsb_release"},
	        {"Perl", "/usr/bin/c_rehash"},
	        {"HTML", "/usr/share/doc/base-passwd/users-and-groups.html"},
	        {"CMake", "/usr/share/cmake-*/Modules/FindZLIB.cmake"},
	};
	int checked = 0;
	for (const SystemFile& row : files) {
		glob_t found;
		if (glob(row.pattern, 0, nullptr, &found) != 0) {
			printf("note: no %s on this system, passed over\n", row.pattern);
			continue;
		}
		std::string path = found.gl_pathv[0];
		globfree(&found);
		SCOPED_TRACE(std::string(row.language) + " " + path);
		int keywords = CheckColoured(fSettings, row.language, path);
		EXPECT_GT(keywords, 10) << "a real file of this language shows too few keywords";
		checked++;
	}
	if (checked == 0)
		GTEST_SKIP() << "none of the system's files are here";
}
