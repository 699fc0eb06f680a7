// The user's own word files joining a languages folder, on real Lexitint images and files.
#include "HostFixture.h"

#include <LanguageFolder.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

// Checks how LanguageFolder joins a folder of shipped languages with the user's own word files,
// judged by the modules, warnings and merged folders that come out. The fixture installs C and
// HTML as shipped languages and points XDG_RUNTIME_DIR into the test's own root, where
// MergedFolders counts what a LanguageFolder has made. The tests write word files into fUser, call
// SetTo and look at the result: one for joins that work, two for set-ups in which the user's files
// cannot be used. The environment belongs to the whole process, so a changed variable has to be
// put back before the next test.
class UserLanguagesTest : public HostFixture
{
protected:
	void SetUp() override
	{
		HostFixture::SetUp();
		if (!HaveLexitint())
			GTEST_SKIP() << "the Lexitint image is not part of this build";
		InstallLexitint("C", "File Extensions = c\n");
		InstallLexitint("HTML", "File Extensions = html\n");
		fUser = fRoot + "/user";
		std::filesystem::create_directories(fUser);
		// The merged folders are made in a private temporary folder of the test's own.
		fRuntime = fRoot + "/runtime";
		std::filesystem::create_directories(fRuntime);
		const char* previous = getenv("XDG_RUNTIME_DIR");
		// Unset and set to an empty text are different states, and TearDown restores either one.
		fHadRuntime = previous != nullptr;
		// The value is copied before the setenv below, which may invalidate the pointer that
		// getenv returned.
		if (fHadRuntime)
			fPreviousRuntime = previous;
		setenv("XDG_RUNTIME_DIR", fRuntime.c_str(), 1);
	}

	void TearDown() override
	{
		if (fHadRuntime)
			setenv("XDG_RUNTIME_DIR", fPreviousRuntime.c_str(), 1);
		else
			unsetenv("XDG_RUNTIME_DIR");
		HostFixture::TearDown();
	}

	size_t MergedFolders() const
	{
		std::string folder = fRuntime + "/quillet";
		// directory_iterator throws on a folder that does not exist, and before the first merge
		// there may be none.
		if (!std::filesystem::exists(folder))
			return 0;
		size_t count = 0;
		// A search from position 0 backwards can match only at the start, so "languages-a" adds 1
		// and "my-languages-a" adds 0.
		for (const auto& entry : std::filesystem::directory_iterator(folder))
			count += entry.path().filename().string().rfind("languages-", 0) == 0;
		return count;
	}

	std::string fUser;
	std::string fRuntime;
	std::string fPreviousRuntime;
	bool fHadRuntime = false;
};

TEST_F(UserLanguagesTest, TheUsersWordFilesAddAndReplaceLanguages)
{
	// The module of a new language is expected to name the Lexitint image itself. Paths are
	// compared as strings, so links are resolved here first.
	const std::string lexitint = std::filesystem::canonical(LEXITINT_IMAGE).string();
	struct Expected
	{
		std::string image;
		std::string wordFile;
		word_file_origin origin;
		// A file name the module must take and one it must leave. For the replaced C they swap:
		// a.xc is taken and a.c left, so the user's file stands in for the shipped one and does
		// not add to it.
		const char* accepts;
		const char* refuses;
	};
	struct Case
	{
		const char* name;
		std::map<std::string, std::string> userFiles;
		std::map<std::string, Expected> modules;
		bool merged;
	};
	const Expected shippedC = {fLanguages + "/Lexitint-Lang-C", fLanguages + "/Wordfiles/WordFileC",
	                           WORD_FILE_SHIPPED, "a.c", "a.xc"};
	const Expected shippedHtml = {fLanguages + "/Lexitint-Lang-HTML",
	                              fLanguages + "/Wordfiles/WordFileHTML", WORD_FILE_SHIPPED,
	                              "a.html", "a.c"};
	// In the last row neither name counts as a word file: README lacks the prefix, and WordFile
	// has no language name after it. No merged folder is expected then.
	const Case cases[] = {
	        {"no word files of the user's", {}, {{"C", shippedC}, {"HTML", shippedHtml}}, false},
	        {"a new language",
	         {{"WordFileFoo", "File Extensions = foo\n"}},
	         {{"C", shippedC},
	          {"Foo", {lexitint, fUser + "/WordFileFoo", WORD_FILE_USERS, "a.foo", "a.c"}},
	          {"HTML", shippedHtml}},
	         true},
	        {"a shipped language replaced",
	         {{"WordFileC", "File Extensions = xc\n"}},
	         {{"C",
	           {fLanguages + "/Lexitint-Lang-C", fUser + "/WordFileC", WORD_FILE_USERS_REPLACING,
	            "a.xc", "a.c"}},
	          {"HTML", shippedHtml}},
	         true},
	        {"files that are not word files",
	         {{"README", "File Extensions = c\n"}, {"WordFile", "File Extensions = q\n"}},
	         {{"C", shippedC}, {"HTML", shippedHtml}},
	         false},
	};
	for (const Case& row : cases) {
		// Starts each row with an empty folder, or the word files of the row before would join in.
		std::filesystem::remove_all(fUser);
		std::filesystem::create_directories(fUser);
		for (const auto& [name, content] : row.userFiles)
			WriteFile(fUser + "/" + name, content);
		{
			// The inner block ends the folder's life before the row's last check, which expects
			// the merged folder to be gone with it.
			LanguageFolder folder;
			ASSERT_EQ(folder.SetTo(fLanguages.c_str(), fUser), B_OK) << row.name;
			// The message is built only when the expectation fails, so Warnings()[0] is read only
			// when there is a warning.
			EXPECT_TRUE(folder.Warnings().empty()) << row.name << ": " << folder.Warnings()[0];
			std::map<std::string, LanguageModule*> found;
			for (size_t index = 0; index < folder.CountImages(); index++) {
				LanguageModule* module = folder.ModuleAt(index);
				ASSERT_NE(module, nullptr) << row.name << ": " << folder.ErrorTextAt(index);
				found[module->Name()] = module;
			}
			// Equal sizes and the lookups below together rule out a module that the row does not
			// name.
			EXPECT_EQ(found.size(), row.modules.size()) << row.name;
			for (const auto& [name, expected] : row.modules) {
				// Checked before found[name], which would insert a null module for a missing name.
				ASSERT_EQ(found.count(name), 1u) << row.name << ": no module " << name;
				LanguageModule* module = found[name];
				EXPECT_EQ(module->Path(), expected.image) << row.name << ", " << name;
				EXPECT_EQ(module->WordFilePath(), expected.wordFile) << row.name << ", " << name;
				EXPECT_EQ(module->WordFileOrigin(), expected.origin) << row.name << ", " << name;
				EXPECT_TRUE(module->HandlesType(expected.accepts))
				        << row.name << ", " << name << " takes " << expected.accepts;
				EXPECT_FALSE(module->HandlesType(expected.refuses))
				        << row.name << ", " << name << " leaves " << expected.refuses;
			}
			EXPECT_EQ(MergedFolders(), row.merged ? 1u : 0u)
			        << row.name << ": a merged folder while the modules are in use";
		}
		EXPECT_EQ(MergedFolders(), 0u) << row.name << ": the merged folder outlived its modules";
	}
}

