// One language add-on, loaded and set up: its entry points and the name it gives itself.
#ifndef _LANGUAGE_MODULE_H
#define _LANGUAGE_MODULE_H

#include "AddOnImage.h"

#include <addon/LanguageAddOn.h>

#include <memory>
#include <string>

// Used by the main thread only. Load() finds every entry point and then calls InitModule
// with the image's full path, once, so that no other entry point ever runs before it.
// Colorers made by the module must be deleted before the module.
class LanguageModule
{
public:
	LanguageModule();

	status_t Load(const char* path);
	const std::string& ErrorText() const { return fImage.ErrorText(); }

	const std::string& Path() const { return fImage.Path(); }
	// GetModuleName(), asked once after InitModule.
	const std::string& Name() const { return fName; }
	bool HandlesType(const char* fileName) const;
	std::unique_ptr<SyntaxColorer> InstantiateColorer() const;
	// The module's BeginConfiguration; a module without settings lacks it, which is an error
	// only for whoever asks.
	status_t FindBeginConfiguration(begin_configuration_func& function);

	// Where the module's word file lies: "Wordfiles/WordFile<Name>" beside the image.
	std::string WordFilePath() const;
	// The list behind "File Extensions = " on the word file's first line, as written there;
	// B_ENTRY_NOT_FOUND when the line has none.
	status_t ReadExtensions(std::string& extensions) const;

private:
	AddOnImage fImage;
	init_module_func fInitModule;
	get_module_name_func fGetModuleName;
	handles_type_func fHandlesType;
	instantiate_language_func fInstantiateLanguage;
	std::string fName;
};

#endif // _LANGUAGE_MODULE_H
