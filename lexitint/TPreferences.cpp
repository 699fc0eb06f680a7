// A settings message that loads itself from a file and writes itself back when destroyed.
#include "TPreferences.h"

#include <storage/File.h>
#include <storage/FindDirectory.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

TPreferences::TPreferences(const char* filename) : BMessage('pref')
{
	fStatus = find_directory(B_USER_SETTINGS_DIRECTORY, &fPath, false, nullptr);
	if (fStatus != B_OK)
		return;

	// The name is joined as given: a folder part stays, and the folder is never made here.
	fPath.Append(filename, false);

	BFile file;
	fStatus = file.SetTo(fPath.Path(), B_READ_ONLY);
	if (fStatus != B_OK)
		return;
	fStatus = Unflatten(&file);
}

TPreferences::~TPreferences()
{
	// Written whatever the load gave, so that a missing file is created.
	if (fPath.Path() != nullptr)
		_Save();
}

status_t
TPreferences::_Save() const
{
	ssize_t size = FlattenedSize();
	if (size < 0)
		return status_t(size);
	std::vector<char> flat(size_t(size), 0);
	status_t status = Flatten(flat.data(), size);
	if (status != B_OK)
		return status;

	// A link is followed, so that a settings file kept elsewhere stays where it is.
	std::string target = fPath.Path();
	char resolved[PATH_MAX];
	struct stat linkStat;
	if (lstat(target.c_str(), &linkStat) == 0 && S_ISLNK(linkStat.st_mode)) {
		if (realpath(target.c_str(), resolved) == nullptr)
			return status_from_errno(errno);
		target = resolved;
	}
	// The new contents go to a file of their own beside the old one, which is replaced only
	// once they are all on the disk: a full disk or a refused write leaves the old file whole.
	// The new file gets the umask's permissions from open, then an old file's own.
	std::string temporary;
	int fd = -1;
	for (int attempt = 0; fd < 0 && attempt < 100; attempt++) {
		temporary = target + ".new-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
		fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
		if (fd < 0 && errno != EEXIST)
			break;
	}
	if (fd < 0)
		return status_from_errno(errno);
	struct stat oldStat;
	bool replacing = stat(target.c_str(), &oldStat) == 0;
	status = _WriteAll(fd, flat.data(), flat.size());
	// The file was always rewritten from its first byte without being truncated, so bytes
	// of an earlier, longer save stay behind the new message; the new file keeps them too.
	if (status == B_OK && replacing && oldStat.st_size > off_t(flat.size()))
		status = _CopyTail(target.c_str(), off_t(flat.size()), fd);
	if (status == B_OK && replacing && fchmod(fd, oldStat.st_mode & 07777) != 0)
		status = status_from_errno(errno);
	if (status == B_OK && fsync(fd) != 0)
		status = status_from_errno(errno);
	if (close(fd) != 0 && status == B_OK)
		status = status_from_errno(errno);
	if (status == B_OK && rename(temporary.c_str(), target.c_str()) != 0)
		status = status_from_errno(errno);
	if (status != B_OK)
		unlink(temporary.c_str());
	return status;
}

status_t
TPreferences::_CopyTail(const char* oldPath, off_t from, int fd)
{
	int oldFd = open(oldPath, O_RDONLY | O_CLOEXEC);
	// An old file that cannot be read any more has no tail worth keeping.
	if (oldFd < 0)
		return B_OK;
	status_t status = B_OK;
	char buffer[8192];
	for (off_t position = from;;) {
		ssize_t count = pread(oldFd, buffer, sizeof(buffer), position);
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			break;
		status = _WriteAll(fd, buffer, size_t(count));
		if (status != B_OK)
			break;
		position += count;
	}
	close(oldFd);
	return status;
}

status_t
TPreferences::_WriteAll(int fd, const char* data, size_t size)
{
	while (size > 0) {
		ssize_t written = write(fd, data, size);
		if (written < 0) {
			if (errno == EINTR)
				continue;
			return status_from_errno(errno);
		}
		data += written;
		size -= size_t(written);
	}
	return B_OK;
}

status_t
TPreferences::SetBool(const char* name, bool value)
{
	return HasBool(name, 0) ? ReplaceBool(name, 0, value) : AddBool(name, value);
}

status_t
TPreferences::SetInt8(const char* name, int8 value)
{
	return HasInt8(name, 0) ? ReplaceInt8(name, 0, value) : AddInt8(name, value);
}

status_t
TPreferences::SetInt16(const char* name, int16 value)
{
	return HasInt16(name, 0) ? ReplaceInt16(name, 0, value) : AddInt16(name, value);
}

status_t
TPreferences::SetInt32(const char* name, int32 value)
{
	return HasInt32(name, 0) ? ReplaceInt32(name, 0, value) : AddInt32(name, value);
}

status_t
TPreferences::SetInt64(const char* name, int64 value)
{
	return HasInt64(name, 0) ? ReplaceInt64(name, 0, value) : AddInt64(name, value);
}

status_t
TPreferences::SetFloat(const char* name, float value)
{
	return HasFloat(name, 0) ? ReplaceFloat(name, 0, value) : AddFloat(name, value);
}

status_t
TPreferences::SetDouble(const char* name, double value)
{
	return HasDouble(name, 0) ? ReplaceDouble(name, 0, value) : AddDouble(name, value);
}

status_t
TPreferences::SetString(const char* name, const char* value)
{
	return HasString(name, 0) ? ReplaceString(name, 0, value) : AddString(name, value);
}

status_t
TPreferences::SetPoint(const char* name, BPoint value)
{
	return HasPoint(name, 0) ? ReplacePoint(name, 0, value) : AddPoint(name, value);
}

status_t
TPreferences::SetRect(const char* name, BRect value)
{
	return HasRect(name, 0) ? ReplaceRect(name, 0, value) : AddRect(name, value);
}

status_t
TPreferences::SetMessage(const char* name, const BMessage* value)
{
	return HasMessage(name, 0) ? ReplaceMessage(name, 0, value) : AddMessage(name, value);
}

status_t
TPreferences::SetFlat(const char* name, const BFlattenable* value)
{
	// Presence is asked of the object itself, which knows its type code.
	return HasFlat(name, value) ? ReplaceFlat(name, 0, value) : AddFlat(name, value, 1);
}
