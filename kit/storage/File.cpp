// BFile: open modes mapped onto open(2), and positioned reads and writes on the descriptor.
#include <storage/File.h>

#include <storage/Entry.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Translates open modes into open(2) flags and does all reading and writing through the descriptor
// held by the BNode base. The SetTo overloads for entries and refs end in the path overload, which
// checks the mode and opens the file; a failure is recorded with _SetDescriptor so that InitCheck
// reports it later. Reads and writes first pass _CheckAccess, which judges access by the stored
// fMode, and both kinds of write then share one loop.
static const uint32 KNOWN_FLAGS =
        B_ACCESS_MODE_MASK | B_FAIL_IF_EXISTS | B_CREATE_FILE | B_ERASE_FILE | B_OPEN_AT_END;

// Writes everything, looping over short writes (a full disk reports them one at a time), at
// `position` or, when it is negative, at the file position. The bytes written before an error
// are reported rather than the error.
static ssize_t
write_fully(int fd, const void* buffer, size_t size, off_t position)
{
	size_t done = 0;
	while (done < size) {
		const char* from = (const char*)buffer + done;
		// With 10 bytes for position 100 and a first write of 4, the next round writes 6 bytes at
		// 104.
		ssize_t count = position < 0 ? write(fd, from, size - done)
		                             : pwrite(fd, from, size - done, position + (off_t)done);
		if (count < 0 && errno == EINTR)
			continue;
		// A count of 0 with bytes still to go is treated as an error, since looping on it might
		// never end.
		if (count <= 0)
			return done > 0 ? (ssize_t)done : count < 0 ? status_from_errno(errno) : B_IO_ERROR;
		done += (size_t)count;
	}
	return (ssize_t)done;
}

BFile::BFile() = default;

BFile::BFile(const char* path, uint32 openMode)
{
	SetTo(path, openMode);
}

BFile::BFile(const BEntry* entry, uint32 openMode)
{
	SetTo(entry, openMode);
}

BFile::BFile(const entry_ref* ref, uint32 openMode)
{
	SetTo(ref, openMode);
}

BFile::~BFile() = default;

status_t
BFile::SetTo(const char* path, uint32 openMode)
{
	Unset();
	// The two low bits give 0, 1 or 2 for a real access mode; 3 names none and is refused below.
	uint32 access = openMode & B_ACCESS_MODE_MASK;
	// Erasing asks for a write, so it is refused on a read-only open rather than done.
	if (path == nullptr || path[0] == '\0' || (openMode & ~KNOWN_FLAGS) != 0 ||
	    access == B_ACCESS_MODE_MASK || (access == B_READ_ONLY && (openMode & B_ERASE_FILE) != 0)) {
		_SetDescriptor(-1, B_BAD_VALUE);
		return B_BAD_VALUE;
	}

	int flags = O_CLOEXEC | O_NOCTTY;
	flags |= access == B_WRITE_ONLY ? O_WRONLY : access == B_READ_WRITE ? O_RDWR : O_RDONLY;
	if ((openMode & B_CREATE_FILE) != 0)
		flags |= O_CREAT;
	// O_EXCL is only defined together with O_CREAT, so B_FAIL_IF_EXISTS creates the file even
	// without B_CREATE_FILE.
	if ((openMode & B_FAIL_IF_EXISTS) != 0)
		flags |= O_CREAT | O_EXCL;
	if ((openMode & B_ERASE_FILE) != 0)
		flags |= O_TRUNC;
	if ((openMode & B_OPEN_AT_END) != 0)
		flags |= O_APPEND;

	int fd = open(path, flags, 0666);
	if (fd < 0) {
		status_t status = status_from_errno(errno);
		_SetDescriptor(-1, status);
		return status;
	}
	struct stat info;
	status_t status = B_OK;
	// Opening a folder read-only succeeds, so the type has to be checked on the open descriptor.
	if (fstat(fd, &info) != 0)
		status = status_from_errno(errno);
	else if (S_ISDIR(info.st_mode))
		status = B_IS_A_DIRECTORY;
	if (status != B_OK) {
		close(fd);
		_SetDescriptor(-1, status);
		return status;
	}
	_SetDescriptor(fd, B_OK);
	// Set only on success; after a failed SetTo it stays 0, as Unset left it.
	fMode = openMode;
	return B_OK;
}

