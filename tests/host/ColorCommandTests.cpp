// "quillet color" end to end: how ranges paint the document, and the two output formats.
#include "HostFixture.h"

#include <filesystem>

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
		QuilletResult result = Run({"color", "--languages", fLanguages, document});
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
	QuilletResult result = Run({"color", "--languages", fLanguages, document});
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	EXPECT_EQ(result.output, expected);
}

TEST_F(ColorCommandTest, AnsiShowsControlBytesInsteadOfSendingThem)
{
	InstallScripted("Alpha", "BG 10203000\n");
	std::string document = WriteDocument("doc.Alpha", "a\tb\x1b]0;x\x07\r\nc\rd\x7f\n");
	QuilletResult result = Run({"color", "--languages", fLanguages, document});
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	EXPECT_EQ(result.output, "\x1b[48;2;16;32;48m" + INSERTED + "a" + BLACK + "\tb^[]0;x^G\x1b[K" +
	                                 RESET + "\r\n" + "\x1b[48;2;16;32;48m" + BLACK +
	                                 "c^Md^?\x1b[K" + RESET + "\n")
	        << testing::PrintToString(result.output);
}

TEST_F(ColorCommandTest, HtmlIsAWholePageOnTheModulesBackground)
{
	// Black needs no style of its own, and a colour that differs from another only in alpha
	// shares its style and, beside it, its element.
	InstallScripted("Alpha", "BG 11223344\n-1 2 ff000000\n3 4 0000ff00\n5 6 ff000000\n"
	                         "2 3 00000080\n4 5 0000ffff\n");
	std::string document = WriteDocument("a&b.Alpha", "<a>&\"b\"\x01z");
	QuilletResult result = Run({"color", "--languages", fLanguages, "--format", "html", document});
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
	QuilletResult result = Run({"color", "--languages", fLanguages, document});
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	// The keyword, then plain words, then the comment to the end of its line.
	EXPECT_EQ(result.output.find(ON_WHITE + BLUE + "int"), 0u)
	        << testing::PrintToString(result.output);
	EXPECT_NE(result.output.find(GREEN + "// note"), std::string::npos)
	        << testing::PrintToString(result.output);
}

} // namespace
