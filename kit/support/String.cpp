// BString: byte-indexed string operations with every argument clipped to the text.
#include <support/String.h>

#include <support/private/StringPrivate.h>

#include <algorithm>
#include <cstring>
#include <utility>

using BPrivate::SafeLength;

namespace {

// Clips a position to 0..size.
size_t
Clip(int32 position, size_t size)
{
	// Tested before the cast, since a negative value turned into size_t would be huge and clip to
	// the end instead of the start.
	if (position < 0)
		return 0;
	return std::min((size_t)position, size);
}

void
InsertBytes(std::string& data, const char* bytes, size_t count, int32 position)
{
	// Returning here means bytes is not touched for a zero count, so it may then be null.
	if (count == 0)
		return;
	// The bytes may lie in `data` itself, which the insertion moves.
	std::string piece(bytes, count);
	data.insert(Clip(position, data.size()), piece);
}

} // namespace

BString::BString() = default;

BString::BString(const char* string)
{
	SetTo(string);
}

BString::BString(const char* string, int32 maxLength)
{
	SetTo(string, maxLength);
}

BString::BString(const BString& other) : fData(other.fData)
{
}

// Moves the text and then clears the source, because a moved-from std::string is otherwise left
// with unspecified contents. The lock state is not carried over; the new string starts unlocked.
BString::BString(BString&& other) noexcept : fData(std::move(other.fData))
{
	other.fData.clear();
}

BString::~BString() = default;

const char*
BString::String() const
{
	return fData.c_str();
}

int32
BString::Length() const
{
	return (int32)fData.size();
}

BString&
BString::operator=(const BString& other)
{
	return SetTo(other);
}

BString&
BString::operator=(BString&& other) noexcept
{
	// Without this test a self-move would end in the clear below and lose the text.
	if (this != &other) {
		fData = std::move(other.fData);
		other.fData.clear();
	}
	return *this;
}

BString&
BString::operator=(const char* string)
{
	return SetTo(string);
}

BString&
BString::operator=(char c)
{
	return SetTo(c, 1);
}

BString&
BString::SetTo(const char* string)
{
	return SetTo(string, -1);
}

BString&
BString::SetTo(const char* string, int32 maxLength)
{
	// The source may be our own buffer, so build the new text before replacing.
	std::string copy(string == nullptr ? "" : string, SafeLength(string, maxLength));
	// The old text leaves with the local string, so a source pointing into it stays valid until
	// the copy is complete.
	fData.swap(copy);
	return *this;
}

BString&
BString::SetTo(const BString& other)
{
	if (this != &other)
		fData = other.fData;
	return *this;
}

BString&
BString::SetTo(const BString& other, int32 maxLength)
{
	// A negative maxLength takes the whole of other, unlike the length of Append and Prepend,
	// where a negative value adds nothing.
	size_t count =
	        maxLength < 0 ? other.fData.size() : std::min((size_t)maxLength, other.fData.size());
	std::string copy(other.fData, 0, count);
	fData.swap(copy);
	return *this;
}

BString&
BString::SetTo(char c, int32 count)
{
	fData.assign(count > 0 ? (size_t)count : 0, c);
	return *this;
}

BString&
BString::operator+=(const BString& other)
{
	return Append(other);
}

BString&
BString::operator+=(const char* string)
{
	return Append(string);
}

BString&
BString::operator+=(char c)
{
	return Append(c, 1);
}

BString&
BString::Append(const BString& other)
{
	return Append(other, other.Length());
}

BString&
BString::Append(const BString& other, int32 length)
{
	// The length is clipped to other, and InsertBytes copies the piece before changing fData, so
	// appending a string to itself doubles it.
	if (length > 0)
		InsertBytes(fData, other.fData.data(), std::min((size_t)length, other.fData.size()),
		            Length());
	return *this;
}

BString&
BString::Append(const char* string)
{
	return Insert(string, Length());
}

BString&
BString::Append(const char* string, int32 length)
{
	return Insert(string, length, Length());
}

BString&
BString::Append(char c, int32 count)
{
	return Insert(c, count, Length());
}

BString&
BString::Prepend(const BString& other)
{
	return Prepend(other, other.Length());
}

BString&
BString::Prepend(const BString& other, int32 length)
{
	if (length > 0)
		InsertBytes(fData, other.fData.data(), std::min((size_t)length, other.fData.size()), 0);
	return *this;
}

BString&
BString::Prepend(const char* string)
{
	return Insert(string, 0);
}

BString&
BString::Prepend(const char* string, int32 length)
{
	return Insert(string, length, 0);
}

BString&
BString::Prepend(char c, int32 count)
{
	return Insert(c, count, 0);
}

