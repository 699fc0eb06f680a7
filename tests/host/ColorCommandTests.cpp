// "quillet color" end to end: how ranges paint the document, and the two output formats.
#include "HostFixture.h"

#include <filesystem>
#include <tuple>

namespace {

class ColorCommandTest : public HostFixture
{
};

const std::string RED = "\x1b[38;2;255;0;0m";
const std::string GREEN = "\x1b[38;2;0;255;0m";
const std::string BLUE = "\x1b[38;2;0;0;255m";
const std::string BLACK = "\x1b[38;2;0;0;0m";
const std::string ON_WHITE = "\x1b[48;2;255;255;255m";
const std::string RESET = "\x1b[0m";
// The scripted module's TextInserted colour: the host offers it each word no range reached.
const std::string INSERTED = "\x1b[38;2;1;2;3m";

TEST_F(ColorCommandTest, RangesPaintInWalkOrderClippedToTheText)
{
	struct PaintCase
	{
		std::string script;
		std::string document;
		std::string expected;
	};
	// The scripted ranges read as words: the host colours from the byte after the start
	// (where a word's delimiter stands) to the end.
	const PaintCase cases[] = {
	        // Later ranges over earlier ones.
	        {"-1 5 ff0000ff\n1 3 00ff00ff\n", "abcdef", RED + "ab" + GREEN + "cd" + RED + "ef"},
	        // An end before the start colours nothing.
	        {"-1 5 ff0000ff\n3 2 00ff00ff\n", "abcdef", RED + "abcdef"},
	        // Clipped at both ends of the text.
	        {"-4 0 0000ffff\n4 99 00ff00ff\n", "abcdef", BLUE + "a" + BLACK + "bcde" + GREEN + "f"},
	        // The first word, reached by none, is offered at 0, and a range at 0 where no
	        // delimiter stands colours from 0.
	        {"-10 -1 0000ffff\n5 9 00ff00ff\n", "abcdef", INSERTED + "a" + BLACK + "bcdef"},
	        // Bytes behind a NUL are not the colorer's text: they stay uncoloured.
	        {"-1 9 ff0000ff\n", std::string("ab\0cd", 5), RED + "ab" + BLACK + "^@cd"},
	        {"-1 0 ff0000ff\n", "", ""},
	        // Colours that differ only in alpha, and uncoloured bytes, all show as one black.
	        {"-1 1 000000ff\n1 2 00000000\n", "abcd", BLACK + "abcd"},
	        // Ranges that cover the text many times over are painted from the last one back;
	        // the same ranges on a longer text are painted one over the other. Both agree.
	        {"-1 3 ff0000ff\n-1 3 00ff00ff\n-1 3 0000ffff\n-1 3 ff0000ff\n1 2 00ff00ff\n", "abcd",
	         RED + "ab" + GREEN + "c" + RED + "d"},
	        {"-1 3 ff0000ff\n-1 3 00ff00ff\n-1 3 0000ffff\n-1 3 ff0000ff\n1 2 00ff00ff\n",
	         "abcdefgh", RED + "ab" + GREEN + "c" + RED + "d" + BLACK + "efgh"},
	        {"-1 7 ff0000ff\n1 7 00ff00ff\n3 7 0000ffff\n5 7 00ff00ff\n-1 0 0000ffff\n", "abcdefgh",
	         BLUE + "a" + RED + "b" + GREEN + "cd" + BLUE + "ef" + GREEN + "gh"},
	};
	for (const PaintCase& row : cases) {
		std::filesystem::remove_all(fLanguages);
		std::filesystem::create_directories(fLanguages + "/Wordfiles");
		InstallScripted("Alpha", row.script);
		std::string document = WriteDocument("doc.Alpha", row.document);
		ProgramResult result = Run({"color", "--languages", fLanguages, document});
		EXPECT_EQ(result.exitStatus, 0) << row.script << Describe(result);
		// An empty document has no line to colour.
		EXPECT_EQ(result.output, row.document.empty() ? "" : ON_WHITE + row.expected + RESET)
		        << row.script << testing::PrintToString(result.output);
	}
}

TEST_F(ColorCommandTest, ManyColoursKeepTheirOwn)
{
	// More colours than one byte per text byte can tell apart; the last byte stays uncoloured
	// and an early colour comes back at the end. The text starts with a delimiter, so that the
	// second range, which starts at 0, does not colour from 0.
	const int COUNT = 300;
	std::string script;
	std::string expected = ON_WHITE;
	char line[64];
	for (int index = 0; index < COUNT; index++) {
		snprintf(line, sizeof(line), "%d %d %02x%02x01ff\n", index - 1, index, index >> 8,
		         index & 0xff);
		script += line;
		snprintf(line, sizeof(line), "\x1b[38;2;%d;%d;1m%c", index >> 8, index & 0xff,
		         index == 0 ? ' ' : 'x');
		expected += line;
	}
	script += "300 301 000201ff\n";
	expected += BLACK + "x" + "\x1b[38;2;0;2;1mx" + RESET;
	InstallScripted("Alpha", script);
	std::string document = WriteDocument("doc.Alpha", " " + std::string(COUNT + 1, 'x'));
	ProgramResult result = Run({"color", "--languages", fLanguages, document});
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	EXPECT_EQ(result.output, expected);
}

TEST_F(ColorCommandTest, AnsiShowsControlBytesInsteadOfSendingThem)
{
	InstallScripted("Alpha", "BG 10203000\n");
	std::string document = WriteDocument("doc.Alpha", "a\tb\x1b]0;x\x07\r\nc\rd\x7f\n");
	ProgramResult result = Run({"color", "--languages", fLanguages, document});
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	EXPECT_EQ(result.output, "\x1b[48;2;16;32;48m" + INSERTED + "a" + BLACK + "\tb^[]0;x^G\x1b[K" +
	                                 RESET + "\r\n" + "\x1b[48;2;16;32;48m" + BLACK +
	                                 "c^Md^?\x1b[K" + RESET + "\n")
	        << testing::PrintToString(result.output);
}

TEST_F(ColorCommandTest, AnsiShowsC1ControlsAsTextAndKeepsOtherCharacters)
{
	InstallScripted("Alpha", "BG 10203000\n");
	struct Case
	{
		const char* name;
		std::string text;
		std::string shown;
	};
	const Case cases[] = {
	        {"8-bit CSI in its UTF-8 form",
	         "a\xc2\x9b"
	         "31mb",
	         "aM-^[31mb"},
	        {"8-bit CSI as a lone byte",
	         "a\x9b"
	         "31mb",
	         "aM-^[31mb"},
	        {"lone 0x80", "\x80", "M-^@"},
	        {"characters whose bytes hold 0x80 to 0x9f", "\xe2\x80\xa6 \xc3\xa9 \xf0\x9f\x98\x80",
	         "\xe2\x80\xa6 \xc3\xa9 \xf0\x9f\x98\x80"},
	        {"a character cut short", "\xe2\x80", "\xe2M-^@"},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		std::string document = WriteDocument("doc.Alpha", row.text + "\n");
		ProgramResult result = Run({"color", "--languages", fLanguages, document});
		EXPECT_EQ(result.exitStatus, 0) << Describe(result);
		// The colours aside, which the renderer itself writes: the document's own bytes.
		std::string text;
		for (size_t index = 0; index < result.output.size(); index++) {
			if (result.output.compare(index, 2, "\x1b[") != 0) {
				text += result.output[index];
				continue;
			}
			while (index < result.output.size() && !isalpha((unsigned char)result.output[index]))
				index++;
		}
		EXPECT_EQ(text, row.shown + "\n") << testing::PrintToString(result.output);
	}
}

TEST_F(ColorCommandTest, HtmlIsAWholePageOnTheModulesBackground)
{
	// Black needs no style of its own, and a colour that differs from another only in alpha
	// shares its style and, beside it, its element.
	InstallScripted("Alpha", "BG 11223344\n-1 2 ff000000\n3 4 0000ff00\n5 6 ff000000\n"
	                         "2 3 00000080\n4 5 0000ffff\n");
	std::string document = WriteDocument("a&b.Alpha", "<a>&\"b\"\x01z");
	ProgramResult result = Run({"color", "--languages", fLanguages, "--format", "html", document});
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	EXPECT_EQ(
	        result.output,
	        "<!DOCTYPE html>\n<html>\n<head>\n<meta "
	        "charset=\"utf-8\">\n<title>a&amp;b.Alpha</title>\n"
	        "<style>\nbody, pre { margin: 0; background-color: #112233; color: #000000; }\n"
	        "pre { padding: 0.5em; }\n.c0 { color: #ff0000; }\n.c1 { color: #0000ff; }\n</style>\n"
	        "</head>\n<body>\n<pre><span class=\"c0\">&lt;a&gt;</span>&amp;"
	        "<span class=\"c1\">\"b</span><span class=\"c0\">\"</span>&#xfffd;z</pre>\n"
	        "</body>\n</html>\n")
	        << result.output;
}

TEST_F(ColorCommandTest, LexitintColoursASmallCFile)
{
	if (!HaveLexitint())
		GTEST_SKIP() << "the Lexitint image is not part of this build";
	InstallLexitint("C", "File Extensions = c\n/L Line Comment = // \n/C1\nint\n");
	ASSERT_EQ(Run({"colors", "--languages", fLanguages, "C", "1=0000ffff", "Comment=00ff00ff"})
	                  .exitStatus,
	          0);
	std::string document = WriteDocument("sample.c", "int x; // note\n");
	ProgramResult result = Run({"color", "--languages", fLanguages, document});
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	// The keyword, then plain words, then the comment to the end of its line.
	EXPECT_EQ(result.output.find(ON_WHITE + BLUE + "int"), 0u)
	        << testing::PrintToString(result.output);
	EXPECT_NE(result.output.find(GREEN + "// note"), std::string::npos)
	        << testing::PrintToString(result.output);
}

TEST_F(ColorCommandTest, StandardInputIsTheDocumentDash)
{
	if (!HaveLexitint())
		GTEST_SKIP() << "the Lexitint image is not part of this build";
	InstallLexitint("C", "File Extensions = c\n/L Line Comment = // \n/C1\nint\n");
	std::string document = WriteDocument("piped.c", "int x; // note\n");
	struct Case
	{
		const char* name;
		std::string script;
		std::vector<std::string> options;
		int exitStatus;
	};
	// The shell only connects the input: from a file, or from a pipe.
	const Case cases[] = {
	        {"a file as input", "exec \"$0\" \"$@\" < \"$DOCUMENT\"", {"--language", "c"}, 0},
	        {"a pipe as input", "cat \"$DOCUMENT\" | \"$0\" \"$@\"", {"--language", "C"}, 0},
	        {"no module for the input", "exec \"$0\" \"$@\" < \"$DOCUMENT\"", {}, 1},
	};
	for (const Case& row : cases) {
		std::vector<std::string> arguments = {"-c",    row.script,    QUILLET_PROGRAM,
		                                      "color", "--languages", fLanguages};
		arguments.insert(arguments.end(), row.options.begin(), row.options.end());
		arguments.push_back("-");
		ProgramResult result = RunProgram(
		        "/bin/sh", arguments,
		        WithEnvironment({"XDG_CONFIG_HOME=" + fSettings, "DOCUMENT=" + document}));
		EXPECT_EQ(result.exitStatus, row.exitStatus) << row.name << Describe(result);
		if (row.exitStatus != 0) {
			EXPECT_NE(result.errorOutput.find("standard input"), std::string::npos)
			        << row.name << result.errorOutput;
			continue;
		}
		ProgramResult fromFile = Run({"color", "--languages", fLanguages, document});
		EXPECT_EQ(result.output, fromFile.output) << row.name;
	}

	// The raw ranges of the standard input are those of the file.
	ProgramResult ranges =
	        RunProgram("/bin/sh",
	                   {"-c", "exec \"$0\" \"$@\" < \"$DOCUMENT\"", QUILLET_PROGRAM, "ranges",
	                    "--languages", fLanguages, "--language", "C", "-"},
	                   WithEnvironment({"XDG_CONFIG_HOME=" + fSettings, "DOCUMENT=" + document}));
	EXPECT_EQ(ranges.exitStatus, 0) << Describe(ranges);
	EXPECT_EQ(ranges.output, Run({"ranges", "--languages", fLanguages, document}).output);
	EXPECT_NE(ranges.output, "");
}

TEST_F(ColorCommandTest, LinesAreNumberedOnRequest)
{
	InstallScripted("Alpha", "-1 1 ff0000ff\n");
	std::string document = WriteDocument("doc.Alpha", "ab\n\n" + std::string(8, 'x') + "\nz");
	ProgramResult ansi = Run({"color", "--languages", fLanguages, "--line-numbers", document});
	EXPECT_EQ(ansi.exitStatus, 0) << Describe(ansi);
	// Each number in the plain colour, the line's own colour going on behind it.
	EXPECT_EQ(ansi.output, ON_WHITE + BLACK + "1 " + RED + "ab" + BLACK + "\x1b[K" + RESET + "\n" +
	                               ON_WHITE + BLACK + "2 " + BLACK + "\x1b[K" + RESET + "\n" +
	                               ON_WHITE + BLACK + "3 " + BLACK + std::string(8, 'x') +
	                               "\x1b[K" + RESET + "\n" + ON_WHITE + BLACK + "4 " + BLACK + "z" +
	                               RESET)
	        << testing::PrintToString(ansi.output);

	ProgramResult html = Run(
	        {"color", "--languages", fLanguages, "--format", "html", "--line-numbers", document});
	EXPECT_NE(html.output.find("<pre><span class=\"n\">1 </span><span class=\"c0\">ab</span>\n"
	                           "<span class=\"n\">2 </span>\n<span class=\"n\">3 </span>xxxxxxxx\n"
	                           "<span class=\"n\">4 </span>z</pre>"),
	          std::string::npos)
	        << html.output;
}

TEST_F(ColorCommandTest, TheModulesConsoleLinesShowOnlyWhenAskedAndOnce)
{
	if (!HaveLexitint())
		GTEST_SKIP() << "the Lexitint image is not part of this build";
	// A module whose word file is missing says so at every name it is asked about; the
	// document is asked about under two names (its own and its well-known one), the module
	// first in name order each time.
	InstallLexitint("Aleph", "File Extensions = b\n");
	std::filesystem::remove(fLanguages + "/Wordfiles/WordFileAleph");
	InstallLexitint("Beta", "File Extensions = mk\n/C1\nall\n");
	std::string document = WriteDocument("Makefile.am", "all: x\n");
	std::string missing = "ERROR: " + fLanguages + "/Wordfiles/WordFileAleph does not exist\n";

	ProgramResult quiet = Run({"color", "--languages", fLanguages, document});
	EXPECT_EQ(quiet.exitStatus, 0) << Describe(quiet);
	EXPECT_EQ(quiet.errorOutput.find("ERROR:"), std::string::npos) << quiet.errorOutput;
	EXPECT_EQ(quiet.errorOutput.find("StopWatch"), std::string::npos) << quiet.errorOutput;

	ProgramResult verbose = Run({"color", "--languages", fLanguages, "--verbose", document});
	EXPECT_EQ(verbose.exitStatus, 0) << Describe(verbose);
	size_t first = verbose.errorOutput.find(missing);
	EXPECT_NE(first, std::string::npos) << verbose.errorOutput;
	EXPECT_EQ(verbose.errorOutput.find(missing, first + 1), std::string::npos)
	        << "said more than once: " << verbose.errorOutput;
	EXPECT_NE(verbose.errorOutput.find("StopWatch \"Parser\""), std::string::npos)
	        << verbose.errorOutput;
	EXPECT_EQ(verbose.output, quiet.output);
}

TEST_F(ColorCommandTest, ShippedModulesAreFoundByNameFirstLineAndLanguage)
{
	struct Case
	{
		const char* name;
		std::string fileName;
		std::string content;
		std::string module;
	};
	const Case cases[] = {
	        {"an extension", "a.c", "int x;\n", "C"},
	        {"an extension in upper case", "A.PY", "x = 1\n", "Python"},
	        {"Makefile", "Makefile", "all:\n", "Makefile"},
	        {"GNUmakefile", "GNUmakefile", "all:\n", "Makefile"},
	        {"CMakeLists.txt", "CMakeLists.txt", "project(x)\n", "CMake"},
	        {"Dockerfile", "Dockerfile", "FROM debian\n", "Dockerfile"},
	        {"a shell script", "run", "#!/bin/sh\n", "Shell"},
	        {"bash by env", "run", "#!/usr/bin/env bash\n", "Shell"},
	        {"python3", "tool", "#!/usr/bin/python3\n", "Python"},
	        {"python3 by env", "tool", "#!/usr/bin/env python3\n", "Python"},
	        {"perl", "tool", "#!/usr/bin/perl -w\n", "Perl"},
	        {"node", "tool", "#!/usr/bin/env node\n", "JavaScript"},
	        {"ruby", "tool", "#!/usr/bin/ruby\n", "Ruby"},
	        {"php", "tool", "#!/usr/bin/php\n", "PHP"},
	        {"lua", "tool", "#!/usr/bin/lua5.4\n", "Lua"},
	        {"tclsh", "tool", "#!/usr/bin/tclsh\n", "Tcl"},
	        {"Rscript", "tool", "#!/usr/bin/env Rscript\n", "R"},
	        {"a page without extension", "index", "<!DOCTYPE html>\n<html>\n", "HTML"},
	        {"an XML file without extension", "feed", "<?xml version=\"1.0\"?>\n", "XML"},
	};
	for (const Case& row : cases) {
		std::filesystem::remove_all(fRoot + "/documents");
		std::filesystem::create_directories(fRoot + "/documents");
		std::string path = fRoot + "/documents/" + row.fileName;
		WriteFile(path, row.content);
		ProgramResult result = Run({"languages", "--languages", QUILLET_LANGUAGES, "--for", path});
		EXPECT_EQ(result.exitStatus, 0) << row.name << Describe(result);
		EXPECT_EQ(result.output.substr(0, result.output.find('\t')), row.module) << row.name << "\n"
		                                                                         << result.output;
		EXPECT_EQ(result.errorOutput.find("ERROR:"), std::string::npos)
		        << row.name << ": a module was asked about a name without an extension\n"
		        << result.errorOutput;
	}

	// A language's name in any letter case.
	std::string document = WriteDocument("notes", "int x;\n");
	for (const char* name : {"c", "C", "python", "PYTHON", "Python"}) {
		ProgramResult result =
		        Run({"color", "--languages", QUILLET_LANGUAGES, "--language", name, document});
		EXPECT_EQ(result.exitStatus, 0) << name << Describe(result);
	}
	ProgramResult unknown =
	        Run({"color", "--languages", QUILLET_LANGUAGES, "--language", "Klingon", document});
	EXPECT_EQ(unknown.exitStatus, 1) << Describe(unknown);
}

TEST_F(ColorCommandTest, StretchesThatShowTheSameAreWrittenAsOne)
{
	// Beside each other: a range in the plain colour, uncoloured bytes, two reds and two blues
	// that differ only in alpha; between them markup, a line feed, a byte that is no UTF-8, a
	// NUL and a last line without its line feed.
	InstallScripted("Alpha", "0 1 000000ff\n1 3 ff0000ff\n3 5 ff000080\n5 7 000000ff\n"
	                         "8 10 0000ffff\n11 12 0000ff00\n");
	std::string document = WriteDocument("doc.Alpha", std::string(" a<b&c\"d\n\xff"
	                                                              "e f\0g",
	                                                              15));
	const std::string PRE = "<span class=\"c0\">&lt;b&amp;c</span>\"d\n";
	const std::string POST = "<span class=\"c1\">\xff"
	                         "e</span> <span class=\"c1\">f</span>&#xfffd;g</pre>";
	struct Case
	{
		const char* name;
		std::vector<std::string> options;
		std::string expected;
	};
	const Case cases[] = {
	        {"terminal",
	         {},
	         ON_WHITE + BLACK + " a" + RED + "<b&c" + BLACK + "\"d\x1b[K" + RESET + "\n" +
	                 ON_WHITE + BLUE + "\xff" + "e" + BLACK + " " + BLUE + "f" + BLACK + "^@g" +
	                 RESET},
	        {"terminal with line numbers",
	         {"--line-numbers"},
	         ON_WHITE + BLACK + "1 " + BLACK + " a" + RED + "<b&c" + BLACK + "\"d\x1b[K" + RESET +
	                 "\n" + ON_WHITE + BLACK + "2 " + BLUE + "\xff" + "e" + BLACK + " " + BLUE +
	                 "f" + BLACK + "^@g" + RESET},
	        {"page", {"--format", "html"}, "<pre> a" + PRE + POST},
	        {"page with line numbers",
	         {"--format", "html", "--line-numbers"},
	         "<pre><span class=\"n\">1 </span> a" + PRE + "<span class=\"n\">2 </span>" + POST},
	};
	for (const Case& row : cases) {
		std::vector<std::string> arguments = {"color", "--languages", fLanguages};
		arguments.insert(arguments.end(), row.options.begin(), row.options.end());
		arguments.push_back(document);
		ProgramResult result = Run(arguments);
		EXPECT_EQ(result.exitStatus, 0) << row.name << Describe(result);
		std::string shown = result.output;
		if (row.options.size() >= 2)
			shown = shown.substr(std::min(shown.find("<pre>"), shown.size()));
		if (row.options.size() >= 2)
			shown = shown.substr(0, shown.find("</pre>") + 6);
		EXPECT_EQ(shown, row.expected) << row.name << "\n" << testing::PrintToString(result.output);
	}
}

TEST_F(ColorCommandTest, ALongDocumentIsWrittenAsItsLinesAre)
{
	// The same short stretches and escapes on every line of a long document: each line comes
	// out as it does alone, wherever it lies in the document.
	const int LINES = 400;
	const std::string LINE = " a<b&c\"d\xff"
	                         "e f\n";
	std::string script;
	std::string document;
	for (int line = 0; line < LINES; line++) {
		int offset = line * int(LINE.size());
		for (const auto& [start, end, color] :
		     std::vector<std::tuple<int, int, const char*>>{{0, 1, "000000ff"},
		                                                    {1, 3, "ff0000ff"},
		                                                    {3, 5, "ff000080"},
		                                                    {5, 7, "000000ff"},
		                                                    {7, 9, "0000ffff"},
		                                                    {10, 11, "0000ff00"}}) {
			script += std::to_string(offset + start) + " " + std::to_string(offset + end) + " " +
			          color + "\n";
		}
		document += LINE;
	}
	InstallScripted("Alpha", script);
	std::string path = WriteDocument("doc.Alpha", document);
	const std::string ANSI_LINE = RED + "<b&c" + BLACK + "\"d" + BLUE + "\xff" + "e" + BLACK + " " +
	                              BLUE + "f" + BLACK + "\x1b[K" + RESET + "\n";
	const std::string HTML_LINE = "<span class=\"c0\">&lt;b&amp;c</span>\"d<span class=\"c1\">\xff"
	                              "e</span> <span class=\"c1\">f</span>\n";
	for (bool numbered : {false, true}) {
		std::string ansi;
		std::string html;
		for (int line = 1; line <= LINES; line++) {
			char number[16];
			snprintf(number, sizeof(number), "%3d ", line);
			ansi += ON_WHITE + BLACK + (numbered ? number + BLACK : "") + " a" + ANSI_LINE;
			html += (numbered ? "<span class=\"n\">" + std::string(number) + "</span>" : "") +
			        " a" + HTML_LINE;
		}
		std::vector<std::string> options = {"color", "--languages", fLanguages};
		if (numbered)
			options.push_back("--line-numbers");
		options.push_back(path);
		ProgramResult shown = Run(options);
		EXPECT_EQ(shown.exitStatus, 0) << Describe(shown);
		EXPECT_EQ(shown.output, ansi) << (numbered ? "numbered" : "plain");
		options.insert(options.begin() + 3, {"--format", "html"});
		ProgramResult page = Run(options);
		EXPECT_EQ(page.exitStatus, 0) << Describe(page);
		size_t body = page.output.find("<pre>");
		EXPECT_EQ(page.output.substr(std::min(body + 5, page.output.size())),
		          html + "</pre>\n</body>\n</html>\n")
		        << (numbered ? "numbered" : "plain");
	}
}

TEST_F(ColorCommandTest, EveryByteOfALongDocumentIsShownAsInAShortOne)
{
	// Long documents are searched many bytes at a time for what must be escaped or shown
	// otherwise: every byte value, far from the document's end. No range colours anything.
	InstallScripted("Alpha", "");
	std::string page;
	std::string pageShown;
	for (int byte = 1; byte < 256; byte++) {
		page += " x" + std::string(1, char(byte)) + "z";
		pageShown += " x";
		if (byte == '&')
			pageShown += "&amp;";
		else if (byte == '<')
			pageShown += "&lt;";
		else if (byte == '>')
			pageShown += "&gt;";
		else if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f)
			pageShown += "&#xfffd;";
		else
			pageShown += char(byte);
		pageShown += "z";
	}
	ProgramResult html = Run({"color", "--languages", fLanguages, "--format", "html",
	                          WriteDocument("a.Alpha", page)});
	EXPECT_EQ(html.exitStatus, 0) << Describe(html);
	EXPECT_NE(html.output.find("<pre>" + pageShown + "</pre>"), std::string::npos) << html.output;

