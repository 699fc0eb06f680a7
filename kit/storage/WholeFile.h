// Reading or writing a whole file in one call.
#ifndef _WHOLE_FILE_H
#define _WHOLE_FILE_H

#include <support/SupportDefs.h>

#include <string>

// Every call retries after an interruption and after a short transfer, and reports running
// out of memory as B_NO_MEMORY rather than throwing.
class WholeFile
{
public:
	// Opens path for reading, only when it is a regular file: B_NOT_A_FILE for a FIFO, a
	// device or a socket, B_IS_A_DIRECTORY for a folder. The open never blocks, so that a
	// FIFO without a writer is refused at once rather than waited for.
	static status_t Open(const char* path, int* descriptor);

	// Everything from the descriptor's position to its end. B_FILE_TOO_LARGE as soon as
	// more than maxSize bytes come, a file that grows while it is read included.
	static status_t Read(int descriptor, std::string* contents, size_t maxSize);
	// Open() and then the above.
	static status_t Read(const char* path, std::string* contents, size_t maxSize);
	// At most limit bytes from the descriptor's position, fewer only when the file ends
	// first; a longer file is no error.
	static status_t ReadStart(int descriptor, std::string* contents, size_t limit);

	// Reads until buffer is full or the file ends; *length is the count read either way.
	static status_t ReadInto(int descriptor, char* buffer, size_t capacity, size_t* length);

	// Writes every byte at the descriptor's position.
	static status_t Write(int descriptor, const void* data, size_t size);
	// The same at an offset, leaving the position alone.
	static status_t WriteAt(int descriptor, off_t offset, const void* data, size_t size);

	// Copies source from offset `from` to its end onto the end of destination.
	static status_t CopyTail(int source, off_t from, int destination);

	// What the file at path is, as words for an error message ("a FIFO", "a folder",
	// "a character device", ...); "a regular file" also when it cannot be examined.
	static const char* KindOf(const char* path);
	static const char* KindOfMode(mode_t mode);
};

#endif // _WHOLE_FILE_H
