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

void
ColorerSetup::PutShippedInPlace(const LanguageModule& module, std::string& warning)
{
	warning.clear();
	std::string folder;
	if (SettingsFolder::Find(folder) != B_OK)
		return;
	ShippedColors shipped;
	status_t status = shipped.Read(ShippedColorsPath(module));
	if (status == B_ENTRY_NOT_FOUND)
		return;
	if (status == B_BAD_DATA) {
		warning = shipped.ErrorText();
		return;
	}
	bool written = false;
	if (status == B_OK)
		status = shipped.PutInPlace(folder, module.Name(), written);
	if (status != B_OK) {
		warning = "cannot put the colours of " + module.Name() +
		          " in place: " + strerror_status(status);
	}
}

std::unique_ptr<SyntaxColorer>
ColorerSetup::Make(LanguageModule& module, colors_choice colors, RangeRule& rule,
                   rgb_color& plainColor, std::string& warning)
{
	warning.clear();
	if (colors == COLORS_SHIPPED_WHEN_NONE)
		PutShippedInPlace(module, warning);
	// Read before the colorer is made, which may write the colour set back.
	ReadRule(module, rule, plainColor);
	return module.InstantiateColorer();
}

std::unique_ptr<SyntaxColorer>
ColorerSetup::MakeColorer(LanguageModule& module, colors_choice colors, std::string& warning)
{
	warning.clear();
	if (colors == COLORS_SHIPPED_WHEN_NONE)
		PutShippedInPlace(module, warning);
	return module.InstantiateColorer();
}

void
ColorerSetup::ReadRule(const LanguageModule& module, RangeRule& rule, rgb_color& plainColor)
{
	WordFileFacts facts;
	// Without a readable word file the module's ranges are read with the two delimiters
	// every word file has.
	facts.Read(module.WordFilePath());
	rule = RangeRule(facts);

	// Bytes that no range reaches (the delimiters) show in the text colour, as the colorer
	// reads it.
	plainColor = rgb_color{0, 0, 0, 0};
	std::string folder;
	if (SettingsFolder::Find(folder) == B_OK) {
		ColorSetFile file(folder, module.Name());
		if (file.Read() == B_OK)
			file.FindColor(ColorSetFile::KeyIndex("Text"), plainColor);
	}
}
