// "quillet tool --info" on the installed tool images: the signature line comes from the
// image's metadata, and only an image that has some shows one.
#include "HostFixture.h"

#include <filesystem>
#include <vector>

namespace {

class ToolInfoTest : public HostFixture
{
};

TEST_F(ToolInfoTest, TheSignatureLineFollowsTheToolsOwnLinesWhenTheImageHasOne)
{
	struct Row
	{
		const char* image;
		std::string signatureLine;
	};
	const std::vector<Row> rows = {
#ifdef HUEWAVE_IMAGE
	        {HUEWAVE_IMAGE, "signature\tapplication/x-vnd.Zorvane-Huewave\n"},
#endif
#ifdef TRIMLET_IMAGE
	        {TRIMLET_IMAGE, ""},
#endif
	};
	if (rows.empty())
		GTEST_SKIP() << "no tool image is part of this build";
	for (const Row& row : rows) {
		std::filesystem::path image = row.image;
		ProgramResult result = Run({"tool", "--tools", image.parent_path().string(), "--info",
		                            image.filename().string()});
		EXPECT_EQ(result.exitStatus, 0) << row.image << "\n" << Describe(result);
		size_t position = result.output.find("\nposition\t");
		ASSERT_NE(position, std::string::npos) << row.image << "\n" << Describe(result);
		std::string after = result.output.substr(result.output.find('\n', position + 1) + 1);
		EXPECT_EQ(after, row.signatureLine) << row.image << "\n" << Describe(result);
	}
}

} // namespace