	std::string line;
	std::string lineShown;
	for (int byte = 1; byte < 0x80; byte++) {
		if (byte == '\n' || byte == '\r')
			continue;
		line += " x" + std::string(1, char(byte)) + "z";
		lineShown += " x";
		if (byte == 0x7f)
			lineShown += "^?";
		else if (byte < 0x20 && byte != '\t')
			lineShown += "^" + std::string(1, char(byte + '@'));
		else
			lineShown += char(byte);
		lineShown += "z";
	}
	// Bytes that are or may be C1 controls, ahead of the others.
	line = " \xc2\x9b \x9b \x80 \x9f \xe2\x80\xa6 \xc3\xa9 " + line;
	lineShown = " M-^[ M-^[ M-^@ M-^_ \xe2\x80\xa6 \xc3\xa9 " + lineShown;
	ProgramResult ansi = Run({"color", "--languages", fLanguages, WriteDocument("b.Alpha", line)});
	EXPECT_EQ(ansi.exitStatus, 0) << Describe(ansi);
	EXPECT_EQ(ansi.output, ON_WHITE + BLACK + lineShown + RESET)
	        << testing::PrintToString(ansi.output);
}

TEST_F(ColorCommandTest, EachAnsiLineStandsAlone)
{
	// A range that runs over three lines, in a CR LF file without a last line feed.
	InstallScripted("Alpha", "BG 10203000\n-1 9 ff0000ff\n");
	std::string document = WriteDocument("doc.Alpha", "ab\r\ncd\r\nef");
	ProgramResult result = Run({"color", "--languages", fLanguages, document});
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	const std::string BACKGROUND = "\x1b[48;2;16;32;48m";
	EXPECT_EQ(result.output, BACKGROUND + RED + "ab\x1b[K" + RESET + "\r\n" + BACKGROUND + RED +
	                                 "cd\x1b[K" + RESET + "\r\n" + BACKGROUND + RED + "ef" + RESET)
	        << testing::PrintToString(result.output);
}

} // namespace
