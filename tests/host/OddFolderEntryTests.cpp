// Entries of the Languages and Tools folders that are no image files: a FIFO with no writer,
// a link to nothing, a folder and an image cut short. The commands and the editor start at
// once, load the good images and say what they passed over; opening the FIFO for reading
// would have waited for a writer for ever.
#include "HostFixture.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace {

// Well within the bound of a run, far beyond what a start takes.
const std::chrono::seconds START_LIMIT(60);

struct OddEntry
{
	const char* name;
	// What the line naming it says; null where the entry passes silently.
	const char* cause;
	// How the line ends where a folder is listed rather than one image loaded.
	const char* listingEnd = "";
};

class OddFolderEntryTest : public HostFixture
{
protected:
	void SetUp() override
	{
		HostFixture::SetUp();
		fTools = fRoot + "/Tools";
		std::filesystem::create_directories(fTools);
	}

	// Plants each odd entry under prefix + its name in folder; cutFrom is the image whose
	// first half makes the cut one.
	void Plant(const std::string& folder, const std::string& prefix, const char* cutFrom)
	{
		std::string base = folder + "/" + prefix;
		ASSERT_EQ(mkfifo((base + "Fifo").c_str(), 0600), 0);
		std::filesystem::create_symlink(fRoot + "/nothing-here", base + "Gone");
		std::filesystem::create_directories(base + "Folder");
		std::string whole = ReadFile(cutFrom);
		WriteFile(base + "Cut", whole.substr(0, whole.size() / 2));
	}

	// Each row's line on standard error, or that no line names a silent one.
	enum line_use { ONE_IMAGE, FOLDER_LISTING };
	void ExpectNamed(const ProgramResult& result, const std::string& folder,
	                 const std::string& prefix, const std::vector<OddEntry>& rows,
	                 line_use use = FOLDER_LISTING)
	{
		for (const OddEntry& row : rows) {
			std::string path = folder + "/" + prefix + row.name;
			size_t start = result.errorOutput.find(path + ": ");
			if (row.cause == nullptr) {
				EXPECT_EQ(start, std::string::npos) << row.name << "\n" << Describe(result);
				continue;
			}
			ASSERT_NE(start, std::string::npos) << row.name << "\n" << Describe(result);
			std::string line =
			        result.errorOutput.substr(start, result.errorOutput.find('\n', start) - start);
			EXPECT_NE(line.find(row.cause), std::string::npos)
			        << row.name << ": " << line << "\nexpected: " << row.cause;
			std::string end = use == FOLDER_LISTING ? row.listingEnd : "";
			EXPECT_TRUE(line.size() >= end.size() &&
			            line.compare(line.size() - end.size(), end.size(), end) == 0)
			        << row.name << ": " << line << "\nexpected to end with: " << end;
		}
	}

	ProgramResult RunBounded(const std::vector<std::string>& arguments,
	                         const std::vector<std::string>& extra = {})
	{
		std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + fSettings,
		                                        "XDG_DATA_HOME=" + fRoot + "/data"};
		environment.insert(environment.end(), extra.begin(), extra.end());
		return RunQuillet(arguments, environment, "", START_LIMIT);
	}

	std::string fTools;
};

const std::vector<OddEntry> LANGUAGE_ROWS = {
        {"Fifo", "a FIFO, not an image"},
        {"Gone", "a link to a file that does not exist"},
        {"Cut", "cut short inside loadable segment"},
        // Languages/ holds the Wordfiles folder: folders are not candidates.
        {"Folder", nullptr},
};

const std::vector<OddEntry> TOOL_ROWS = {
        {"Fifo", "a FIFO, not an image", "; skipped"},
        {"Gone", "a link to a file that does not exist", "; skipped"},
        {"Folder", "a folder, not an image", "; skipped"},
        {"Cut", "cut short inside loadable segment"},
};

