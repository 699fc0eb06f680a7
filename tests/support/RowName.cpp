// Test names made from the rows' own descriptions.
#include "RowName.h"

#include <cctype>

// Builds the name in one pass, where a dropped character only marks the next kept one for
// capitalising: "group 8 of 9" gives "Group8Of9".
std::string
RowName(std::string_view description)
{
	std::string name;
	bool wordStart = true;
	for (char character : description) {
		unsigned char byte = static_cast<unsigned char>(character);
		if (!std::isalnum(byte)) {
			wordStart = true;
			continue;
		}
		name += wordStart ? char(std::toupper(byte)) : character;
		wordStart = false;
	}
	return name.empty() ? "Unnamed" : name;
}
