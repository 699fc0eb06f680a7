// "quillet languages" end to end, on fixture folders of real module images.
#include "HostFixture.h"

#include <filesystem>

namespace {

// Fills a languages folder with links to module images, runs "quillet languages" on it and
// compares the listing, mostly as a whole string. A listing line holds the module name, the full
// image path and the file extensions, separated by tabs. Results are expected on standard output,
// while load errors and the modules' own console lines go to the error output. Scripted modules
// serve where only the listing matters; tests of real word file handling use the Lexitint image
// and are skipped without it.
class LanguagesCommandTest : public HostFixture
{
};

TEST_F(LanguagesCommandTest, ListsEveryNameOfOneImageInNameOrder)
{
	// Three names of one image file: each must be a module of its own.
	InstallScripted("Gamma", "File Extensions = g\n");
	// The names are installed out of order, so a sorted listing cannot come from the order of
	// creation. The space after "aa" must survive into the output, and Beta, without an extension
	// line, must still get its last tab.
	InstallScripted("Alpha", "File Extensions = a aa \n");
	InstallScripted("Beta", "no extension line\n");

	ProgramResult result = Run({"languages", "--languages", fLanguages});
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	std::string prefix = fLanguages + "/Lexitint-Lang-";
	EXPECT_EQ(result.output, "Alpha\t" + prefix +
	                                 "Alpha\ta aa \n"
	                                 "Beta\t" +
	                                 prefix +
	                                 "Beta\t\n"
	                                 "Gamma\t" +
	                                 prefix + "Gamma\tg\n")
	        << Describe(result);
	// The modules' console lines went to the error output, one InitModule each.
	for (const char* name : {"Alpha", "Beta", "Gamma"}) {
		std::string line = "Scripted: InitModule " + prefix + name + "\n";
		size_t first = result.errorOutput.find(line);
		EXPECT_NE(first, std::string::npos) << line << Describe(result);
		// The second search starts one character past the first match, so a module initialised
		// twice would be caught. If the line was missing, npos + 1 wraps to 0 and the search again
		// finds nothing, leaving just the one failure above.
		EXPECT_EQ(result.errorOutput.find(line, first + 1), std::string::npos) << line;
	}
}

TEST_F(LanguagesCommandTest, ForFileListsOnlyTheModulesThatAcceptIt)
{
	InstallScripted("Alpha", "");
	InstallScripted("Beta", "");
	struct ForCase
	{
		std::string fileName;
		int exitStatus;
		std::string output;
	};
	std::string prefix = fLanguages + "/Lexitint-Lang-";
	// The scripted modules have empty word files here, and the rows expect each to accept a file
	// whose extension is the module's name. The file need not exist, as "missing/file.Beta" shows.
	// When no module accepts the name, an empty one included, the status is 1 and nothing is
	// listed.
	const ForCase cases[] = {
	        {"missing/file.Beta", 0, "Beta\t" + prefix + "Beta\t\n"},
	        {"x.Alpha", 0, "Alpha\t" + prefix + "Alpha\t\n"},
	        {"x.Gamma", 1, ""},
	        {"", 1, ""},
	};
	for (const ForCase& row : cases) {
		ProgramResult result = Run({"languages", "--languages", fLanguages, "--for", row.fileName});
		EXPECT_EQ(result.exitStatus, row.exitStatus) << row.fileName << "\n" << Describe(result);
		EXPECT_EQ(result.output, row.output) << row.fileName;
		if (row.exitStatus == 1) {
			EXPECT_NE(result.errorOutput.find("no module in " + fLanguages + " handles"),
			          std::string::npos)
			        << Describe(result);
		}
	}
}

TEST_F(LanguagesCommandTest, ImagesThatDoNotLoadAreNamedAndFailTheListing)
{
	InstallScripted("Alpha", "");
	InstallImage(INCOMPLETE_MODULE, "Partial", "");
	// 200 bytes are more than an ELF header takes, so the loader gets as far as checking the
	// header and names ELF in its message; a shorter file would be refused as too short.
	WriteFile(fLanguages + "/Lexitint-Lang-Text", std::string(200, 'x'));
	// create_symlink does not check its target, so this makes a link that leads nowhere.
	std::filesystem::create_symlink(fRoot + "/nowhere", fLanguages + "/Lexitint-Lang-Dangling");
	// Hidden files and folders are not images.
	WriteFile(fLanguages + "/.hidden", "not an image\n");

	ProgramResult result = Run({"languages", "--languages", fLanguages});
	EXPECT_EQ(result.exitStatus, 1) << Describe(result);
	// One good module is still listed although the status reports the failures.
	EXPECT_EQ(result.output, "Alpha\t" + fLanguages + "/Lexitint-Lang-Alpha\t\n");
	struct ErrorCase
	{
		std::string image;
		std::string words;
	};
	const ErrorCase errors[] = {
	        {"Lexitint-Lang-Partial", "instantiate_language"},
	        {"Lexitint-Lang-Text", "ELF"},
	        {"Lexitint-Lang-Dangling", "No such file or directory"},
	};
	for (const ErrorCase& error : errors) {
		std::string start = "quillet: " + fLanguages + "/" + error.image + ": ";
		size_t line = result.errorOutput.find(start);
		// This has to stop the test: substr throws when its start is npos.
		ASSERT_NE(line, std::string::npos) << start << "\n" << Describe(result);
		// The text is cut at the line's end so that the expected words must stand in this image's
		// own message and not in another's.
		std::string text =
		        result.errorOutput.substr(line, result.errorOutput.find('\n', line) - line);
		EXPECT_NE(text.find(error.words), std::string::npos) << text;
	}
	EXPECT_EQ(result.errorOutput.find(".hidden"), std::string::npos) << Describe(result);
}

TEST_F(LanguagesCommandTest, MissingFolderFails)
{
	// An unreadable folder gives status 1, a failure of the work, and not the 2 that bad usage
	// gives.
	ProgramResult result = Run({"languages", "--languages", fRoot + "/none"});
	EXPECT_EQ(result.exitStatus, 1) << Describe(result);
	EXPECT_NE(result.errorOutput.find("cannot read the languages folder " + fRoot + "/none"),
	          std::string::npos)
	        << Describe(result);
	EXPECT_EQ(result.output, "");
}

TEST_F(LanguagesCommandTest, LexitintShowsItsWordFileExtensions)
{
	if (!HaveLexitint())
		GTEST_SKIP() << "the Lexitint image is not part of this build";
	InstallLexitint("C", "File Extensions = c h\n/L Line Comment = // \n/C1\nint\n");
	InstallLexitint("Crlf", "File Extensions = txt\r\nword\r\n");
	InstallLexitint("Nofile", "");
	// InstallLexitint writes a word file even for empty text, so it is deleted to get a module
	// with none. That module is still listed, with an empty extension field.
	std::filesystem::remove(fLanguages + "/Wordfiles/WordFileNofile");
	std::string prefix = fLanguages + "/Lexitint-Lang-";

	struct ListingCase
	{
		std::vector<std::string> options;
		int exitStatus;
		std::string output;
	};
	// "dir.x/MAIN.H" matches the extension "h", so case is ignored and the dot in the folder name
	// plays no part. "Makefile" has no extension and matches nothing. In the listing the carriage
	// return is printed as a backslash and an r, which keeps each module on one line.
	const ListingCase cases[] = {
	        {{},
	         0,
	         "C\t" + prefix + "C\tc h\n" + "Crlf\t" + prefix + "Crlf\ttxt\\r\n" + "Nofile\t" +
	                 prefix + "Nofile\t\n"},
	        {{"--for", "dir.x/MAIN.H"}, 0, "C\t" + prefix + "C\tc h\n"},
	        // The carriage return stays part of the last extension, which then never matches.
	        {{"--for", "notes.txt"}, 1, ""},
	        {{"--for", "Makefile"}, 1, ""},
	};
	for (const ListingCase& row : cases) {
		std::vector<std::string> arguments = {"languages", "--languages", fLanguages};
		arguments.insert(arguments.end(), row.options.begin(), row.options.end());
		ProgramResult result = Run(arguments);
		EXPECT_EQ(result.exitStatus, row.exitStatus) << Describe(result);
		EXPECT_EQ(result.output, row.output) << Describe(result);
	}
}

TEST_F(LanguagesCommandTest, VerboseAddsEachImagesMetadata)
{
	InstallScripted("Alpha", "");
	InstallImage(DESCRIBED_MODULE, "Beta", "File Extensions = b\n");
	std::string prefix = fLanguages + "/Lexitint-Lang-";
	// A file type and flags are printed only by an image that states them.
	auto wordFile = [this](const char* name) {
		return "\tword file: " + fLanguages + "/Wordfiles/WordFile" + name +
		       " (the languages folder's)\n";
	};
	// The whole output is compared, so the order of the metadata lines counts as well as their
	// text. Alpha has just the word file line, since its image states no metadata.
	std::string expected = "Alpha\t" + prefix + "Alpha\t\n" + wordFile("Alpha") + "Beta\t" +
	                       prefix + "Beta\tb\n" + wordFile("Beta") +
	                       "\tsignature: application/x-vnd.Quillet-Described\n"
	                       "\tversion: 2.5.1\n"
	                       "\tshort version: Described 2.5.1\n"
	                       "\tlong version: Described 2.5.1, a scripted module\n"
	                       "\tfile type: application/x-vnd.Quillet-Test\n"
	                       "\tapplication flags: exclusive launch, background app, argv only, "
	                       "other flags 0x00000100\n";
	if (HaveLexitint()) {
		InstallLexitint("C", "File Extensions = c\n");
		// C sorts after Beta, so its lines can simply be appended when the image is there.
		expected += "C\t" + prefix + "C\tc\n" + wordFile("C") +
		            "\tsignature: application/x-vnd.Quillet-Addon\n"
		            "\tversion: 0.0.0\n"
		            "\tshort version: Quillet Addon\n"
		            "\tlong version: Quillet Addon\n";
	}
	ProgramResult result = Run({"languages", "--languages", fLanguages, "--verbose"});
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	EXPECT_EQ(result.output, expected) << Describe(result);
	// An image without metadata is still a module; the gap is said on the error output.
	EXPECT_NE(result.errorOutput.find("quillet: " + prefix + "Alpha: no metadata"),
	          std::string::npos)
	        << Describe(result);
}

TEST_F(LanguagesCommandTest, ARelativeFolderGivesTheModuleTheFullPathOfItsImage)
{
	if (!HaveLexitint())
		GTEST_SKIP() << "the Lexitint image is not part of this build";
	// Without a word file the module names the path it derived from InitModule's argument.
	InstallLexitint("Missing", "");
	std::filesystem::remove(fLanguages + "/Wordfiles/WordFileMissing");
	std::filesystem::create_directories(fRoot + "/elsewhere");
	// canonical resolves links and needs an existing path, so the folder must be in place by now.
	// The expected path is the same for every row below, however the folder was spelled.
	const std::string expected = "ERROR: " + std::filesystem::canonical(fLanguages).string() +
	                             "/Wordfiles/WordFileMissing does not exist\n";
	struct Case
	{
		const char* name;
		std::string folder;
		std::string workingFolder;
	};
	// Each relative spelling is paired with the working folder from which it leads to fLanguages:
	// "../Languages" works from "elsewhere" because both lie directly under fRoot.
	const Case cases[] = {
	        {"a plain name", "Languages", fRoot},
	        {"with a final slash", "Languages/", fRoot},
	        {"through the working folder", "./Languages", fRoot},
	        {"through a parent", "../Languages", fRoot + "/elsewhere"},
	        {"a full path", fLanguages, fRoot + "/elsewhere"},
	};
	for (const Case& row : cases) {
		ProgramResult result = RunQuillet({"languages", "--languages", row.folder, "--for", "a.x"},
		                                  {"XDG_CONFIG_HOME=" + fSettings}, row.workingFolder);
		// Without its word file the module has no extensions to accept "a.x" with, so status 1 is
		// the expected result here.
		EXPECT_EQ(result.exitStatus, 1) << row.name << "\n" << Describe(result);
		EXPECT_NE(result.errorOutput.find(expected), std::string::npos) << row.name << "\n"
		                                                                << Describe(result);
	}
}

TEST_F(LanguagesCommandTest, DefaultFolderLiesBesideTheProgram)
{
	if (!HaveLexitint())
		GTEST_SKIP() << "the Lexitint image is not part of this build";
	std::string programFolder = std::filesystem::path(QUILLET_PROGRAM).parent_path();
	// No "--languages" is given, so quillet must find the folder itself. The check stops at the
	// tab after the image path, so it holds whatever extensions the installed word file lists.
	ProgramResult result = Run({"languages", "--for", "hello.c"});
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	EXPECT_NE(result.output.find("C\t" + programFolder + "/Languages/Lexitint-Lang-C\t"),
	          std::string::npos)
	        << Describe(result);
}

} // namespace
