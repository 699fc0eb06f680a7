// Loads a private copy of the Lexitint image from a folder laid out as the host installs it.
#ifndef _LANGUAGE_IMAGE_H
#define _LANGUAGE_IMAGE_H

#include <addon/LanguageAddOn.h>
#include <interface/GraphicsDefs.h>
#include <support/String.h>

#include <map>
#include <string>
#include <vector>

struct ColorRange
{
	int start;
	int end;
	rgb_color color;
};

// A temporary folder holding Languages/Lexitint-Lang-<name> (a copy of the built image, so
// that every test gets fresh module state), Languages/Wordfiles/ and a settings folder that
// $XDG_CONFIG_HOME points at. Removed, and the image unloaded, on destruction.
class LanguageImage
{
public:
	explicit LanguageImage(const std::string& name = "Test");
	~LanguageImage();

	// Writes the word file the module will read, or removes it.
	void WriteWordFile(const std::string& bytes);
	void RemoveWordFile();
	// Creates the host's settings folder "Quillet" (the add-on never does).
	void MakeSettingsFolder();
	// Writes a colour set under "Colors", as a 'PSTE' message of RGBC fields.
	void WriteColorSet(const std::map<std::string, rgb_color>& colors);

	// Loads the image and resolves the entry points; false (and a test failure) on error.
	bool Load();
	// Loads and calls InitModule with the image's full path.
	bool LoadAndInit();

	SyntaxColorer* NewColorer() const { return fInstantiate(); }

	std::string Folder() const { return fRoot + "/Languages/"; }
	std::string ImagePath() const { return Folder() + "Lexitint-Lang-" + fName; }
	std::string WordFilePath() const { return Folder() + "Wordfiles/WordFile" + fName; }
	std::string SettingsFolder() const { return fRoot + "/config/Quillet"; }
	std::string PreferencesPath() const
	{
		return SettingsFolder() + "/WordFile" + fName + "_prefs";
	}
	std::string Root() const { return fRoot; }
	// The module's word file's leaf name, as InitModule makes it from the image's name.
	std::string WordFileName() const { return "WordFile" + fName; }

	init_module_func fInitModule = nullptr;
	get_module_name_func fGetModuleName = nullptr;
	handles_type_func fHandlesType = nullptr;
	instantiate_language_func fInstantiate = nullptr;
	begin_configuration_func fBeginConfiguration = nullptr;

private:
	std::string fName;
	std::string fRoot;
	void* fHandle = nullptr;
};

// Points this process's own module state at the image's folder, as InitModule would, so that
// colorers made in-process from the image's class read its word file and colours. What was
// there before comes back when it goes.
class InProcessModule
{
public:
	explicit InProcessModule(const LanguageImage& image);
	~InProcessModule();
	InProcessModule(const InProcessModule&) = delete;
	InProcessModule& operator=(const InProcessModule&) = delete;

private:
	BString fSavedFolder;
	BString fSavedName;
};

// Walks a colorer the way the host does: InitColorGet, then GetColorRange until false.
std::vector<ColorRange> walk(SyntaxColorer* colorer);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

// The path of the built image.
const char* lexitint_image_path();

#endif // _LANGUAGE_IMAGE_H
