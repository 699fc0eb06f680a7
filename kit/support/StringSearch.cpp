// BString: finding bytes and comparing strings, byte by byte.
#include <support/String.h>

#include <support/private/StringPrivate.h>

#include <algorithm>
#include <cstring>

using BPrivate::SafeLength;

namespace {

// Byte order, ASCII letters folded when asked; on a common prefix the shorter sorts first.
int
CompareBytes(const std::string& left, const char* right, size_t rightLength, bool foldCase)
{
	// Only the bytes both sides have are compared; the lengths decide only if these all match.
	size_t common = std::min(left.size(), rightLength);
	for (size_t i = 0; i < common; i++) {
		// The bytes are compared unsigned. Where char is signed, 0xe9 would be negative and sort
		// before 'a' instead of after it.
		unsigned char a = (unsigned char)left[i];
		unsigned char b = (unsigned char)right[i];
		if (foldCase) {
			// Only A to Z are folded, independently of the locale; the bytes of a multi-byte UTF-8
			// character pass through unchanged.
			if (a >= 'A' && a <= 'Z')
				a = (unsigned char)(a - 'A' + 'a');
			if (b >= 'A' && b <= 'Z')
				b = (unsigned char)(b - 'A' + 'a');
		}
		// The first differing byte settles the order whatever the lengths: "b" against "abc" gives
		// 1, although "b" is shorter.
		if (a != b)
			return a < b ? -1 : 1;
	}
	if (left.size() == rightLength)
		return 0;
	return left.size() < rightLength ? -1 : 1;
}

// Compares at most `length` bytes of each side; a negative length compares nothing.
int
CompareLimited(const std::string& left, const char* right, int32 length, bool foldCase)
{
	if (length <= 0)
		return 0;
	// Cutting the left side first makes the length check in CompareBytes work on the limited
	// strings: "hello" and "help" with a length of 3 both become "hel" and compare equal.
	std::string head = left.substr(0, std::min(left.size(), (size_t)length));
	// The limit goes to SafeLength too, so no byte of the right side past it is read, and the
	// right side ends early at a NUL. Null counts as an empty string.
	return CompareBytes(head, right == nullptr ? "" : right, SafeLength(right, length), foldCase);
}

} // namespace

int32
BString::FindFirst(const BString& string) const
{
	// The needle is passed on as a C string, so it ends at its first NUL.
	return FindFirst(string.String(), 0);
}

int32
BString::FindFirst(const char* string) const
{
	return FindFirst(string, 0);
}

int32
BString::FindFirst(const BString& string, int32 fromOffset) const
{
	return FindFirst(string.String(), fromOffset);
}

int32
BString::FindFirst(const char* string, int32 fromOffset) const
{
	// An offset equal to the size is allowed: an empty needle is found there, and any other needle
	// gives B_ERROR.
	if (string == nullptr || fromOffset < 0 || (size_t)fromOffset > fData.size())
		return B_ERROR;
	size_t found = fData.find(string, (size_t)fromOffset);
	return found == std::string::npos ? B_ERROR : (int32)found;
}

int32
BString::FindFirst(char c) const
{
	return FindFirst(c, 0);
}

int32
BString::FindFirst(char c, int32 fromOffset) const
{
	// Unlike the string search, an offset equal to the size is refused, since no character stands
	// there.
	if (fromOffset < 0 || (size_t)fromOffset >= fData.size())
		return B_ERROR;
	size_t found = fData.find(c, (size_t)fromOffset);
	return found == std::string::npos ? B_ERROR : (int32)found;
}

int32
BString::FindLast(const BString& string) const
{
	return FindLast(string.String(), Length());
}

int32
BString::FindLast(const char* string) const
{
	// With the full length as the limit, a match may start at any byte.
	return FindLast(string, Length());
}

int32
BString::FindLast(const BString& string, int32 beforeOffset) const
{
	return FindLast(string.String(), beforeOffset);
}

int32
BString::FindLast(const char* string, int32 beforeOffset) const
{
	if (string == nullptr || beforeOffset < 0)
		return B_ERROR;
	size_t needle = strlen(string);
	// The limit bounds where a match starts, not where it ends. In "abcabc", searching "abc"
	// before 4 makes rfind start at 3 and return 3; before 3 it starts at 2 and returns 0.
	size_t limit = std::min((size_t)beforeOffset, fData.size());
	// A match must start before the limit; the empty needle matches at the limit itself.
	if (needle == 0)
		return (int32)limit;
	// Without this check limit - 1 would wrap to the largest size_t, and rfind would search the
	// whole string.
	if (limit == 0)
		return B_ERROR;
	size_t found = fData.rfind(string, limit - 1);
	return found == std::string::npos ? B_ERROR : (int32)found;
}

int32
BString::FindLast(char c) const
{
	return FindLast(c, Length());
}

int32
BString::FindLast(char c, int32 beforeOffset) const
{
	// Both cases would make the limit 0, and limit - 1 below would wrap around.
	if (beforeOffset <= 0 || fData.empty())
		return B_ERROR;
	size_t limit = std::min((size_t)beforeOffset, fData.size());
	size_t found = fData.rfind(c, limit - 1);
	return found == std::string::npos ? B_ERROR : (int32)found;
}

int
BString::Compare(const BString& other) const
{
	// The size is passed along with the data, so NUL bytes inside either string take part in the
	// comparison.
	return CompareBytes(fData, other.fData.data(), other.fData.size(), false);
}

int
BString::Compare(const char* other) const
{
	// Null compares as an empty string: the result is 0 if this string is empty and 1 otherwise.
	return CompareBytes(fData, other == nullptr ? "" : other, SafeLength(other), false);
}

int
BString::Compare(const BString& other, int32 length) const
{
	return CompareLimited(fData, other.String(), length, false);
}

int
BString::Compare(const char* other, int32 length) const
{
	return CompareLimited(fData, other, length, false);
}

int
BString::ICompare(const BString& other) const
{
	return CompareBytes(fData, other.fData.data(), other.fData.size(), true);
}

int
BString::ICompare(const char* other) const
{
	return CompareBytes(fData, other == nullptr ? "" : other, SafeLength(other), true);
}

int
BString::ICompare(const BString& other, int32 length) const
{
	return CompareLimited(fData, other.String(), length, true);
}

int
BString::ICompare(const char* other, int32 length) const
{
	return CompareLimited(fData, other, length, true);
}
