// Cut-short copies of the real module and tool images beside whole ones: each bad copy is
// named with what is wrong, and the commands go on with the images that are whole. The
// loader would map a cut-short image as if whole and die of a bus error touching it.
#include "HostFixture.h"

#include <filesystem>
#include <vector>

namespace {

struct CutPoint
{
	const char* name;
	size_t length;
	const char* cause;
};

// An ELF header is 64 bytes and the program headers start right after it in these images;
// half the file lies inside a loadable segment.
std::vector<CutPoint>
CutPoints(size_t imageSize)
{
	return {
	        {"InsideTheHeader", 40, "cut short inside its ELF header"},
	        {"InsideTheProgramHeaders", 64 + 56 + 20, "cut short inside its program headers"},
	        {"InsideASegment", imageSize / 2, "cut short inside loadable segment"},
	};
}

bool
EndedNormally(const QuilletResult& result)
{
	// A signal shows as a status past any exit code.
	return result.exitStatus >= 0 && result.exitStatus < 128;
}

class TruncatedImageTest : public HostFixture
{
protected:
	void CutCopy(const std::string& image, size_t length, const std::string& path)
	{
		WriteFile(path, ReadFile(image).substr(0, length));
	}

	// The one line on standard error that names the path, or an empty string.
	static std::string LineNaming(const QuilletResult& result, const std::string& path)
	{
		size_t start = result.errorOutput.find(path + ": ");
		if (start == std::string::npos)
			return std::string();
		size_t end = result.errorOutput.find('\n', start);
		return result.errorOutput.substr(start, end - start);
	}
};

TEST_F(TruncatedImageTest, ACutShortModuleIsNamedAndTheWholeOnesStillColor)
{
#ifndef LEXITINT_IMAGE
	GTEST_SKIP() << "Lexitint is not part of this build";
#else
	std::string whole = LEXITINT_IMAGE;
	size_t imageSize = std::filesystem::file_size(whole);
	std::string document = WriteDocument("doc.c", "int x; /* note */\n");
	InstallLexitint("C", ReadFile(std::string(QUILLET_LANGUAGES) + "/Wordfiles/WordFileC"));
	for (const CutPoint& cut : CutPoints(imageSize)) {
		SCOPED_TRACE(cut.name);
		// Sorted before C, so that finding the module for the document meets it first.
		std::string cutPath = fLanguages + "/Lexitint-Lang-Ada";
		std::filesystem::remove(cutPath);
		CutCopy(whole, cut.length, cutPath);

		QuilletResult listing = Run({"languages", "--languages", fLanguages});
		ASSERT_TRUE(EndedNormally(listing)) << Describe(listing);
		EXPECT_EQ(listing.exitStatus, 1) << Describe(listing);
		EXPECT_NE(listing.output.find("C\t" + fLanguages + "/Lexitint-Lang-C\t"), std::string::npos)
		        << Describe(listing);
		EXPECT_NE(LineNaming(listing, cutPath).find(cut.cause), std::string::npos)
		        << Describe(listing);

		QuilletResult colored =
		        Run({"color", "--languages", fLanguages, "--format", "ansi", document});
		ASSERT_TRUE(EndedNormally(colored)) << Describe(colored);
		EXPECT_EQ(colored.exitStatus, 0) << Describe(colored);
		EXPECT_NE(colored.output.find("int x; /* note */"), std::string::npos) << Describe(colored);
		std::string line = LineNaming(colored, cutPath);
		EXPECT_NE(line.find(cut.cause), std::string::npos) << Describe(colored);
	}
#endif
}

TEST_F(TruncatedImageTest, ACutShortToolIsNamedAndTheWholeOneStillRuns)
{
#ifndef TRIMLET_IMAGE
	GTEST_SKIP() << "Trimlet is not part of this build";
#else
	std::string whole = TRIMLET_IMAGE;
	size_t imageSize = std::filesystem::file_size(whole);
	std::string tools = fRoot + "/Tools";
	std::filesystem::create_directories(tools);
	std::filesystem::create_symlink(whole, tools + "/Trimlet");
	for (const CutPoint& cut : CutPoints(imageSize)) {
		SCOPED_TRACE(cut.name);
		std::string cutPath = tools + "/Trimlet-Cut";
		std::filesystem::remove(cutPath);
		CutCopy(whole, cut.length, cutPath);

		QuilletResult bad = Run({"tool", "--tools", tools, "--info", "Trimlet-Cut"});
		ASSERT_TRUE(EndedNormally(bad)) << Describe(bad);
		EXPECT_EQ(bad.exitStatus, 1) << Describe(bad);
		EXPECT_NE(LineNaming(bad, cutPath).find(cut.cause), std::string::npos) << Describe(bad);

		QuilletResult good = Run({"tool", "--tools", tools, "--info", "Trimlet"});
		EXPECT_EQ(good.exitStatus, 0) << Describe(good);
		EXPECT_NE(good.output.find("\nposition\t"), std::string::npos) << Describe(good);
	}
#endif
}

} // namespace
