// What the real tidy makes of a text, for the tests to compare a clean-up with.
#ifndef _TIDY_REFERENCE_H
#define _TIDY_REFERENCE_H

#include <string>

class ScratchFolder;

// The tidy program the build found.
extern const std::string TIDY;

// What `tidy -q -m` leaves in a copy of the text, written into folder.
std::string TidiedCopy(const ScratchFolder& folder, const std::string& text);

#endif // _TIDY_REFERENCE_H
