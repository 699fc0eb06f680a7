// The shipped colour set end to end: put in place on first use, never over the user's own,
// restored on request, and put in place by two runs at once.
#include "HostFixture.h"

#include <filesystem>
#include <thread>

namespace {

const std::string WORD_FILE = "File Extensions = t\n/L Line Comment = // \n/C1\nint\n";
// Group 1 and the comment differ from every default colour of the module.
const std::string SHIPPED = "# A test set.\nBG fafafaff\nText 101010ff\nString 800000ff\n"
                            "Comment 006000ff\n1 0000c0ff\n2 000001ff\n3 000002ff\n"
                            "4 000003ff\n5 000004ff\n6 000005ff\n7 000006ff\n8 000007ff\n";
const std::string SHIPPED_KEYWORD = "\x1b[38;2;0;0;192mint";
const std::string SHIPPED_COMMENT = "\x1b[38;2;0;96;0m// x";

class ShippedColorsTest : public HostFixture
{
protected:
	void SetUp() override
	{
		HostFixture::SetUp();
		if (!HaveLexitint())
			GTEST_SKIP() << "the Lexitint image is not part of this build";
		InstallLexitint("Tee", WORD_FILE);
		WriteFile(fLanguages + "/Wordfiles/ColorSetTee", SHIPPED);
		fDocument = WriteDocument("doc.t", "x int y // x\n");
	}

	ProgramResult Color() { return Run({"color", "--languages", fLanguages, fDocument}); }
	ProgramResult Colors(std::vector<std::string> arguments)
	{
		arguments.insert(arguments.begin(), {"colors", "--languages", fLanguages});
		return Run(arguments);
	}

	std::string fDocument;
};

} // namespace

TEST_F(ShippedColorsTest, TheFirstUseBringsTheShippedSet)
{
	ProgramResult result = Color();
	ASSERT_EQ(result.exitStatus, 0) << Describe(result);
	EXPECT_EQ(result.output.find("\x1b[48;2;250;250;250m"), 0u) << result.output;
	EXPECT_NE(result.output.find(SHIPPED_KEYWORD), std::string::npos) << result.output;
	EXPECT_NE(result.output.find(SHIPPED_COMMENT), std::string::npos) << result.output;

	ProgramResult shown = Colors({"Tee"});
	EXPECT_EQ(shown.output, "BG fafafaff\nText 101010ff\nString 800000ff\nComment 006000ff\n"
	                        "1 0000c0ff\n2 000001ff\n3 000002ff\n4 000003ff\n5 000004ff\n"
	                        "6 000005ff\n7 000006ff\n8 000007ff\n")
	        << Describe(shown);
}

TEST_F(ShippedColorsTest, AFileWithoutColoursIsNoneOfTheUsers)
{
	// The raw ranges leave the file the module's colorer writes: an empty settings message.
	ASSERT_EQ(Run({"ranges", "--languages", fLanguages, fDocument}).exitStatus, 0);
	ASSERT_TRUE(std::filesystem::exists(ColorSetPath("Tee")));
	ProgramResult result = Color();
	EXPECT_NE(result.output.find(SHIPPED_KEYWORD), std::string::npos) << result.output;
}

TEST_F(ShippedColorsTest, TheUsersOwnColoursStay)
{
	struct Case
	{
		const char* name;
		std::string content;
		// The module's colorer itself rewrites a file it cannot read, as its store does.
		bool keptByTheModule;
	};
	// A set of the user's with a single key, made where no set is shipped.
	std::string languagesWithout = fRoot + "/without";
	std::filesystem::create_directories(languagesWithout + "/Wordfiles");
	std::filesystem::create_symlink(
	        std::filesystem::read_symlink(fLanguages + "/Lexitint-Lang-Tee"),
	        languagesWithout + "/Lexitint-Lang-Tee");
	WriteFile(languagesWithout + "/Wordfiles/WordFileTee", WORD_FILE);
	ASSERT_EQ(Run({"colors", "--languages", languagesWithout, "Tee", "1=ff0000ff"}).exitStatus, 0);
	std::string ownSet = ReadFile(ColorSetPath("Tee"));
	const Case cases[] = {
	        {"a set of one key", ownSet, true},
	        {"a file that is no settings message", "not a flattened message", false},
	};
	for (const Case& row : cases) {
		WriteFile(ColorSetPath("Tee"), row.content);
		ProgramResult result = Color();
		EXPECT_EQ(result.exitStatus, 0) << row.name << Describe(result);
		EXPECT_EQ(result.output.find(SHIPPED_KEYWORD), std::string::npos)
		        << row.name << result.output;
		if (row.keptByTheModule) {
			EXPECT_EQ(ReadFile(ColorSetPath("Tee")), row.content) << row.name;
		}
		EXPECT_EQ(ReadFile(ColorSetPath("Tee")).find(std::string("\0\0\xc0\xff", 4)),
		          std::string::npos)
		        << row.name << ": the shipped group colour was written";
	}
	// The user's red, and nothing shipped.
	WriteFile(ColorSetPath("Tee"), ownSet);
	EXPECT_NE(Color().output.find("\x1b[38;2;255;0;0mint"), std::string::npos);
}

TEST_F(ShippedColorsTest, ResetPutsTheShippedSetBack)
{
	ASSERT_EQ(Colors({"Tee", "1=ff0000ff", "BG=000000ff"}).exitStatus, 0);
	EXPECT_NE(Colors({"Tee"}).output.find("1 ff0000ff\n"), std::string::npos);
	// Storing one key keeps the shipped others: the set came first.
	EXPECT_NE(Colors({"Tee"}).output.find("Comment 006000ff\n"), std::string::npos);

	ProgramResult reset = Colors({"--reset", "Tee"});
	EXPECT_EQ(reset.exitStatus, 0) << Describe(reset);
	EXPECT_EQ(reset.output, "");
	EXPECT_NE(Color().output.find(SHIPPED_KEYWORD), std::string::npos);

	// A reset and a change at once: the change lands on the shipped set.
	ASSERT_EQ(Colors({"--reset", "Tee", "Comment=123456ff"}).exitStatus, 0);
	ProgramResult shown = Colors({"Tee"});
	EXPECT_NE(shown.output.find("Comment 123456ff\n1 0000c0ff\n"), std::string::npos)
	        << shown.output;

	std::filesystem::remove(fLanguages + "/Wordfiles/ColorSetTee");
	ProgramResult none = Colors({"--reset", "Tee"});
	EXPECT_EQ(none.exitStatus, 1) << Describe(none);
	EXPECT_NE(none.errorOutput.find("no colour set is shipped with Tee"), std::string::npos)
	        << none.errorOutput;
}

TEST_F(ShippedColorsTest, TwoFirstUsesAtOnceBothShowTheShippedSet)
{
	for (int round = 0; round < 8; round++) {
		SCOPED_TRACE("round " + std::to_string(round));
		std::filesystem::remove_all(fSettings);
		std::filesystem::create_directories(fSettings);
		ProgramResult first;
		ProgramResult second;
		std::thread other([&] { second = Color(); });
		first = Color();
		other.join();
		for (const ProgramResult* result : {&first, &second}) {
			EXPECT_EQ(result->exitStatus, 0) << Describe(*result);
			EXPECT_NE(result->output.find(SHIPPED_KEYWORD), std::string::npos) << result->output;
		}
		EXPECT_NE(Colors({"Tee"}).output.find("1 0000c0ff\n"), std::string::npos);
	}
}
