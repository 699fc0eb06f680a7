// A deliberately plain second colorer, checked against the add-on range for range.
#include "ReferenceModel.h"

std::vector<std::string>
split_at_spaces(const std::string& text)
{
	std::vector<std::string> pieces;
	if (text.empty())
		return pieces;
	std::string piece;
	for (char c : text) {
		if (c == ' ') {
			pieces.push_back(piece);
			piece.clear();
		} else {
			piece += c;
		}
	}
	pieces.push_back(piece);
	return pieces;
}

// An empty line ends the list and so does the end of the bytes, since nothing is left to fill a
// line. A last line without a line feed still counts. A carriage return stays in its line, so a
// line holding only that does not end the list.
static std::vector<std::string>
lines_until_empty(const std::string& bytes)
{
	std::vector<std::string> lines;
	std::string line;
	size_t index = 0;
	while (true) {
		line.clear();
		while (index < bytes.size() && bytes[index] != '\n')
			line += bytes[index++];
		if (index < bytes.size())
			index++;
		if (line.empty())
			return lines;
		lines.push_back(line);
	}
}

void
ReferenceModel::Load(const std::string& wordFile)
{
	for (auto& group : groups)
		group.clear();
	currentGroup = 0;
	delimiters = " \n";
	marker.clear();
	hasComment = false;

	for (const std::string& line : lines_until_empty(wordFile)) {
		// Lines are never empty here, so line[0] exists. Words ahead of any /C line land in group
		// 0, which TextInserted does not search.
		if (line[0] != '/') {
			for (const std::string& word : split_at_spaces(line))
				groups[currentGroup].push_back(word);
			continue;
		}
		if (line.size() < 2)
			continue;
		if (line[1] == 'L') {
			if (line.find(' ') == std::string::npos)
				continue;
			size_t at = line.find("Line Comment = ");
			if (at == std::string::npos) {
				hasComment = false;
				continue;
			}
			hasComment = true;
			// 15 is the length of "Line Comment = ". With two spaces after the equals sign, the
			// next space is found at from itself: the marker is empty while hasComment stays true.
			size_t from = at + 15;
			size_t space = line.find(' ', from);
			marker = line.substr(from,
			                     space == std::string::npos ? std::string::npos : space - from);
		} else if (line[1] == 'C') {
			// The last /C line also bounds the search in TextInserted: after /C3 and then /C2,
			// only groups 1 and 2 are looked through.
			if (line.size() >= 3 && line[2] >= '0' && line[2] <= '9')
				currentGroup = line[2] - '0';
		} else if (line[1] == 'D') {
			size_t at = line.find("= ");
			if (at != std::string::npos)
				delimiters += line.substr(at + 2);
		}
	}
}

bool
ReferenceModel::Handles(const std::string& wordFile, const std::string& fileName)
{
	if (fileName.empty())
		return false;
	std::string first = wordFile.substr(0, wordFile.find('\n'));
	size_t at = first.find("File Extensions = ");
	if (at == std::string::npos)
		return false;
	std::vector<std::string> extensions = split_at_spaces(first.substr(at + 18));
	size_t dot = fileName.rfind('.');
	if (dot == std::string::npos)
		return false;
	std::string extension = fileName.substr(dot + 1);
	for (const std::string& candidate : extensions) {
		if (EqualIgnoringCase(candidate, extension))
			return true;
	}
	return false;
}

bool
ReferenceModel::IsDelimiter(char c) const
{
	for (char delimiter : delimiters) {
		if (c == delimiter)
			return true;
	}
	return false;
}

// Both ends are inclusive and indexes outside the text are dropped, so callers may pass wordEnd +
// 1 even at the end of the text.
std::string
ReferenceModel::Span(const std::string& text, int first, int last) const
{
	std::string result;
	for (int index = first; index <= last; index++) {
		if (index >= 0 && index < int(text.size()))
			result += text[index];
	}
	return result;
}