#ifdef LEXITINT_IMAGE
TEST_F(OddFolderEntryTest, LanguagesListsTheGoodModulesAndNamesTheOthers)
{
	InstallLexitint("C", ReadFile(std::string(QUILLET_LANGUAGES) + "/Wordfiles/WordFileC"));
	Plant(fLanguages, "Lexitint-Lang-", LEXITINT_IMAGE);

	ProgramResult listing = RunBounded({"languages", "--languages", fLanguages});
	ASSERT_FALSE(listing.timedOut) << Describe(listing);
	// A module that cannot be loaded fails the listing, after the others are listed.
	EXPECT_EQ(listing.exitStatus, 1) << Describe(listing);
	EXPECT_NE(listing.output.find("C\t" + fLanguages + "/Lexitint-Lang-C\t"), std::string::npos)
	        << Describe(listing);
	ExpectNamed(listing, fLanguages, "Lexitint-Lang-", LANGUAGE_ROWS);

	std::string document = WriteDocument("doc.c", "int x;\n");
	ProgramResult colored = RunBounded({"color", "--languages", fLanguages, document});
	ASSERT_FALSE(colored.timedOut) << Describe(colored);
	EXPECT_EQ(colored.exitStatus, 0) << Describe(colored);
	EXPECT_NE(colored.output.find("int"), std::string::npos) << Describe(colored);
}
#endif

#ifdef TRIMLET_IMAGE
TEST_F(OddFolderEntryTest, ToolRunsTheGoodToolAndRefusesTheOthersAtOnce)
{
	std::filesystem::create_symlink(TRIMLET_IMAGE, fTools + "/Trimlet");
	Plant(fTools, "", TRIMLET_IMAGE);

	ProgramResult good = RunBounded({"tool", "--tools", fTools, "--info", "Trimlet"});
	ASSERT_FALSE(good.timedOut) << Describe(good);
	EXPECT_EQ(good.exitStatus, 0) << Describe(good);
	EXPECT_NE(good.output.find("\nposition\t"), std::string::npos) << Describe(good);

	for (const OddEntry& row : TOOL_ROWS) {
		ProgramResult bad = RunBounded({"tool", "--tools", fTools, "--info", row.name});
		ASSERT_FALSE(bad.timedOut) << row.name << "\n" << Describe(bad);
		EXPECT_EQ(bad.exitStatus, 1) << row.name << "\n" << Describe(bad);
		ExpectNamed(bad, fTools, "", {row}, ONE_IMAGE);
	}
}
#endif

#if defined(LEXITINT_IMAGE) && defined(TRIMLET_IMAGE)
TEST_F(OddFolderEntryTest, TheEditorStartsWithTheGoodImagesAndNamesTheOthers)
{
	InstallLexitint("C", ReadFile(std::string(QUILLET_LANGUAGES) + "/Wordfiles/WordFileC"));
	Plant(fLanguages, "Lexitint-Lang-", LEXITINT_IMAGE);
	std::filesystem::create_symlink(TRIMLET_IMAGE, fTools + "/Trimlet");
	WriteFile(fTools + "/Help.html", "<html></html>\n");
	Plant(fTools, "", TRIMLET_IMAGE);
	std::string document = WriteDocument("doc.c", "int x;\n");

	// The scripted user closes the document's window once it is up and idle.
	const char* asanOptions = getenv("ASAN_OPTIONS");
	ProgramResult result = RunBounded(
	        {"edit", "--languages", fLanguages, "--tools", fTools, document},
	        {std::string("LD_PRELOAD=") + SCRIPTED_USER_LIBRARY,
	         std::string("ASAN_OPTIONS=") +
	                 (asanOptions != nullptr ? std::string(asanOptions) + ":" : "") +
	                 "verify_asan_link_order=0",
	         "SCRIPTED_USER_ACTION=close-window:doc.c", "SCRIPTED_USER_RECORD=" + fRoot + "/user"});
	ASSERT_FALSE(result.timedOut) << Describe(result);
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	EXPECT_EQ(ReadFile(fRoot + "/user"), "closed") << Describe(result);
	ExpectNamed(result, fLanguages, "Lexitint-Lang-", LANGUAGE_ROWS);
	ExpectNamed(result, fTools, "", TOOL_ROWS);
	// The good ones and a help page are no problem.
	ExpectNamed(result, fLanguages, "Lexitint-Lang-", {{"C", nullptr}});
	ExpectNamed(result, fTools, "", {{"Trimlet", nullptr}, {"Help.html", nullptr}});
}
#endif

} // namespace