TEST_F(UserLanguagesTest, WithoutALexitintImageANewLanguageIsLeftOutAndSaidSo)
{
	std::filesystem::remove(fLanguages + "/Lexitint-Lang-C");
	std::filesystem::remove(fLanguages + "/Lexitint-Lang-HTML");
	// Another module's image, under a name of its own.
	InstallScripted("Other", "");
	// The new name no longer starts with Lexitint-Lang-, so no image is left that could serve the
	// user's Foo.
	std::filesystem::rename(fLanguages + "/Lexitint-Lang-Other",
	                        fLanguages + "/Scripted-Lang-Other");
	WriteFile(fUser + "/WordFileFoo", "File Extensions = foo\n");
	LanguageFolder folder;
	ASSERT_EQ(folder.SetTo(fLanguages.c_str(), fUser), B_OK);
	ASSERT_EQ(folder.Warnings().size(), 1u);
	EXPECT_NE(folder.Warnings()[0].find(fUser + "/WordFileFoo"), std::string::npos)
	        << folder.Warnings()[0];
	// Only Other is counted: the language left out gives a warning and no entry without a module.
	ASSERT_EQ(folder.CountImages(), 1u);
	ASSERT_NE(folder.ModuleAt(0), nullptr) << folder.ErrorTextAt(0);
	EXPECT_EQ(folder.ModuleAt(0)->Name(), "Other");
}

TEST_F(UserLanguagesTest, WithoutAPrivateFolderTheUsersWordFilesAreLeftOutAndSaidSo)
{
	// A runtime folder that is a file cannot hold the private folder: the fallback is made in
	// the temporary directory, so that too is made impossible.
	std::filesystem::remove_all(fRuntime);
	WriteFile(fRuntime, "");
	std::string temporary = fRoot + "/no-such-folder";
	const char* previous = getenv("TMPDIR");
	std::string previousTemporary = previous != nullptr ? previous : "";
	setenv("TMPDIR", temporary.c_str(), 1);
	WriteFile(fUser + "/WordFileFoo", "File Extensions = foo\n");
	LanguageFolder folder;
	// The status is checked only after TMPDIR is put back, since a failing ASSERT leaves the test
	// at once and later tests would inherit the changed variable.
	status_t status = folder.SetTo(fLanguages.c_str(), fUser);
	if (previous != nullptr)
		setenv("TMPDIR", previousTemporary.c_str(), 1);
	else
		unsetenv("TMPDIR");
	ASSERT_EQ(status, B_OK);
	ASSERT_EQ(folder.Warnings().size(), 1u);
	EXPECT_NE(folder.Warnings()[0].find(fUser), std::string::npos) << folder.Warnings()[0];
	EXPECT_EQ(folder.CountImages(), 2u) << "the shipped modules stay";
}

} // namespace