BString&
BString::Insert(const char* string, int32 position)
{
	InsertBytes(fData, string, SafeLength(string), position);
	return *this;
}

// The length is clipped to the string and a negative one inserts nothing.
BString&
BString::Insert(const char* string, int32 length, int32 position)
{
	if (length > 0)
		InsertBytes(fData, string, SafeLength(string, length), position);
	return *this;
}

BString&
BString::Insert(const BString& other, int32 position)
{
	InsertBytes(fData, other.fData.data(), other.fData.size(), position);
	return *this;
}

BString&
BString::Insert(char c, int32 count, int32 position)
{
	// A negative count must not reach the cast, where it would become an enormous size.
	if (count > 0)
		fData.insert(Clip(position, fData.size()), (size_t)count, c);
	return *this;
}

BString&
BString::Remove(int32 from, int32 length)
{
	// The part of the range before the string is cut off rather than shifted: Remove(-2, 5)
	// becomes from 0, length 3, and removes the first three bytes.
	if (from < 0) {
		length += from;
		from = 0;
	}
	// erase throws when the start lies past the end, so that is ruled out here; it clips an
	// overlong length itself.
	if (length > 0 && (size_t)from < fData.size())
		fData.erase((size_t)from, (size_t)length);
	return *this;
}

BString&
BString::Truncate(int32 newLength, bool)
{
	// The clipped length never exceeds the current size, so this can only shorten the text; a
	// negative length empties it.
	fData.resize(Clip(newLength, fData.size()));
	return *this;
}

BString&
BString::CopyInto(BString& into, int32 from, int32 length) const
{
	size_t start = Clip(from, fData.size());
	// start is at most the size, so the subtraction cannot wrap. With 5 bytes, from 3 and length
	// 10, the count is 2.
	size_t count = length > 0 ? std::min((size_t)length, fData.size() - start) : 0;
	if (&into == this)
		into.fData = fData.substr(start, count);
	else
		into.fData.assign(fData, start, count);
	return into;
}

void
BString::CopyInto(char* into, int32 from, int32 length) const
{
	if (into == nullptr)
		return;
	size_t start = Clip(from, fData.size());
	size_t count = length > 0 ? std::min((size_t)length, fData.size() - start) : 0;
	// The caller's buffer must hold count bytes, which is never more than length. The caller has
	// to add a terminator if it needs one.
	memcpy(into, fData.data() + start, count);
}

char
BString::ByteAt(int32 index) const
{
	// A zero result does not prove that the index is out of range, as the text may itself contain
	// zero bytes.
	if (index < 0 || (size_t)index >= fData.size())
		return 0;
	return fData[(size_t)index];
}

BString&
BString::ToLower()
{
	for (char& c : fData) {
		// Comparing with the letter range, rather than calling tolower, keeps the result
		// independent of the locale.
		if (c >= 'A' && c <= 'Z')
			c = (char)(c - 'A' + 'a');
	}
	return *this;
}

BString&
BString::ToUpper()
{
	for (char& c : fData) {
		if (c >= 'a' && c <= 'z')
			c = (char)(c - 'a' + 'A');
	}
	return *this;
}

char*
BString::LockBuffer(int32 maxLength)
{
	// Locks do not nest: a second call gets null until UnlockBuffer has run.
	if (fLocked)
		return nullptr;
	fLocked = true;
	// The string is only ever enlarged here, so a small or negative maxLength still gives access
	// to the whole current text. While locked, Length() includes the zero padding.
	if (maxLength > 0 && (size_t)maxLength > fData.size()) {
		// Fill the new room with zeros so that UnlockBuffer(-1) finds the old end.
		fData.resize((size_t)maxLength, '\0');
	}
	return fData.data();
}

BString&
BString::UnlockBuffer(int32 length)
{
	if (!fLocked)
		return *this;
	fLocked = false;
	// If "abc" is locked with 10 and the caller writes "abcde", the first zero is at 5 and the
	// text becomes five bytes long. Without any zero the full size is kept. An explicit length is
	// clipped to the buffer, so unlocking never grows the string.
	size_t end = length < 0 ? strnlen(fData.data(), fData.size())
	                        : std::min((size_t)length, fData.size());
	fData.resize(end);
	return *this;
}

bool
operator==(const char* string, const BString& other)
{
	// Equality is symmetric, so the operands are swapped to reach the member operator, which takes
	// the C string on its right.
	return other == string;
}

bool
operator!=(const char* string, const BString& other)
{
	return other != string;
}

BString
operator+(const BString& string, const char* other)
{
	BString result(string);
	result += other;
	return result;
}

BString
operator+(const BString& string, const BString& other)
{
	// Works on a copy, so neither operand changes, even when both are the same string.
	BString result(string);
	result += other;
	return result;
}