status_t
BFile::SetTo(const BEntry* entry, uint32 openMode)
{
	if (entry == nullptr || entry->InitCheck() != B_OK) {
		Unset();
		// An invalid entry passes its own error on to the file.
		status_t status = entry == nullptr ? B_BAD_VALUE : entry->InitCheck();
		_SetDescriptor(-1, status);
		return status;
	}
	return SetTo(entry->Path(), openMode);
}

status_t
BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
	if (ref == nullptr || ref->Path() == nullptr) {
		Unset();
		_SetDescriptor(-1, B_BAD_VALUE);
		return B_BAD_VALUE;
	}
	return SetTo(ref->Path(), openMode);
}

void
BFile::Unset()
{
	BNode::Unset();
	fMode = 0;
}

bool
BFile::IsReadable() const
{
	// An unopened file has mode 0, which equals B_READ_ONLY, so the status must be tested as well.
	return InitCheck() == B_OK && (fMode & B_ACCESS_MODE_MASK) != B_WRITE_ONLY;
}

bool
BFile::IsWritable() const
{
	return InitCheck() == B_OK && (fMode & B_ACCESS_MODE_MASK) != B_READ_ONLY;
}

ssize_t
BFile::Read(void* buffer, size_t size)
{
	status_t status = _CheckAccess(buffer, size, READING);
	if (status != B_OK)
		return status;
	ssize_t count;
	// Only an interrupted read is repeated. A short count is returned as it is, unlike in Write,
	// which loops until everything is written.
	do
		count = read(_Descriptor(), buffer, size);
	while (count < 0 && errno == EINTR);
	return count < 0 ? status_from_errno(errno) : count;
}

ssize_t
BFile::Write(const void* buffer, size_t size)
{
	status_t status = _CheckAccess(buffer, size, WRITING);
	// The position -1 makes write_fully use write(), which advances the file position.
	return status != B_OK ? status : write_fully(_Descriptor(), buffer, size, -1);
}

ssize_t
BFile::ReadAt(off_t position, void* buffer, size_t size)
{
	if (InitCheck() == B_OK && position < 0)
		return B_BAD_VALUE;
	status_t status = _CheckAccess(buffer, size, READING);
	if (status != B_OK)
		return status;
	ssize_t count;
	do
		count = pread(_Descriptor(), buffer, size, position);
	while (count < 0 && errno == EINTR);
	return count < 0 ? status_from_errno(errno) : count;
}

ssize_t
BFile::WriteAt(off_t position, const void* buffer, size_t size)
{
	// A negative position must not get through, because write_fully would take it to mean the file
	// position. An unopened file skips this test and reports its own status from _CheckAccess.
	if (InitCheck() == B_OK && position < 0)
		return B_BAD_VALUE;
	status_t status = _CheckAccess(buffer, size, WRITING);
	return status != B_OK ? status : write_fully(_Descriptor(), buffer, size, position);
}

off_t
BFile::Seek(off_t position, uint32 seekMode)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	// Further modes that lseek may know on some systems are refused.
	if (seekMode != SEEK_SET && seekMode != SEEK_CUR && seekMode != SEEK_END)
		return B_BAD_VALUE;
	off_t result = lseek(_Descriptor(), position, (int)seekMode);
	return result < 0 ? status_from_errno(errno) : result;
}

off_t
BFile::Position() const
{
	if (InitCheck() != B_OK)
		return InitCheck();
	// Moving by 0 from the current place reports the position without changing it.
	off_t result = lseek(_Descriptor(), 0, SEEK_CUR);
	return result < 0 ? status_from_errno(errno) : result;
}

status_t
BFile::SetSize(off_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (size < 0)
		return B_BAD_VALUE;
	if (!IsWritable())
		return B_NOT_ALLOWED;
	// Growing the file fills the new part with zeros, and the file position does not move, even
	// when the file shrinks to less than it.
	return ftruncate(_Descriptor(), size) == 0 ? B_OK : status_from_errno(errno);
}

// What every read or write checks first: an open file, a buffer, and the access it needs.
status_t
BFile::_CheckAccess(const void* buffer, size_t size, Access access) const
{
	if (InitCheck() != B_OK)
		return InitCheck();
	// A null buffer is accepted for a size of 0.
	if (buffer == nullptr && size > 0)
		return B_BAD_VALUE;
	if (access == READING ? !IsReadable() : !IsWritable())
		return B_NOT_ALLOWED;
	return B_OK;
}

status_t
BFile::GetSize(off_t* size) const
{
	// The class must be named, as a plain GetSize call would call this method again without end.
	return BStatable::GetSize(size);
}
