// Shipped colours, the word file's facts and the colorer of a module.
#include "ColorerSetup.h"

#include "SettingsFolder.h"
#include "ShippedColors.h"

std::string
ColorerSetup::ShippedColorsPath(const LanguageModule& module)
{
	const std::string& path = module.Path();
	return path.substr(0, path.rfind('/') + 1) + "Wordfiles/ColorSet" + module.Name();
}

std::unique_ptr<SyntaxColorer>
ColorerSetup::Make(LanguageModule& module, colors_choice colors, RangeRule& rule,
                   rgb_color& plainColor, std::string& warning)
{
	warning.clear();
	std::string folder;
	bool haveFolder = SettingsFolder::Find(folder) == B_OK;
	if (colors == COLORS_SHIPPED_WHEN_NONE && haveFolder) {
		ShippedColors shipped;
		status_t status = shipped.Read(ShippedColorsPath(module));
		bool written = false;
		if (status == B_OK)
			status = shipped.PutInPlace(folder, module.Name(), written);
		else if (status == B_BAD_DATA)
			warning = shipped.ErrorText();
		if (status != B_OK && status != B_ENTRY_NOT_FOUND && warning.empty()) {
			warning = "cannot put the colours of " + module.Name() +
			          " in place: " + strerror_status(status);
		}
	}

	WordFileFacts facts;
	// Without a readable word file the module's ranges are read with the two delimiters
	// every word file has.
	facts.Read(module.WordFilePath());
	rule = RangeRule(facts);

	// Bytes that no range reaches (the delimiters) show in the text colour, as the colorer
	// reads it.
	plainColor = rgb_color{0, 0, 0, 0};
	if (haveFolder) {
		ColorSetFile file(folder, module.Name());
		if (file.Read() == B_OK)
			file.FindColor(ColorSetFile::KeyIndex("Text"), plainColor);
	}
	return module.InstantiateColorer();
}
