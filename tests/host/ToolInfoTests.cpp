// "quillet tool --info" on the installed tool images: the signature line comes from the
// image's metadata, and only an image that has some shows one; and the tool command's windows,
// never shown, ask for no screen.
#include "AppTestSupport.h"
#include "HostFixture.h"
#include "QuilletRun.h"

#include <filesystem>
#include <string>
#include <unistd.h>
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

// Over a remote shell the session may have no screen, or one that cannot be reached: the
// command neither tries to open it nor says anything about windows.
TEST_F(ToolInfoTest, AsksForNoScreenWhateverTheSession)
{
#ifndef HUEWAVE_IMAGE
	GTEST_SKIP() << "no Huewave image is part of this build";
#else
	struct Row
	{
		const char* name;
		std::vector<std::string> environment;
	};
	const Row rows[] = {
	        {"no screen", {"DISPLAY", "WAYLAND_DISPLAY", "KIT_DISPLAY"}},
	        {"a screen that cannot be reached",
	         {"DISPLAY=:" + std::to_string(4000 + getpid() % 1000), "WAYLAND_DISPLAY",
	          "KIT_DISPLAY"}},
	};
	std::filesystem::path image = HUEWAVE_IMAGE;
	std::string document = WriteDocument("line.txt", "a line of text");
	for (const Row& row : rows) {
		std::vector<std::string> environment = row.environment;
		environment.push_back("XDG_CONFIG_HOME=" + fSettings);
		for (const std::vector<std::string>& arguments :
		     {std::vector<std::string>{"tool", "--tools", image.parent_path().string(), "--info",
		                               image.filename().string()},
		      std::vector<std::string>{"tool", "--tools", image.parent_path().string(),
		                               image.filename().string(), document}}) {
			ProgramResult result = RunQuillet(arguments, environment);
			EXPECT_EQ(result.exitStatus, 0) << row.name << "\n" << Describe(result);
			EXPECT_EQ(result.errorOutput.find("kit:"), std::string::npos) << row.name << "\n"
			                                                              << Describe(result);
		}
	}
	EXPECT_EQ(ReadFileText(document), "a line of text");
#endif
}

} // namespace
