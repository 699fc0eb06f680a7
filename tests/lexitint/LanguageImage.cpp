// Loads a private copy of the Lexitint image from a folder laid out as the host installs it.
#include "LanguageImage.h"

#include "ModuleState.h"

#include <app/Message.h>
#include <storage/File.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

// Gives each test a host folder of its own holding a copy of the built image, opens that copy and
// looks up its entry points. The constructor lays out the folders and points XDG_CONFIG_HOME into
// them, and the writers fill in the word file and the colours. Load or LoadAndInit must succeed
// before an entry point or NewColorer is called. InProcessModule makes the same redirection for
// the module state inside the test program itself.
const char*
lexitint_image_path()
{
	return LEXITINT_IMAGE_PATH;
}

std::string
read_file(const std::string& path)
{
	// A file that can't be opened gives an empty string, so a missing file and an empty one look
	// the same to the caller.
	std::ifstream stream(path, std::ios::binary);
	std::stringstream content;
	content << stream.rdbuf();
	return content.str();
}

void
write_file(const std::string& path, const std::string& bytes)
{
	std::ofstream stream(path, std::ios::binary | std::ios::trunc);
	stream << bytes;
}

LanguageImage::LanguageImage(const std::string& name) : fName(name)
{
	char pattern[] = "/tmp/lexitint-test-XXXXXX";
	const char* root = mkdtemp(pattern);
	EXPECT_NE(root, nullptr);
	fRoot = root != nullptr ? root : "/nonexistent";
	fs::create_directories(Folder() + "Wordfiles");
	fs::create_directories(fRoot + "/config");
	fs::copy_file(lexitint_image_path(), ImagePath());
	// The variable belongs to the whole process: with two images alive, the one built last decides
	// where settings are looked for.
	setenv("XDG_CONFIG_HOME", (fRoot + "/config").c_str(), 1);
}

LanguageImage::~LanguageImage()
{
	if (fHandle != nullptr)
		dlclose(fHandle);
	// The overload that takes an error code reports a failed removal through it, so the destructor
	// doesn't throw.
	std::error_code ignored;
	fs::remove_all(fRoot, ignored);
}

void
LanguageImage::WriteWordFile(const std::string& bytes)
{
	write_file(WordFilePath(), bytes);
}

void
LanguageImage::RemoveWordFile()
{
	fs::remove(WordFilePath());
}

void
LanguageImage::MakeSettingsFolder()
{
	fs::create_directories(SettingsFolder());
}

void
LanguageImage::WriteColorSet(const std::map<std::string, rgb_color>& colors)
{
	// B_CREATE_FILE makes the file but not the folders above it.
	MakeSettingsFolder();
	BMessage colorSet('PSTE');
	for (const auto& [key, color] : colors)
		colorSet.AddData(key.c_str(), B_RGB_COLOR_TYPE, &color, sizeof(color));
	BMessage preferences('pref');
	preferences.AddMessage("Colors", &colorSet);
	BFile file(PreferencesPath().c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
	// A failed ASSERT leaves only this function; the calling test goes on.
	ASSERT_EQ(file.InitCheck(), B_OK);
	ASSERT_EQ(preferences.Flatten(&file), B_OK);
}

bool
LanguageImage::Load()
{
	// RTLD_NOW makes unresolved functions fail here rather than at a first call, and RTLD_LOCAL
	// keeps one copy's symbols from binding to another's.
	fHandle = dlopen(ImagePath().c_str(), RTLD_NOW | RTLD_LOCAL);
	if (fHandle == nullptr) {
		ADD_FAILURE() << "dlopen " << ImagePath() << ": " << dlerror();
		return false;
	}
	fInitModule = reinterpret_cast<init_module_func>(dlsym(fHandle, INIT_MODULE_SYMBOL));
	fGetModuleName = reinterpret_cast<get_module_name_func>(dlsym(fHandle, GET_MODULE_NAME_SYMBOL));
	fHandlesType = reinterpret_cast<handles_type_func>(dlsym(fHandle, HANDLES_TYPE_SYMBOL));
	fInstantiate = reinterpret_cast<instantiate_language_func>(
	        dlsym(fHandle, INSTANTIATE_LANGUAGE_SYMBOL));
	fBeginConfiguration =
	        reinterpret_cast<begin_configuration_func>(dlsym(fHandle, BEGIN_CONFIGURATION_SYMBOL));
	if (fInitModule == nullptr || fGetModuleName == nullptr || fHandlesType == nullptr ||
	    fInstantiate == nullptr || fBeginConfiguration == nullptr) {
		ADD_FAILURE() << "an entry point is missing from " << ImagePath();
		return false;
	}
	return true;
}

bool
LanguageImage::LoadAndInit()
{
	if (!Load())
		return false;
	fInitModule(BString(ImagePath().c_str()));
	return true;
}

std::vector<ColorRange>
walk(SyntaxColorer* colorer)
{
	std::vector<ColorRange> ranges;
	colorer->InitColorGet();
	ColorRange range{};
	while (colorer->GetColorRange(range.start, range.end, range.color))
		ranges.push_back(range);
	return ranges;
}

InProcessModule::InProcessModule(const LanguageImage& image)
    : fSavedFolder(addonPath), fSavedName(WordFileName)
{
	// The initializer list has already saved the old values, so nested objects must go in reverse
	// order to restore them properly.
	addonPath = image.Folder().c_str();
	WordFileName = image.WordFileName().c_str();
}

InProcessModule::~InProcessModule()
{
	addonPath = fSavedFolder;
	WordFileName = fSavedName;
}
