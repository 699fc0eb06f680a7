// A deliberately plain second colorer: every step written out as loops over the whole text,
// so that the add-on's faster engine can be checked against it range for range.
#ifndef _REFERENCE_MODEL_H
#define _REFERENCE_MODEL_H

#include <string>
#include <vector>

// What a range is coloured as: 0 plain word, 1 to 9 a keyword group, or one of these.
enum ModelKind {
	MODEL_STRING = 10,
	MODEL_COMMENT = 11,
};

struct ModelRange
{
	int start;
	int end;
	int kind;

	bool operator==(const ModelRange&) const = default;
};

class ReferenceModel
{
public:
	// Reads the word file's bytes the way the add-on's loader is meant to.
	void Load(const std::string& wordFile);

	void TextInserted(int position, const std::string& text, std::vector<ModelRange>& out) const;
	void ReparseAll(const std::string& text, std::vector<ModelRange>& out) const;

	// The extension test, on the first line of the word file.
	static bool Handles(const std::string& wordFile, const std::string& fileName);

	std::vector<std::string> groups[10];
	int currentGroup = 0;
	std::string delimiters = " \n";
	std::string marker;
	bool hasComment = false;

private:
	bool IsDelimiter(char c) const;
	std::string Span(const std::string& text, int first, int last) const;
	static bool EqualIgnoringCase(const std::string& a, const std::string& b);
};

// Splits at every space, keeping empty pieces; an empty text has no pieces.
std::vector<std::string> split_at_spaces(const std::string& text);

#endif // _REFERENCE_MODEL_H
