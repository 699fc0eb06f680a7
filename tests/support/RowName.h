// A test table row's name as a test name: the row "an empty line ends it" runs as
// .../AnEmptyLineEndsIt, so that listings and failures say which case it is.
#ifndef _ROW_NAME_H
#define _ROW_NAME_H

#include <string>
#include <string_view>

// Letters and digits kept, each word capitalised, everything else dropped.
std::string RowName(std::string_view description);

#endif // _ROW_NAME_H
