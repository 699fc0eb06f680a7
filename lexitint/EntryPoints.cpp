// The entry points the host looks up by name, and the image's platform metadata.
#include "ConfigView.h"
#include "Lexitint.h"
#include "ModuleState.h"
#include "WordFile.h"

#include <addon/LanguageAddOn.h>
#include <storage/ImageMetadata.h>
#include <storage/Path.h>

DECLARE_IMAGE_METADATA("application/x-vnd.Quillet-Addon", 0, 0, 0, "Quillet Addon",
                       "Quillet Addon");

// The image is built with hidden visibility: only these five names leave it, so that
// several loaded images never resolve one another's symbols.
#define LEXITINT_EXPORT extern "C" __attribute__((visibility("default")))

LEXITINT_EXPORT void
InitModule(BString path)
{
	// "Lexitint-Lang-" is 14 characters: the rest of the image's name names the language.
	// A shorter name contributes nothing. A second call appends again, as it always has.
	BPath imagePath(path.String(), nullptr, false);
	BString leaf(imagePath.Leaf());
	BString suffix;
	if (leaf.Length() > 14)
		leaf.CopyInto(suffix, 14, leaf.Length() - 14);
	WordFileName += suffix;

	BPath folder;
	imagePath.GetParent(&folder);
	addonPath = folder.Path();
	addonPath += "/";
}

LEXITINT_EXPORT BString
GetModuleName()
{
	BString name;
	WordFileName.CopyInto(name, 8, WordFileName.Length() - 8);
	return name;
}

LEXITINT_EXPORT bool
handles_type(BString, BString fileName)
{
	return WordFile::Handles(word_file_path().String(), fileName);
}

LEXITINT_EXPORT SyntaxColorer*
instantiate_language()
{
	return new Lexitint();
}

LEXITINT_EXPORT void
BeginConfiguration(BView* view)
{
	// The host's view owns the panel from here on; deleting it saves the colours.
	view->AddChild(new ConfigView(view->Bounds(), WordFileName));
}

// The entry points keep the host's function types; a mismatch fails to compile here.
[[maybe_unused]] static constexpr init_module_func CHECK_INIT_MODULE = &InitModule;
[[maybe_unused]] static constexpr get_module_name_func CHECK_GET_MODULE_NAME = &GetModuleName;
[[maybe_unused]] static constexpr handles_type_func CHECK_HANDLES_TYPE = &handles_type;
[[maybe_unused]] static constexpr instantiate_language_func CHECK_INSTANTIATE_LANGUAGE =
        &instantiate_language;
[[maybe_unused]] static constexpr begin_configuration_func CHECK_BEGIN_CONFIGURATION =
        &BeginConfiguration;
