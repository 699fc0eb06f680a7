// Reading a word file's delimiters and line comment.
#include "WordFileFacts.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

static const std::string_view LINE_COMMENT_FIELD = "Line Comment = ";

WordFileFacts::WordFileFacts() : fDelimiters{}, fHasLineComment(false)
{
	fDelimiters[' '] = true;
	fDelimiters['\n'] = true;
}

status_t
WordFileFacts::Read(const std::string& path)
{
	int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (descriptor < 0)
		return status_from_errno(errno);
	std::string content;
	char buffer[8192];
	status_t status = B_OK;
	for (;;) {
		ssize_t length = read(descriptor, buffer, sizeof(buffer));
		if (length < 0 && errno == EINTR)
			continue;
		if (length < 0)
			status = status_from_errno(errno);
		if (length <= 0)
			break;
		content.append(buffer, size_t(length));
	}
	close(descriptor);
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
			for (char byte : line.substr(field + 2))
				fDelimiters[uint8(byte)] = true;
		} else if (line[1] == 'L' && line.find(' ') != std::string_view::npos) {
			size_t field = line.find(LINE_COMMENT_FIELD);
			fHasLineComment = field != std::string_view::npos;
			if (!fHasLineComment)
				continue;
			std::string_view marker = line.substr(field + LINE_COMMENT_FIELD.size());
			fLineComment = std::string(marker.substr(0, marker.find(' ')));
		}
	}
}
