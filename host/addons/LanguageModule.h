// One language add-on, loaded and set up: its entry points and the name it gives itself.
#ifndef _LANGUAGE_MODULE_H
#define _LANGUAGE_MODULE_H

#include "AddOnImage.h"

#include <addon/LanguageAddOn.h>

#include <memory>
#include <string>

// Where a module's word file comes from.
enum word_file_origin {
	// Beside the image, in the languages folder.
	WORD_FILE_SHIPPED,
	// The user's own, for a language the folder lacks.
	WORD_FILE_USERS,
	// The user's own, in place of the folder's word file of the same name.
	WORD_FILE_USERS_REPLACING,
};

// Used by the main thread only. Load() finds every entry point and then calls InitModule
// with the image's full path, once, so that no other entry point ever runs before it.
// Colorers made by the module must be deleted before the module.
class LanguageModule
{
public:
	LanguageModule();

	status_t Load(const char* path);
	const std::string& ErrorText() const { return fImage.ErrorText(); }

	// The image's path as the user knows it (the shipped one for a merged folder).
	const std::string& Path() const { return fShownPath.empty() ? fImage.Path() : fShownPath; }
	// For a module loaded from a merged folder: the image and the word file behind its links.
	void SetOrigin(const std::string& shownPath, const std::string& wordFilePath,
	               word_file_origin origin);
	word_file_origin WordFileOrigin() const { return fWordFileOrigin; }
	// GetModuleName(), asked once after InitModule.
	const std::string& Name() const { return fName; }
	bool HandlesType(const char* fileName) const;
	std::unique_ptr<SyntaxColorer> InstantiateColorer() const;
	// The module's BeginConfiguration; a module without settings lacks it, which is an error
	// only for whoever asks.
	status_t FindBeginConfiguration(begin_configuration_func& function);

	// Where the module's word file lies: "Wordfiles/WordFile<Name>" beside the image, or the
	// file behind that link in a merged folder.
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
	std::string fShownPath;
	std::string fWordFilePath;
	word_file_origin fWordFileOrigin;
};

#endif // _LANGUAGE_MODULE_H