bool
ReferenceModel::EqualIgnoringCase(const std::string& a, const std::string& b)
{
	if (a.size() != b.size())
		return false;
	for (size_t i = 0; i < a.size(); i++) {
		char x = a[i], y = b[i];
		if (x >= 'A' && x <= 'Z')
			x = char(x - 'A' + 'a');
		if (y >= 'A' && y <= 'Z')
			y = char(y - 'A' + 'a');
		if (x != y)
			return false;
	}
	return true;
}

void
ReferenceModel::TextInserted(int position, const std::string& text,
                             std::vector<ModelRange>& out) const
{
	int n = int(text.size());

	int wordStart = 0;
	for (int index = position; index >= 1; index--) {
		if (index < n && IsDelimiter(text[index])) {
			wordStart = index;
			break;
		}
	}
	int wordEnd = n;
	for (int index = position; index < n; index++) {
		if (IsDelimiter(text[index])) {
			wordEnd = index - 1;
			break;
		}
	}
	// With '#' a delimiter, position 4 in "x #define y" gives wordStart 2 and wordEnd 8: "define",
	// "#define" and "define ". A position on a delimiter gives an empty word.
	std::string word = Span(text, wordStart + 1, wordEnd);
	std::string withLeading = Span(text, wordStart, wordEnd);
	std::string withTrailing = Span(text, wordStart + 1, wordEnd + 1);

	if (hasComment) {
		int found = -1;
		for (int p = position; p >= 0; p--) {
			// Searching backwards finds the marker nearest to the position, not the first on the
			// line. An empty marker matches at the position itself. Comments are tried before
			// strings, so a marker inside quotes wins.
			if (text.compare(p, marker.size(), marker) == 0 && p + int(marker.size()) <= n) {
				found = p;
				break;
			}
			if (p == 0 || text[p - 1] == '\n')
				break;
		}
		if (found >= 0) {
			int lineFeed = n;
			for (int index = position; index < n; index++) {
				if (text[index] == '\n') {
					lineFeed = index;
					break;
				}
			}
			out.push_back({found, lineFeed, MODEL_COMMENT});
			return;
		}
	}

	int open = -1;
	for (int index = position - 1; index >= 2; index--) {
		if (text[index] == '\n')
			break;
		if (text[index] == '"') {
			open = index;
			break;
		}
	}
	if (open >= 0) {
		for (int index = position; index < n; index++) {
			// A quote behind the position with no second one before the line ends gives no range
			// at all, not even a plain one.
			if (text[index] == '\n')
				return;
			if (text[index] == '"') {
				out.push_back({open, index, MODEL_STRING});
				return;
			}
		}
		return;
	}

	bool matched = false;
	for (int group = 1; group <= currentGroup; group++) {
		for (const std::string& keyword : groups[group]) {
			if (EqualIgnoringCase(word, keyword)) {
				// A range's start is the index before its first character. "define" in the example
				// above gives 2 to 8, and "#define" gives 1 to 8 because the delimiter belongs to
				// the keyword.
				out.push_back({wordStart, wordEnd, group});
				matched = true;
			} else if (EqualIgnoringCase(withLeading, keyword)) {
				out.push_back({wordStart - 1, wordEnd, group});
				matched = true;
			} else if (EqualIgnoringCase(withTrailing, keyword)) {
				out.push_back({wordStart, wordEnd + 1, group});
				matched = true;
			}
		}
	}
	if (!matched)
		out.push_back({wordStart, wordEnd, 0});
}

void
ReferenceModel::ReparseAll(const std::string& text, std::vector<ModelRange>& out) const
{
	int n = int(text.size());
	int i = 0;
	while (i < n) {
		int d = n;
		for (int index = i + 1; index < n; index++) {
			if (IsDelimiter(text[index])) {
				d = index;
				break;
			}
		}
		TextInserted(i, text, out);
		// In "ab cd" the first step finds the space at 2 and goes on at 4, inside "cd", which
		// TextInserted widens to the whole word. After a one-letter word the step can land on a
		// delimiter instead.
		i = d + 2;
	}
}
