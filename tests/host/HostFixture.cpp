// The host tests' private folders.
#include "HostFixture.h"

#include "AppTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

// Builds a fresh folder for each test, with module links and word files in one part and user
// settings in another. SetUp makes it before the test body, the install methods fill it, Run
// starts quillet against its settings, and TearDown deletes it. The install, run and path methods
// build on the three paths set here, so they need SetUp first.
void
HostFixture::SetUp()
{
	std::string pattern = testing::TempDir() + "quillet-host-XXXXXX";
	// mkdtemp writes the unique name over the six X characters in place, so pattern holds the real
	// path afterwards.
	ASSERT_NE(mkdtemp(pattern.data()), nullptr);
	fRoot = pattern;
	fLanguages = fRoot + "/Languages";
	fSettings = fRoot + "/settings";
	std::filesystem::create_directories(fLanguages + "/Wordfiles");
	std::filesystem::create_directories(fSettings);
}

void
HostFixture::TearDown()
{
	std::error_code ignored;
	// The error_code form does not throw, and links are removed without touching the images they
	// point to.
	std::filesystem::remove_all(fRoot, ignored);
}

void
HostFixture::InstallImage(const char* imagePath, const std::string& name,
                          const std::string& wordFile)
{
	// A link lets several names share one image file; installing the same name twice makes
	// create_symlink throw.
	std::filesystem::create_symlink(imagePath, fLanguages + "/Lexitint-Lang-" + name);
	WriteFile(fLanguages + "/Wordfiles/WordFile" + name, wordFile);
}

void
HostFixture::InstallLexitint(const std::string& name, const std::string& wordFile)
{
#ifdef LEXITINT_IMAGE
	InstallImage(LEXITINT_IMAGE, name, wordFile);
#else
	(void)name;
	(void)wordFile;
#endif
}

void
HostFixture::InstallScripted(const std::string& name, const std::string& script)
{
	InstallImage(SCRIPTED_MODULE, name, script);
}

bool
HostFixture::HaveLexitint()
{
#ifdef LEXITINT_IMAGE
	return true;
#else
	return false;
#endif
}

ProgramResult
HostFixture::Run(const std::vector<std::string>& arguments)
{
	return RunQuillet(arguments, {"XDG_CONFIG_HOME=" + fSettings});
}

std::string
HostFixture::WriteDocument(const std::string& name, const std::string& content)
{
	std::string path = fRoot + "/" + name;
	WriteFile(path, content);
	return path;
}

void
HostFixture::WriteFile(const std::string& path, const std::string& content)
{
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file << content;
	ASSERT_TRUE(file.good()) << path;
}

std::string
HostFixture::ReadFile(const std::string& path)
{
	return ReadFileText(path);
}

std::string
HostFixture::ColorSetPath(const std::string& name) const
{
	return fSettings + "/Quillet/WordFile" + name + "_prefs";
}
