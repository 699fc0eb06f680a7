// Reads a word file into the tables of one colorer, and answers the extension test.
#include "WordFile.h"

#include <storage/File.h>
#include <storage/WholeFile.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// A word file fills fixed tables of at most a few hundred kilobytes; reading stops here, so
// that a file that never ends (a growing one, say) cannot keep a command reading.
static const off_t MAX_WORD_FILE_SIZE = off_t(1) << 20;

// Only a regular file is read: a FIFO would block every command and a device never end.
static bool
IsRegularFile(const char* path)
{
	int descriptor = -1;
	if (WholeFile::Open(path, &descriptor) != B_OK)
		return false;
	close(descriptor);
	return true;
}

static const char* const EXTENSIONS_FIELD = "File Extensions = ";
static const int32 EXTENSIONS_FIELD_LENGTH = 18;
static const char* const LINE_COMMENT_FIELD = "Line Comment = ";
static const int32 LINE_COMMENT_FIELD_LENGTH = 15;

// Lines are read a block at a time; a string ends at a zero byte, so a line keeps, of each
// block, what comes before the block's first zero byte.
static const size_t LINE_BLOCK_SIZE = 512;

static BString
LineText(const char* bytes, size_t length)
{
	BString line;
	for (size_t offset = 0; offset < length; offset += LINE_BLOCK_SIZE)
		line.Append(bytes + offset, int32(std::min(LINE_BLOCK_SIZE, length - offset)));
	return line;
}

BString
ReadLine(BFile* file)
{
	// The position is set back to just behind the line feed, so the next read starts at the
	// next line as a byte-by-byte read would.
	BString line;
	char buffer[LINE_BLOCK_SIZE];
	while (true) {
		ssize_t count = file->Read(buffer, sizeof(buffer));
		if (count <= 0 || line.Length() > MAX_WORD_FILE_SIZE)
			return line;
		const void* lineFeed = memchr(buffer, '\n', size_t(count));
		if (lineFeed == nullptr) {
			line.Append(buffer, int32(count));
			continue;
		}
		int32 used = int32(static_cast<const char*>(lineFeed) - buffer);
		line.Append(buffer, used);
		file->Seek(off_t(used + 1) - off_t(count), SEEK_CUR);
		return line;
	}
}

// Appends the pieces of text cut at every space to pieces.
static void
append_pieces(const BString& text, std::vector<BString>& pieces)
{
	int32 length = text.Length();
	if (length == 0)
		return;
	const char* bytes = text.String();
	// Room for the line's pieces at once, and at least half as much again, so that a group
	// of many short lines is not moved for each one.
	size_t wanted = pieces.size() + 1 + size_t(std::count(bytes, bytes + length, ' '));
	if (wanted > pieces.capacity())
		pieces.reserve(std::max(wanted, pieces.capacity() + pieces.capacity() / 2));
	int32 start = 0;
	while (true) {
		const void* space = memchr(bytes + start, ' ', size_t(length - start));
		int32 end = space == nullptr ? length : int32(static_cast<const char*>(space) - bytes);
		pieces.emplace_back(bytes + start, end - start);
		if (space == nullptr)
			return;
		start = end + 1;
	}
}

std::vector<BString>
split_at_spaces(const BString& text)
{
	std::vector<BString> pieces;
	append_pieces(text, pieces);
	return pieces;
}

WordFile::WordFile()
{
	Reset();
}

void
WordFile::Reset()
{
	fCurrentGroup = 0;
	for (int32 group = 0; group < KEYWORD_GROUP_COUNT; group++) {
		fKeywords[group].clear();
		fKeywordCount[group] = 0;
	}
	fDelimiters.assign({' ', '\n'});
	fLineComment = "";
	fHasLineComment = false;
}

