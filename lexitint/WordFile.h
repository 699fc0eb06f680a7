// Reads a word file: the extension list, the line-comment marker, the delimiters and the
// numbered keyword groups of one language.
#ifndef _WORD_FILE_H
#define _WORD_FILE_H

#include <support/String.h>

#include <vector>

class BFile;

// The next line of the file without its line feed; empty at the end of the file, exactly
// as for an empty line. The file is left just behind the line feed.
BString ReadLine(BFile* file);

enum {
	KEYWORD_GROUP_COUNT = 10,
};

// The tables one colorer fills from its word file once, when it is made. Unlike the fixed
// tables of older versions, none has a capacity: word files from public collections hold
// groups of several thousand words, long delimiter lines and long extension lists, and
// every entry is kept and used.
class WordFile
{
public:
	WordFile();

	// Resets the tables and reads the file at path; a file that cannot be opened leaves the
	// start values (two delimiters, no keywords, no line comment) without a word.
	void Load(const char* path);

	// Whether fileName's extension is listed on the first line of the word file at path.
	static bool Handles(const char* path, const BString& fileName);

	int32 fCurrentGroup;
	std::vector<BString> fKeywords[KEYWORD_GROUP_COUNT];
	int32 fKeywordCount[KEYWORD_GROUP_COUNT];
	std::vector<char> fDelimiters; // in the order added, duplicates kept
	BString fLineComment;
	bool fHasLineComment;

private:
	void Reset();
	void ReadLanguageLine(const BString& line);
	void ReadGroupLine(const BString& line);
	void ReadDelimiterLine(const BString& line);
	void ReadKeywordLine(const BString& line);
};

// Cuts text at every space; empty pieces (from adjacent spaces or a space at either end)
// are pieces too, and an empty text has none.
std::vector<BString> split_at_spaces(const BString& text);

#endif // _WORD_FILE_H
