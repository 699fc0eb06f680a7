// The module's state and what the image shows of itself: its name, folder, symbols and
// platform metadata.
#include "LanguageImage.h"

#include <storage/AppFileInfo.h>
#include <storage/File.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <memory>

namespace {

// Loads copies of the image under chosen file names and checks what InitModule derives from the
// path: the module's name, its folder and its word file. A fresh LanguageImage in each test keeps
// the names from piling up across tests, since InitModule appends to what is there. The last tests
// look at the image from outside, through its symbol table and its file metadata.
TEST(ModuleTest, TheNameIsEmptyBeforeInitModule)
{
	LanguageImage image("C");
	ASSERT_TRUE(image.Load());
	EXPECT_STREQ(image.fGetModuleName().String(), "");
}

TEST(ModuleTest, TheNameIsWhatFollowsTheFirstFourteenCharacters)
{
	// The prefix "Lexitint-Lang-" is 14 characters long, so "Lexitint-Lang-C++" leaves "C++".
	LanguageImage image("C++");
	ASSERT_TRUE(image.LoadAndInit());
	EXPECT_STREQ(image.fGetModuleName().String(), "C++");
}

TEST(ModuleTest, ASecondInitModuleAppendsAgain)
{
	LanguageImage image("C");
	ASSERT_TRUE(image.LoadAndInit());
	image.fInitModule(BString(image.ImagePath().c_str()));
	EXPECT_STREQ(image.fGetModuleName().String(), "CC");
}

TEST(ModuleTest, TheWordFileLiesInTheImagesFolder)
{
	// The missing file's message shows the full path the module derived.
	LanguageImage image("HTML");
	ASSERT_TRUE(image.LoadAndInit());
	testing::internal::CaptureStdout();
	EXPECT_FALSE(image.fHandlesType(BString(), BString("a.html")));
	EXPECT_EQ(testing::internal::GetCapturedStdout(),
	          "ERROR: " + image.Folder() + "Wordfiles/WordFileHTML does not exist\n");
	// The file is written after InitModule and after a failed lookup, so this also shows that the
	// failure isn't remembered.
	image.WriteWordFile("File Extensions = html\n");
	EXPECT_TRUE(image.fHandlesType(BString(), BString("a.html")));
}

TEST(ModuleTest, ShortImageNamesAddNothing)
{
	// Exactly 14 characters names the module "" and its word file "WordFile"; a shorter
	// name does the same.
	for (const char* leaf : {"Lexitint-Lang-", "Lexitint"}) {
		SCOPED_TRACE(leaf);
		LanguageImage image("");
		// For the first leaf the old and new paths are equal and the rename changes nothing; for
		// the second the copy really moves. Load can't be used after that, because ImagePath
		// always contains the full prefix, so the test opens the image by hand.
		std::filesystem::rename(image.ImagePath(), image.Folder() + leaf);
		void* handle = dlopen((image.Folder() + leaf).c_str(), RTLD_NOW | RTLD_LOCAL);
		ASSERT_NE(handle, nullptr) << dlerror();
		auto initModule = reinterpret_cast<init_module_func>(dlsym(handle, INIT_MODULE_SYMBOL));
		auto getModuleName =
		        reinterpret_cast<get_module_name_func>(dlsym(handle, GET_MODULE_NAME_SYMBOL));
		auto handlesType = reinterpret_cast<handles_type_func>(dlsym(handle, HANDLES_TYPE_SYMBOL));
		initModule(BString((image.Folder() + leaf).c_str()));
		EXPECT_STREQ(getModuleName().String(), "");
		write_file(image.Folder() + "Wordfiles/WordFile", "File Extensions = q\n");
		EXPECT_TRUE(handlesType(BString(), BString("a.q")));
		dlclose(handle);
	}
}

TEST(ModuleTest, OnlyTheEntryPointsAreExported)
{
	LanguageImage image("C");
	ASSERT_TRUE(image.LoadAndInit());
	// RTLD_NOLOAD yields a handle only if the copy is already loaded, and takes one more reference
	// on it, which the dlclose below gives back.
	void* handle = dlopen(image.ImagePath().c_str(), RTLD_NOW | RTLD_NOLOAD);
	ASSERT_NE(handle, nullptr);
	// The list has both plain and mangled spellings, because dlsym finds a C++ function only under
	// its mangled name.
	for (const char* hidden :
	     {"WordFileName", "addonPath", "APP_SIGNATURE", "ReadLine", "_ZN8LexitintC1Ev",
	      "_Z8ReadLineP5BFile", "quillet_image_metadata"}) {
		EXPECT_EQ(dlsym(handle, hidden), nullptr) << hidden;
	}
	dlclose(handle);
}

TEST(ModuleTest, TwoImagesKeepTheirOwnState)
{
	LanguageImage first("C");
	LanguageImage second("HTML");
	ASSERT_TRUE(first.LoadAndInit());
	ASSERT_TRUE(second.LoadAndInit());
	// Both names are read after both calls: with shared state the second call would have appended,
	// giving "CHTML" twice.
	EXPECT_STREQ(first.fGetModuleName().String(), "C");
	EXPECT_STREQ(second.fGetModuleName().String(), "HTML");
}

TEST(ModuleTest, TheImageCarriesItsPlatformMetadata)
{
	// This reads the built file itself, and nothing is loaded.
	BFile file(lexitint_image_path(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	BAppFileInfo info(&file);
	ASSERT_EQ(info.InitCheck(), B_OK);
	char signature[IMAGE_SIGNATURE_LENGTH];
	ASSERT_EQ(info.GetSignature(signature), B_OK);
	EXPECT_STREQ(signature, "application/x-vnd.Quillet-Addon");
	version_info version;
	ASSERT_EQ(info.GetVersionInfo(&version, B_APP_VERSION_KIND), B_OK);
	EXPECT_EQ(version.major, 0u);
	EXPECT_EQ(version.middle, 0u);
	EXPECT_EQ(version.minor, 0u);
	EXPECT_STREQ(version.short_info, "Quillet Addon");
	EXPECT_STREQ(version.long_info, "Quillet Addon");
}

} // namespace
