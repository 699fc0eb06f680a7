// Whole-file reading and writing shared by every reader and writer of the kit and above.
#include "WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <new>

// Opens regular files only. On success the caller owns the descriptor and must close it; on
// failure `descriptor` is -1.
status_t
WholeFile::Open(const char* path, int* descriptor)
{
	*descriptor = -1;
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	// Without O_NONBLOCK, opening a FIFO that has no writer would hang before its kind could be
	// checked.
	int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
	if (fd < 0)
		return status_from_errno(errno);
	struct stat info;
	status_t status = B_OK;
	if (fstat(fd, &info) != 0)
		status = status_from_errno(errno);
	else if (S_ISDIR(info.st_mode))
		status = B_IS_A_DIRECTORY;
	else if (!S_ISREG(info.st_mode))
		status = B_NOT_A_FILE;
	if (status != B_OK) {
		close(fd);
		return status;
	}
	// Reads of a regular file never wait anyway; the flag only mattered for the open. It is
	// the only status flag the open set, so clearing them all clears just that one.
	fcntl(fd, F_SETFL, 0);
	*descriptor = fd;
	return B_OK;
}

// Reads from the descriptor's current position. With a `maxSize` of 10, up to 11 bytes are
// requested, and getting the 11th means B_FILE_TOO_LARGE.
status_t
WholeFile::Read(int descriptor, std::string* contents, size_t maxSize)
{
	// Keeps the + 1 below from wrapping to 0 when the caller passes the largest size_t.
	if (maxSize > SIZE_MAX / 4)
		maxSize = SIZE_MAX / 4;
	// One byte more than the limit is room enough to see that the file passed it.
	status_t status = ReadStart(descriptor, contents, maxSize + 1);
	if (status == B_OK && contents->size() > maxSize) {
		contents->clear();
		return B_FILE_TOO_LARGE;
	}
	return status;
}

// Reads at most `limit` bytes and stops there without an error, so a full result may be just the
// start of the file. On errors `contents` is left empty.
status_t
WholeFile::ReadStart(int descriptor, std::string* contents, size_t limit)
{
	contents->clear();
	if (limit > SIZE_MAX / 4)
		limit = SIZE_MAX / 4;
	struct stat info;
	// The size is only where to start: a file may grow or shrink while it is read.
	size_t capacity = 1 << 16;
	// The extra byte shows the end without another round: a 100-byte file gets room for 101, and
	// the read that returns 100 leaves space unfilled.
	if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
		capacity = size_t(info.st_size) + 1;
	if (capacity > limit)
		capacity = limit;
	try {
		size_t length = 0;
		for (;;) {
			contents->resize(capacity);
			size_t count = 0;
			status_t status =
			        ReadInto(descriptor, contents->data() + length, capacity - length, &count);
			length += count;
			if (status != B_OK) {
				contents->clear();
				return status;
			}
			// ReadInto leaves room unused only at the end of the file, so a full buffer below the
			// limit means there may be more.
			if (length < capacity || length >= limit)
				break;
			// Comparing with half the limit avoids overflow in the doubling and ends exactly on
			// the limit.
			capacity = capacity > limit / 2 ? limit : capacity * 2;
		}
		contents->resize(length);
	} catch (const std::bad_alloc&) {
		contents->clear();
		contents->shrink_to_fit();
		return B_NO_MEMORY;
	}
	return B_OK;
}

status_t
WholeFile::Read(const char* path, std::string* contents, size_t maxSize)
{
	contents->clear();
	int descriptor = -1;
	status_t status = Open(path, &descriptor);
	if (status != B_OK)
		return status;
	status = Read(descriptor, contents, maxSize);
	close(descriptor);
	return status;
}

// Repeats short reads until the buffer is full or the file ends. `length` counts the bytes
// obtained even when an error is returned.
status_t
WholeFile::ReadInto(int descriptor, char* buffer, size_t capacity, size_t* length)
{
	*length = 0;
	while (*length < capacity) {
		ssize_t count = read(descriptor, buffer + *length, capacity - *length);
		if (count < 0) {
			// A signal interrupted the call before any data arrived, so it is simply repeated.
			if (errno == EINTR)
				continue;
			return status_from_errno(errno);
		}
		if (count == 0)
			break;
		*length += size_t(count);
	}
	return B_OK;
}

// Continues after short writes until all bytes are out. After an error, part of the data may
// already be written.
status_t
WholeFile::Write(int descriptor, const void* data, size_t size)
{
	const char* bytes = static_cast<const char*>(data);
	while (size > 0) {
		ssize_t count = write(descriptor, bytes, size);
		if (count < 0) {
			if (errno == EINTR)
				continue;
			return status_from_errno(errno);
		}
		// No progress and no error code; going on could loop forever.
		if (count == 0)
			return B_IO_ERROR;
		bytes += count;
		size -= size_t(count);
	}
	return B_OK;
}

// Like Write, but at a given offset and without moving the descriptor's file position.
status_t
WholeFile::WriteAt(int descriptor, off_t offset, const void* data, size_t size)
{
	const char* bytes = static_cast<const char*>(data);
	while (size > 0) {
		ssize_t count = pwrite(descriptor, bytes, size, offset);
		if (count < 0) {
			if (errno == EINTR)
				continue;
			return status_from_errno(errno);
		}
		if (count == 0)
			return B_IO_ERROR;
		bytes += count;
		offset += count;
		size -= size_t(count);
	}
	return B_OK;
}

// Copies from `from` to the end of the source, whose file position stays put because of pread.
// Output goes to the destination's current position.
status_t
WholeFile::CopyTail(int source, off_t from, int destination)
{
	char buffer[64 * 1024];
	for (off_t position = from;;) {
		ssize_t count = pread(source, buffer, sizeof(buffer), position);
		if (count < 0) {
			if (errno == EINTR)
				continue;
			return status_from_errno(errno);
		}
		// The end is found by reading, not from a size taken beforehand, so bytes added to the
		// source during the copy are included.
		if (count == 0)
			return B_OK;
		status_t status = Write(destination, buffer, size_t(count));
		if (status != B_OK)
			return status;
		position += count;
	}
}

// Wording for messages, as string literals that need no freeing. Links are followed, and a path
// that cannot be examined is described as a regular file.
const char*
WholeFile::KindOf(const char* path)
{
	struct stat info;
	if (path == nullptr || stat(path, &info) != 0)
		return "a regular file";
	return KindOfMode(info.st_mode);
}

const char*
WholeFile::KindOfMode(mode_t mode)
{
	if (S_ISDIR(mode))
		return "a folder";
	if (S_ISFIFO(mode))
		return "a FIFO";
	if (S_ISCHR(mode))
		return "a character device";
	if (S_ISBLK(mode))
		return "a block device";
	if (S_ISSOCK(mode))
		return "a socket";
	return "a regular file";
}
