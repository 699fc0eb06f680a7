// Internal: what BString's two source files share.
#ifndef _STRING_PRIVATE_H
#define _STRING_PRIVATE_H

#include <support/SupportDefs.h>

#include <cstring>

namespace BPrivate {

// The length of a C string, 0 for null; with a maximum, never reads past it.
inline size_t
SafeLength(const char* string, int32 maxLength = -1)
{
	if (string == nullptr || maxLength == 0)
		return 0;
	if (maxLength < 0)
		return strlen(string);
	const void* end = memchr(string, 0, (size_t)maxLength);
	return end != nullptr ? (size_t)((const char*)end - string) : (size_t)maxLength;
}

} // namespace BPrivate

#endif // _STRING_PRIVATE_H
