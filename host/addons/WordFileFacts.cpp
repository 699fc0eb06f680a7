// Reading a word file's delimiters and line comment.
#include "WordFileFacts.h"

#include <cerrno>
#include <fcntl.h>
#include <storage/WholeFile.h>
#include <string_view>
#include <unistd.h>

// Scans a word file's text line by line for word delimiters and the line comment marker; Read()
// calls Parse() only after a successful load, and Parse() starts from the constructor's defaults,
// so nothing of an earlier content remains.
static const std::string_view LINE_COMMENT_FIELD = "Line Comment = ";

WordFileFacts::WordFileFacts() : fDelimiters{}, fHasLineComment(false)
{
	fDelimiters[' '] = true;
	fDelimiters['\n'] = true;
}

status_t
WordFileFacts::Read(const std::string& path)
{
	// Only a regular file, never a FIFO or a device, and no more than a word file holds.
	std::string content;
	status_t status = WholeFile::Read(path.c_str(), &content, MAX_SIZE);
	if (status == B_OK)
		Parse(content);
	return status;
}

void
WordFileFacts::Parse(const std::string& content)
{
	*this = WordFileFacts();
	std::string_view rest(content);
	while (!rest.empty()) {
		size_t lineFeed = rest.find('\n');
		std::string_view line = rest.substr(0, lineFeed);
		rest = lineFeed == std::string_view::npos ? std::string_view() : rest.substr(lineFeed + 1);
		if (line.empty())
			break;
		if (line.size() < 2 || line[0] != '/')
			continue;
		if (line[1] == 'D') {
			size_t field = line.find("= ");
			if (field == std::string_view::npos)
				continue;
			// The cast keeps the index in 0 to 255: where char is signed, byte 0xE9 would be
			// negative.
			for (char byte : line.substr(field + 2))
				fDelimiters[uint8(byte)] = true;
		} else if (line[1] == 'L' && line.find(' ') != std::string_view::npos) {
			size_t field = line.find(LINE_COMMENT_FIELD);
			// A later "/L" line without the field takes the line comment back.
			fHasLineComment = field != std::string_view::npos;
			if (!fHasLineComment)
				continue;
			std::string_view marker = line.substr(field + LINE_COMMENT_FIELD.size());
			// "// Block" gives "//"; without a space find() returns npos and the whole rest is
			// taken.
			fLineComment = std::string(marker.substr(0, marker.find(' ')));
		}
	}
}
