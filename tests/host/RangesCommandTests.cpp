// "quillet ranges" end to end: the operations, the walks and what reaches standard output.
#include "HostFixture.h"

#include <functional>
#include <sys/stat.h>

namespace {

// Runs the ranges subcommand as a separate program against modules placed in a languages folder,
// then checks the exit status and both output streams. Scripted modules deliver exactly the ranges
// their word file lists, so the expected output can be written out in full; the tests with the
// real Lexitint image are skipped where it is not built. Tables of cases go through RunCases,
// whose callback turns the options of a row into a command line. Status 1 stands for a module or
// file that cannot be used, 2 for a position outside the text.
class RangesCommandTest : public HostFixture
{
};

// The options may include the document itself; that depends on the callback given to RunCases.
struct RangesCase
{
	std::vector<std::string> options;
	int exitStatus;
	std::string output;
};

void
RunCases(const std::vector<RangesCase>& cases,
         const std::function<ProgramResult(const std::vector<std::string>&)>& run)
{
	// Rows carry no name, so the options are joined into the failure message. The checks are
	// EXPECT, so a failing row does not keep later ones from running.
	for (const RangesCase& row : cases) {
		ProgramResult result = run(row.options);
		std::string shown;
		for (const std::string& option : row.options)
			shown += " " + option;
		EXPECT_EQ(result.exitStatus, row.exitStatus) << "ranges" << shown << "\n"
		                                             << Describe(result);
		EXPECT_EQ(result.output, row.output) << "ranges" << shown << "\n" << Describe(result);
	}
}

TEST_F(RangesCommandTest, RunsTheOperationsInOrderAndPrintsEachWalk)
{
	// The extension line starts with neither a digit nor a minus sign, so the scripted module
	// passes over it. The negative start here and the start past its end below must come out
	// unchanged, and colours turn from hex into decimal bytes: ff000080 prints as 255 0 0 128.
	InstallScripted("Alpha", "File Extensions = x\n0 3 ff000080\n-1 2 00ff0000\n");
	InstallScripted("Beta", "7 6 01020304\n");
	std::string document = WriteDocument("doc.Alpha", "abcdef\n");
	const std::string reparse = "0 3 255 0 0 128\n-1 2 0 255 0 0\n";
	// With no operation named, a reparse is done. The module hands out each range once, so a
	// second reparse prints only the two ranges it added, and the row with --count expects 2 + 1 +
	// 2 = 5. The document has 7 bytes: position 7 is still accepted, 8 is refused.
	const std::vector<RangesCase> cases = {
	        {{}, 0, reparse},
	        {{"--reparse"}, 0, reparse},
	        {{"--at", "2", "--deleted-at=1", "--reparse", "--at", "7"},
	         0,
	         "2 2 1 2 3 4\n1 1 5 6 7 8\n" + reparse + "7 7 1 2 3 4\n"},
	        {{"--reparse", "--reparse"}, 0, reparse + reparse},
	        {{"--count"}, 0, "2\n"},
	        {{"--count", "--reparse", "--at", "0", "--reparse"}, 0, "5\n"},
	        {{"--language", "Beta"}, 0, "7 6 1 2 3 4\n"},
	        // Positions run from 0 to the text's length.
	        {{"--at", "8"}, 2, ""},
	        {{"--language", "Gamma"}, 1, ""},
	};
	RunCases(cases, [&](const std::vector<std::string>& options) {
		std::vector<std::string> arguments = {"ranges", "--languages", fLanguages};
		arguments.insert(arguments.end(), options.begin(), options.end());
		arguments.push_back(document);
		return Run(arguments);
	});
}

TEST_F(RangesCommandTest, ModuleConsoleLinesGoToTheErrorOutput)
{
	InstallScripted("Alpha", "0 0 000000ff\n");
	std::string document = WriteDocument("doc.Alpha", "a");
	ProgramResult result = Run({"ranges", "--languages", fLanguages, document});
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	// The module prints its console lines to standard output, so this exact match fails if one of
	// them gets in among the ranges.
	EXPECT_EQ(result.output, "0 0 0 0 0 255\n");
	EXPECT_NE(result.errorOutput.find("Scripted: ReparseAll adds 1 ranges\n"), std::string::npos)
	        << Describe(result);
}

TEST_F(RangesCommandTest, FailuresNameTheirCause)
{
	InstallScripted("Alpha", "");
	InstallImage(INCOMPLETE_MODULE, "Partial", "");
	std::string alpha = WriteDocument("doc.Alpha", "text");
	std::string other = WriteDocument("doc.other", "text");
	std::string partial = WriteDocument("doc.Partial", "text");
	struct FailureCase
	{
		std::vector<std::string> arguments;
		std::string errorText;
	};
	// The rows come after a --languages option that is already there, so the last one relies on
	// its own, later --languages taking effect.
	const FailureCase cases[] = {
	        {{other}, "no module in " + fLanguages + " handles " + other},
	        {{fRoot + "/missing.Alpha"}, "cannot read " + fRoot + "/missing.Alpha: No such file"},
	        {{fLanguages}, "cannot read " + fLanguages + ": Is a directory"},
	        {{"--language", "Partial", alpha},
	         fLanguages + "/Lexitint-Lang-Partial: undefined symbol: instantiate_language"},
	        {{"--languages", fRoot + "/none", alpha}, "cannot read the languages folder"},
	};
	for (const FailureCase& row : cases) {
		std::vector<std::string> arguments = {"ranges", "--languages", fLanguages};
		arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
		ProgramResult result = Run(arguments);
		EXPECT_EQ(result.exitStatus, 1) << row.errorText << "\n" << Describe(result);
		EXPECT_EQ(result.output, "");
		EXPECT_NE(result.errorOutput.find(row.errorText), std::string::npos)
		        << row.errorText << "\n"
		        << Describe(result);
	}
}

TEST_F(RangesCommandTest, LexitintRangesOfASmallText)
{
	if (!HaveLexitint())
		GTEST_SKIP() << "the Lexitint image is not part of this build";
	InstallLexitint("C", "File Extensions = c\n/L Line Comment = // \n/C1\nint\n");
	std::string document = WriteDocument("sample.c", "x int y\n");
	// The explicit length of 7 keeps the bytes after the NUL; without it the string would end at
	// "ab". The text the colorer sees then has length 2, which is why position 3 is refused below.
	std::string binary = WriteDocument("binary.c", std::string("ab\0int\n", 7));
	std::string empty = WriteDocument("empty.c", "");
	// Ends are inclusive: in "x int y" the keyword's last letter is at 4, and its range 1 4 starts
	// at the blank before it. All colours are zero here, so only the bounds tell the ranges apart.
	const std::vector<RangesCase> cases = {
	        {{document}, 0, "0 0 0 0 0 0\n1 4 0 0 0 0\n7 6 0 0 0 0\n"},
	        {{"--at", "6", document}, 0, "5 6 0 0 0 0\n"},
	        {{"--deleted-at", "6", "--count", document}, 0, "1\n"},
	        // The colorer's text ends at the first NUL byte, and so do the positions.
	        {{binary}, 0, "0 2 0 0 0 0\n"},
	        {{"--at", "3", binary}, 2, ""},
	        {{empty}, 0, ""},
	        {{"--at", "0", empty}, 0, "0 0 0 0 0 0\n"},
	        {{"--at", "1", empty}, 2, ""},
	};
	// Each row brings its own document as the last option, so none is appended here.
	RunCases(cases, [&](const std::vector<std::string>& options) {
		std::vector<std::string> arguments = {"ranges", "--languages", fLanguages};
		arguments.insert(arguments.end(), options.begin(), options.end());
		return Run(arguments);
	});
}

TEST_F(RangesCommandTest, AFileThatShowsNoSizeIsReadWhole)
{
	// The kernel's own files say they hold nothing, whatever they hold; such a file is read
	// to its end all the same, however far past the first guess that lies.
	const std::string kernelFile = "/proc/crypto";
	std::string bytes = ReadFile(kernelFile);
	struct stat info;
	if (stat(kernelFile.c_str(), &info) != 0 || info.st_size != 0 || bytes.size() < 3 * 4096)
		GTEST_SKIP() << kernelFile << " is missing, tells its size or holds less than 12 KiB";
	InstallScripted("Plain", "File Extensions = txt\n0 0 01020304\n");
	std::string copy = WriteDocument("copy.txt", bytes);
	std::vector<std::string> counts;
	for (const std::string& document : {kernelFile, copy}) {
		// The position is the check on the reading: it equals the full byte count, so a document
		// read only in part would be shorter than that and the run would end with 2. The language
		// is named because the kernel's file has no extension to choose a module by.
		ProgramResult result = Run({"ranges", "--languages", fLanguages, "--language", "Plain",
		                            "--count", "--at", std::to_string(bytes.size()), document});
		EXPECT_EQ(result.exitStatus, 0) << document << "\n" << Describe(result);
		counts.push_back(result.output);
	}
	EXPECT_EQ(counts[0], counts[1]);
}

TEST_F(RangesCommandTest, LexitintUsesTheColoursStoredByColors)
{
	if (!HaveLexitint())
		GTEST_SKIP() << "the Lexitint image is not part of this build";
	InstallLexitint("C", "File Extensions = c\n/C1\nint\n");
	std::string document = WriteDocument("sample.c", "x int y\n");
	ProgramResult stored =
	        Run({"colors", "--languages", fLanguages, "C", "1=0000ffff", "Text=10203040"});
	// The next run is a new process and finds the colours only if this one stored them, so the
	// test stops here on failure.
	ASSERT_EQ(stored.exitStatus, 0) << Describe(stored);
	ProgramResult result = Run({"ranges", "--languages", fLanguages, document});
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	// Group 1 colours the keyword, 0000ffff giving 0 0 255 255; the ranges around it take Text,
	// 10203040 giving 16 32 48 64.
	EXPECT_EQ(result.output, "0 0 16 32 48 64\n1 4 0 0 255 255\n7 6 16 32 48 64\n")
	        << Describe(result);
}

} // namespace
