// What the build installs for Huewave: the image's metadata, its help page in both places,
// and the desktop's entry with its icons.
#include "AppTestSupport.h"

#include <storage/AppFileInfo.h>
#include <storage/File.h>

#include <gtest/gtest.h>

namespace {

// Inspects what the build has put on disk, without starting the program. The image's attributes
// are read through BAppFileInfo, while the help page, the desktop entry and the icons are read as
// text and compared with the source page or with expected lines. The paths come from macros that
// are defined outside this code.
TEST(HuewaveInstall, TheImageCarriesItsSignatureTypeLaunchModeAndShortDescription)
{
	BFile file(HUEWAVE_IMAGE, B_READ_ONLY);
	BAppFileInfo info(&file);
	ASSERT_EQ(info.InitCheck(), B_OK);
	char signature[IMAGE_SIGNATURE_LENGTH];
	ASSERT_EQ(info.GetSignature(signature), B_OK);
	EXPECT_STREQ(signature, "application/x-vnd.Zorvane-Huewave");
	version_info version;
	ASSERT_EQ(info.GetVersionInfo(&version, B_APP_VERSION_KIND), B_OK);
	EXPECT_EQ(version.major, 1u);
	EXPECT_STREQ(version.short_info, "Create Font-FX in your Web-pages!");
	char type[IMAGE_TYPE_LENGTH];
	ASSERT_EQ(info.GetType(type), B_OK);
	EXPECT_STREQ(type, "application/x-vnd.Be-elfexecutable");
	uint32 flags = 0;
	ASSERT_EQ(info.GetAppFlags(&flags), B_OK);
	EXPECT_EQ(flags, uint32(B_MULTIPLE_LAUNCH));
}

TEST(HuewaveInstall, TheHelpPageLiesBesideTheImageAndInTheHostsFolder)
{
	std::string source;
	ASSERT_TRUE(ReadFileText(HUEWAVE_HELP_PAGE, source));
	EXPECT_NE(source.find("Wrap line after space?"), std::string::npos);
	// Each copy must equal the source page byte for byte, not just exist.
	for (const char* place : {"/Tools/Help.html", "/Help.html"}) {
		std::string installed;
		ASSERT_TRUE(ReadFileText(HUEWAVE_HOST_DIR + std::string(place), installed)) << place;
		EXPECT_EQ(installed, source) << place;
	}
	EXPECT_TRUE(PathExists(HUEWAVE_HOST_DIR + std::string("/Tools/Huewave")));
}

TEST(HuewaveInstall, TheDesktopEntryStartsTheImageWithItsDescriptionAndIcons)
{
	std::string folder = HUEWAVE_HOST_DIR + std::string("/Desktop");
	std::string entry;
	ASSERT_TRUE(ReadFileText(folder + "/huewave.desktop", entry));
	std::string image = HUEWAVE_HOST_DIR + std::string("/Tools/Huewave");
	// Each expected line includes its line feed, so a value with extra text at its end does not
	// match. The quotes in Exec keep an image path with spaces together as one argument.
	const std::string lines[] = {
	        "[Desktop Entry]\n",        "Type=Application\n",
	        "Name=Huewave\n",           "Comment=Create Font-FX in your Web-pages!\n",
	        "Exec=\"" + image + "\"\n", "Icon=" + folder + "/huewave-large.svg\n",
	};
	for (const std::string& line : lines)
		EXPECT_NE(entry.find(line), std::string::npos) << line << "in\n" << entry;
	for (const char* icon : {"/huewave-large.svg", "/huewave-small.svg"}) {
		std::string svg;
		ASSERT_TRUE(ReadFileText(folder + icon, svg)) << icon;
		// rfind with position 0 can match at the very start only, so this tests that the file
		// begins with the XML declaration.
		EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << icon;
		EXPECT_NE(svg.find("<svg"), std::string::npos) << icon;
	}
}

} // namespace
