// What the host needs to know of a module's word file to apply its ranges: which bytes
// separate words and how a line comment starts.
#ifndef _WORD_FILE_FACTS_H
#define _WORD_FILE_FACTS_H

#include <support/SupportDefs.h>

#include <array>
#include <string>

// Read the way the language add-on reads its word file: up to the first empty line; the
// delimiters of every "/D" line behind its "= ", always with the space and the line feed;
// the line comment of the last "/L" line that holds a space.
class WordFileFacts
{
public:
	// The most a word file may hold; its tables take far less.
	static constexpr size_t MAX_SIZE = size_t(1) << 20;

	// Only the space and the line feed separate words, and there is no line comment: what a
	// module without a word file gets.
	WordFileFacts();

	// B_OK, or the error of opening or reading the file; the facts then stay as they were.
	status_t Read(const std::string& path);
	// The same from the file's content.
	void Parse(const std::string& content);

	bool IsDelimiter(uint8 byte) const { return fDelimiters[byte]; }
	bool HasLineComment() const { return fHasLineComment; }
	const std::string& LineComment() const { return fLineComment; }

private:
	std::array<bool, 256> fDelimiters;
	bool fHasLineComment;
	std::string fLineComment;
};

#endif // _WORD_FILE_FACTS_H
