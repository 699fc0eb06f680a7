// BString: a growable, byte-indexed, zero-terminated string.
#ifndef _STRING_H_KIT
#define _STRING_H_KIT

#include <support/SupportDefs.h>

#include <string>

// Offsets and lengths are in bytes. Arguments out of range are clipped to the string, and a
// null `const char*` reads as the empty string, so no call crashes on bad input. String()
// never returns null.
class BString
{
public:
	BString();
	BString(const char* string);
	BString(const char* string, int32 maxLength);
	BString(const BString& other);
	BString(BString&& other) noexcept;
	~BString();

	const char* String() const;
	int32 Length() const;
	bool IsEmpty() const { return Length() == 0; }

	BString& operator=(const BString& other);
	BString& operator=(BString&& other) noexcept;
	BString& operator=(const char* string);
	BString& operator=(char c);

	BString& SetTo(const char* string);
	BString& SetTo(const char* string, int32 maxLength);
	BString& SetTo(const BString& other);
	BString& SetTo(const BString& other, int32 maxLength);
	BString& SetTo(char c, int32 count);

	BString& operator+=(const BString& other);
	BString& operator+=(const char* string);
	BString& operator+=(char c);

	BString& Append(const BString& other);
	BString& Append(const BString& other, int32 length);
	BString& Append(const char* string);
	BString& Append(const char* string, int32 length);
	BString& Append(char c, int32 count);

	BString& Prepend(const BString& other);
	BString& Prepend(const BString& other, int32 length);
	BString& Prepend(const char* string);
	BString& Prepend(const char* string, int32 length);
	BString& Prepend(char c, int32 count);

	// A position past the end appends; a negative one inserts at the start.
	BString& Insert(const char* string, int32 position);
	BString& Insert(const char* string, int32 length, int32 position);
	BString& Insert(const BString& other, int32 position);
	BString& Insert(char c, int32 count, int32 position);

	BString& Remove(int32 from, int32 length);
	BString& Truncate(int32 newLength, bool lazy = true);

	// Copies `length` bytes from `from` (both clipped to the string). The char* form copies
	// the bytes only and writes no terminating zero, like memcpy; it does nothing when
	// `into` is null.
	BString& CopyInto(BString& into, int32 from, int32 length) const;
	void CopyInto(char* into, int32 from, int32 length) const;

	// The byte offset of the match, or a negative value (B_ERROR) when there is none.
	// FindFirst searches from `fromOffset`; FindLast finds the last match that starts
	// before `beforeOffset`. An empty needle matches at the search's first position.
	int32 FindFirst(const BString& string) const;
	int32 FindFirst(const char* string) const;
	int32 FindFirst(const BString& string, int32 fromOffset) const;
	int32 FindFirst(const char* string, int32 fromOffset) const;
	int32 FindFirst(char c) const;
	int32 FindFirst(char c, int32 fromOffset) const;

	int32 FindLast(const BString& string) const;
	int32 FindLast(const char* string) const;
	int32 FindLast(const BString& string, int32 beforeOffset) const;
	int32 FindLast(const char* string, int32 beforeOffset) const;
	int32 FindLast(char c) const;
	int32 FindLast(char c, int32 beforeOffset) const;

	// Negative, zero or positive as this string sorts before, with or after the other, byte
	// by byte as unsigned values. ICompare folds ASCII letters only. The forms with a
	// length compare at most that many bytes.
	int Compare(const BString& other) const;
	int Compare(const char* other) const;
	int Compare(const BString& other, int32 length) const;
	int Compare(const char* other, int32 length) const;
	int ICompare(const BString& other) const;
	int ICompare(const char* other) const;
	int ICompare(const BString& other, int32 length) const;
	int ICompare(const char* other, int32 length) const;

	bool operator==(const BString& other) const { return Compare(other) == 0; }
	bool operator!=(const BString& other) const { return Compare(other) != 0; }
	bool operator<(const BString& other) const { return Compare(other) < 0; }
	bool operator<=(const BString& other) const { return Compare(other) <= 0; }
	bool operator>(const BString& other) const { return Compare(other) > 0; }
	bool operator>=(const BString& other) const { return Compare(other) >= 0; }
	bool operator==(const char* other) const { return Compare(other) == 0; }
	bool operator!=(const char* other) const { return Compare(other) != 0; }
	bool operator<(const char* other) const { return Compare(other) < 0; }

	// The byte at `index`, or 0 when the index is outside the string.
	char ByteAt(int32 index) const;
	char operator[](int32 index) const { return ByteAt(index); }

	// ASCII letters only; other bytes, UTF-8 sequences included, stay as they are.
	BString& ToLower();
	BString& ToUpper();

	// Direct access to the bytes: LockBuffer returns a buffer of at least `maxLength` bytes
	// plus a terminating zero, holding the current text. Until UnlockBuffer the string may
	// not be used otherwise. UnlockBuffer(-1) takes the length from the first zero byte.
	char* LockBuffer(int32 maxLength);
	BString& UnlockBuffer(int32 length = -1);

private:
	std::string fData;
	bool fLocked = false;
};

bool operator==(const char* string, const BString& other);
bool operator!=(const char* string, const BString& other);
BString operator+(const BString& string, const char* other);
BString operator+(const BString& string, const BString& other);

#endif // _STRING_H_KIT