void
WordFile::Load(const char* path)
{
	Reset();
	int descriptor = -1;
	if (WholeFile::Open(path, &descriptor) != B_OK)
		return;
	// Lines that end within the limit are read; one more byte tells whether the last of
	// them is cut off by it rather than by the file's end.
	std::string bytes;
	status_t status = WholeFile::ReadStart(descriptor, &bytes, size_t(MAX_WORD_FILE_SIZE) + 1);
	close(descriptor);
	if (status != B_OK)
		return;

	// The first empty line ends the file, and so does its end.
	size_t lineStart = 0;
	while (lineStart < bytes.size()) {
		const void* lineFeed = memchr(bytes.data() + lineStart, '\n', bytes.size() - lineStart);
		size_t lineEnd = lineFeed == nullptr
		                         ? bytes.size()
		                         : size_t(static_cast<const char*>(lineFeed) - bytes.data());
		size_t nextLine = lineFeed == nullptr ? lineEnd : lineEnd + 1;
		if (nextLine > size_t(MAX_WORD_FILE_SIZE))
			return;
		BString line = LineText(bytes.data() + lineStart, lineEnd - lineStart);
		if (line.IsEmpty())
			return;
		lineStart = nextLine;
		if (line[0] != '/') {
			ReadKeywordLine(line);
			continue;
		}
		switch (line[1]) {
		case 'L':
			ReadLanguageLine(line);
			break;
		case 'C':
			ReadGroupLine(line);
			break;
		case 'D':
			ReadDelimiterLine(line);
			break;
		default:
			// Comments ("//") and directives of other editors are not ours.
			break;
		}
	}
}

void
WordFile::ReadLanguageLine(const BString& line)
{
	if (line.FindFirst(' ') < 0)
		return;
	int32 field = line.FindFirst(LINE_COMMENT_FIELD);
	if (field < 0) {
		// The marker read earlier stays stored, unused.
		fHasLineComment = false;
		return;
	}
	fHasLineComment = true;
	int32 start = field + LINE_COMMENT_FIELD_LENGTH;
	int32 end = line.FindFirst(' ', start);
	// A marker with no space behind it runs to the end of its line: that is what the
	// writer of such a line meant.
	if (end < 0)
		end = line.Length();
	line.CopyInto(fLineComment, start, end - start);
}

void
WordFile::ReadGroupLine(const BString& line)
{
	// Only "/C0" to "/C9" select a group. Other lines starting so, such as "/Colors = ..."
	// of other editors or a bare "/C", leave the current group as it was rather than send
	// the following keywords to a group that does not exist.
	char digit = line[2];
	if (digit < '0' || digit > '9')
		return;
	fCurrentGroup = digit - '0';
}

void
WordFile::ReadDelimiterLine(const BString& line)
{
	int32 field = line.FindFirst("= ");
	if (field < 0)
		return;
	for (int32 index = field + 2; index < line.Length(); index++)
		fDelimiters.push_back(line[index]);
}

void
WordFile::ReadKeywordLine(const BString& line)
{
	std::vector<BString>& group = fKeywords[fCurrentGroup];
	append_pieces(line, group);
	fKeywordCount[fCurrentGroup] = int32(group.size());
}

bool
WordFile::Handles(const char* path, const BString& fileName)
{
	if (fileName.IsEmpty())
		return false;

	BFile file;
	if (!IsRegularFile(path) || file.SetTo(path, B_READ_ONLY) != B_OK) {
		printf("ERROR: %s does not exist\n", path);
		fflush(stdout);
		return false;
	}
	BString firstLine = ReadLine(&file);
	int32 field = firstLine.FindFirst(EXTENSIONS_FIELD);
	if (field < 0)
		return false;
	BString list;
	int32 start = field + EXTENSIONS_FIELD_LENGTH;
	firstLine.CopyInto(list, start, firstLine.Length() - start);
	// Every listed extension is compared, however many the line holds.
	std::vector<BString> extensions = split_at_spaces(list);

	int32 dot = fileName.FindLast('.');
	if (dot < 0) {
		printf("ERROR: No file extention, this makes thigs harder\n");
		fflush(stdout);
		return false;
	}
	BString extension;
	fileName.CopyInto(extension, dot + 1, fileName.Length() - dot - 1);
	for (const BString& candidate : extensions) {
		if (candidate.ICompare(extension) == 0)
			return true;
	}
	return false;
}
