// Cut-short copies of the real module and tool images beside whole ones: each bad copy is
// named with what is wrong, and the commands go on with the images that are whole. The
// loader would map a cut-short image as if whole and die of a bus error touching it.
#include "HostFixture.h"

#include <cstring>
#include <elf.h>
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
EndedNormally(const ProgramResult& result)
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
	static std::string LineNaming(const ProgramResult& result, const std::string& path)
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

		ProgramResult listing = Run({"languages", "--languages", fLanguages});
		ASSERT_TRUE(EndedNormally(listing)) << Describe(listing);
		EXPECT_EQ(listing.exitStatus, 1) << Describe(listing);
		EXPECT_NE(listing.output.find("C\t" + fLanguages + "/Lexitint-Lang-C\t"), std::string::npos)
		        << Describe(listing);
		EXPECT_NE(LineNaming(listing, cutPath).find(cut.cause), std::string::npos)
		        << Describe(listing);

		ProgramResult colored =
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

		ProgramResult bad = Run({"tool", "--tools", tools, "--info", "Trimlet-Cut"});
		ASSERT_TRUE(EndedNormally(bad)) << Describe(bad);
		EXPECT_EQ(bad.exitStatus, 1) << Describe(bad);
		EXPECT_NE(LineNaming(bad, cutPath).find(cut.cause), std::string::npos) << Describe(bad);

		ProgramResult good = Run({"tool", "--tools", tools, "--info", "Trimlet"});
		EXPECT_EQ(good.exitStatus, 0) << Describe(good);
		EXPECT_NE(good.output.find("\nposition\t"), std::string::npos) << Describe(good);
	}
#endif
}

// Where an image's program header table lies: the check reads the headers from wherever
// the ELF header says, near the file's start or far behind it.
struct TablePlace
{
	const char* name;
	size_t offset;
};

const TablePlace TABLE_PLACES[] = {
        {"RightBehindTheHeader", sizeof(Elf64_Ehdr)},
        {"AcrossTheFirstPageEnd", 4096 - sizeof(Elf64_Phdr) / 2},
        {"PagesBehind", 3 * 4096},
};

// A 64-bit image whose first loadable segment is whole and whose second runs past the end.
std::string
ImageWithCutSecondSegment(size_t tableOffset)
{
	const size_t tableSize = 2 * sizeof(Elf64_Phdr);
	std::string bytes(tableOffset + tableSize + 64, '\0');
	Elf64_Ehdr header{};
	memcpy(header.e_ident, ELFMAG, SELFMAG);
	header.e_ident[EI_CLASS] = ELFCLASS64;
	header.e_ident[EI_DATA] = ELFDATA2LSB;
	header.e_ident[EI_VERSION] = EV_CURRENT;
	header.e_type = ET_DYN;
	header.e_machine = EM_X86_64;
	header.e_version = EV_CURRENT;
	header.e_phoff = tableOffset;
	header.e_ehsize = sizeof(Elf64_Ehdr);
	header.e_phentsize = sizeof(Elf64_Phdr);
	header.e_phnum = 2;
	memcpy(bytes.data(), &header, sizeof(header));
	Elf64_Phdr segments[2]{};
	segments[0].p_type = PT_LOAD;
	segments[0].p_offset = 0;
	segments[0].p_filesz = sizeof(Elf64_Ehdr);
	segments[1].p_type = PT_LOAD;
	segments[1].p_offset = bytes.size() - 16;
	segments[1].p_filesz = 4096;
	memcpy(bytes.data() + tableOffset, segments, sizeof(segments));
	return bytes;
}

TEST_F(TruncatedImageTest, ProgramHeadersAreCheckedWhereverTheyLie)
{
	for (const TablePlace& place : TABLE_PLACES) {
		SCOPED_TRACE(place.name);
		std::string path = fLanguages + "/Lexitint-Lang-" + place.name;
		WriteFile(path, ImageWithCutSecondSegment(place.offset));
		ProgramResult listing = Run({"languages", "--languages", fLanguages});
		ASSERT_TRUE(EndedNormally(listing)) << Describe(listing);
		EXPECT_NE(LineNaming(listing, path).find("cut short inside loadable segment 1"),
		          std::string::npos)
		        << Describe(listing);
		std::filesystem::remove(path);
	}
}

TEST_F(TruncatedImageTest, AWholeModuleWithItsProgramHeadersFarBehindStillColors)
{
#ifndef LEXITINT_IMAGE
	GTEST_SKIP() << "Lexitint is not part of this build";
#else
	// The same module with its program header table copied behind its end, and the ELF
	// header pointing there: the loader takes such an image, and so must the check.
	std::string image = ReadFile(LEXITINT_IMAGE);
	Elf64_Ehdr header;
	ASSERT_GE(image.size(), sizeof(header));
	memcpy(&header, image.data(), sizeof(header));
	std::string table = image.substr(header.e_phoff, size_t(header.e_phnum) * header.e_phentsize);
	ASSERT_EQ(table.size(), size_t(header.e_phnum) * header.e_phentsize);
	std::string moved = image;
	moved.resize((image.size() + 7) / 8 * 8, '\0');
	header.e_phoff = moved.size();
	moved += table;
	memcpy(moved.data(), &header, sizeof(header));

	WriteFile(fLanguages + "/Wordfiles/WordFileC", "File Extensions = c\n/C1\nint\n");
	std::string document = WriteDocument("doc.c", "int x; int y;\n");
	std::vector<ProgramResult> results;
	for (const std::string* copy : {&image, &moved}) {
		std::filesystem::remove(fLanguages + "/Lexitint-Lang-C");
		WriteFile(fLanguages + "/Lexitint-Lang-C", *copy);
		results.push_back(Run({"ranges", "--languages", fLanguages, document}));
		ASSERT_TRUE(EndedNormally(results.back())) << Describe(results.back());
		EXPECT_EQ(results.back().exitStatus, 0) << Describe(results.back());
	}
	EXPECT_FALSE(results[0].output.empty()) << Describe(results[0]);
	EXPECT_EQ(results[1].output, results[0].output) << Describe(results[1]);
#endif
}

} // namespace
