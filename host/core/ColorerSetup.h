// Makes a module's colorer the way a user meets it: with its shipped colours in place, and
// with what the host needs to apply its ranges.
#ifndef _COLORER_SETUP_H
#define _COLORER_SETUP_H

#include "LanguageModule.h"
#include "RangeRule.h"

#include <memory>
#include <string>

class ColorerSetup
{
public:
	enum colors_choice {
		// The first use of a language by a user without a colour set of their own brings
		// its shipped one.
		COLORS_SHIPPED_WHEN_NONE,
		// The colorer starts with exactly what the user's file holds.
		COLORS_AS_STORED,
	};

	// Where the shipped colour set of module lies: "Wordfiles/ColorSet<NAME>" beside it.
	static std::string ShippedColorsPath(const LanguageModule& module);

	// Puts the module's shipped colour set in place when the user has none for it. What went
	// wrong is said in warning (empty when all went well or the language ships no set).
	static void PutShippedInPlace(const LanguageModule& module, std::string& warning);

	// Makes the colorer; null when the module made none. A shipped set that could not be
	// put in place is said in warning and does not stop the colorer.
	static std::unique_ptr<SyntaxColorer> Make(LanguageModule& module, colors_choice colors,
	                                           RangeRule& rule, rgb_color& plainColor,
	                                           std::string& warning);
	// The same without what the host needs to apply the ranges, for a caller that takes them
	// as they come: neither the word file nor the colour set is read by the host.
	static std::unique_ptr<SyntaxColorer> MakeColorer(LanguageModule& module, colors_choice colors,
	                                                  std::string& warning);
	// How the host applies the module's ranges, from its word file, and the colour of the
	// bytes they leave, from the user's colour set.
	static void ReadRule(const LanguageModule& module, RangeRule& rule, rgb_color& plainColor);
};

#endif // _COLORER_SETUP_H
