// Reading a document's bytes.
#include "DocumentFile.h"

#include "DocumentBuffer.h"

#include <storage/FileSaver.h>
#include <storage/WholeFile.h>

#include <sys/stat.h>
#include <unistd.h>

status_t
DocumentFile::Read(const char* path, std::string& text)
{
	return WholeFile::Read(path, &text, MAX_SIZE);
}

status_t
DocumentFile::Read(const char* path, DocumentBuffer& buffer)
{
	buffer.SetSize(0);
	int descriptor = -1;
	status_t status = WholeFile::Open(path, &descriptor);
	if (status != B_OK)
		return status;
	status = Read(descriptor, buffer);
	close(descriptor);
	return status;
}

// With the terminator, one page.
static const size_t EMPTY_FILE_CAPACITY = 4096 - 1;

status_t
DocumentFile::Read(int descriptor, DocumentBuffer& buffer)
{
	buffer.SetSize(0);
	// The size is only a hint: pipes have none, and a file may grow while it is read. One
	// byte more than the limit is room enough to see that it passed it. A regular file of
	// no size starts with one page: it is most likely empty, and every page of the buffer
	// is mapped in at once.
	struct stat info;
	size_t capacity = 1 << 16;
	if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode))
		capacity = info.st_size > 0 ? size_t(info.st_size) + 1 : EMPTY_FILE_CAPACITY;
	if (capacity > MAX_SIZE + 1)
		capacity = MAX_SIZE + 1;
	status_t status = B_OK;
	size_t length = 0;
	for (;;) {
		if (!buffer.Reserve(capacity)) {
			status = B_NO_MEMORY;
			break;
		}
		size_t count = 0;
		status = WholeFile::ReadInto(descriptor, buffer.Data() + length, capacity - length, &count);
		length += count;
		buffer.SetSize(length);
		if (status != B_OK || length < capacity)
			break;
		if (length > MAX_SIZE) {
			status = B_FILE_TOO_LARGE;
			break;
		}
		capacity = capacity > MAX_SIZE / 2 ? MAX_SIZE + 1 : capacity * 2;
	}
	buffer.SetSize(status == B_OK ? length : 0);
	return status;
}

status_t
DocumentFile::Read(BFileSaver& saver, std::string& text)
{
	return saver.ReadAll(&text, MAX_SIZE);
}

bool
DocumentFile::ChangedSince(const BFileSaver& saver)
{
	struct stat now;
	if (!saver.Exists() || stat(saver.Path(), &now) != 0)
		return false;
	const struct stat& then = saver.Stat();
	if (now.st_dev != then.st_dev || now.st_ino != then.st_ino)
		return false;
	return now.st_size != then.st_size || now.st_mtim.tv_sec != then.st_mtim.tv_sec ||
	       now.st_mtim.tv_nsec != then.st_mtim.tv_nsec;
}

std::string
DocumentFile::ReadCause(const char* path, status_t status)
{
	if (status == B_FILE_TOO_LARGE) {
		return "it is larger than " + std::to_string(MAX_SIZE >> 20) +
		       " MiB, the most a document may hold";
	}
	return SaveCause(path, status);
}

std::string
DocumentFile::SaveCause(const char* path, status_t status)
{
	switch (status) {
	case B_NOT_A_FILE:
		return std::string("it is ") + WholeFile::KindOf(path) + ", not a regular file";
	case B_FILE_REPLACED:
		return "the path now names another file than the one opened";
	case B_FILE_LINKED:
		return "the path has become a link since the file was opened";
	default:
		return strerror_status(status);
	}
}
