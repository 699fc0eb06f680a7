// Saving a file through a new file swapped in for it, or in place with a copy kept.
#include "FileSaver.h"

#include "WholeFile.h"

#include <storage/FindDirectory.h>
#include <storage/Path.h>
#include <storage/private/KeptCopy.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using BPrivate::KeptCopy;

const char* const SAVE_KIND = "save";

// Temporary names are ".<leaf>.<kind>-<pid>-<random>"; the leaf is cut so that the name
// stays within the file system's limit.
std::string
TemporaryPrefix(const std::string& leaf, const char* kind)
{
	std::string prefix(1, '.');
	prefix += leaf.substr(0, 200);
	prefix += '.';
	prefix += kind;
	prefix += '-';
	return prefix;
}

std::string
RandomSuffix()
{
	static std::atomic<uint32> counter{0};
	uint32 random = 0;
	if (getrandom(&random, sizeof(random), GRND_NONBLOCK) != sizeof(random))
		random = uint32(time(nullptr)) ^ (uint32(getpid()) << 12);
	char text[32];
	snprintf(text, sizeof(text), "%08x%04x", random, unsigned(counter++ & 0xffff));
	return text;
}

bool
SameNode(const struct stat& a, const struct stat& b)
{
	return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void
CloseDescriptor(int& descriptor)
{
	if (descriptor >= 0)
		close(descriptor);
	descriptor = -1;
}

} // namespace

BFileSaver::BFileSaver()
    : fFolder(-1), fFile(-1), fExists(false), fLocking(false), fFolderLocked(false),
      fReadStatus(B_NO_INIT), fStatus(B_NO_INIT), fStat{}
{
}

BFileSaver::~BFileSaver()
{
	Unset();
}

void
BFileSaver::Unset()
{
	// Closing the descriptors gives up the lock.
	CloseDescriptor(fFile);
	CloseDescriptor(fFolder);
	fPath.clear();
	fLeaf.clear();
	fFolderPath.clear();
	fRecovered.clear();
	fExists = false;
	fLocking = false;
	fFolderLocked = false;
	fReadStatus = B_NO_INIT;
	fStatus = B_NO_INIT;
	fStat = {};
}

status_t
BFileSaver::SetTo(const char* path, uint32 flags)
{
	Unset();
	if (path == nullptr || path[0] == '\0')
		return fStatus = B_BAD_VALUE;
	fPath = path;
	// A file replaced between the steps of opening it is opened again.
	for (int attempt = 0; attempt < 10000; attempt++) {
		status_t status = _Open(flags);
		if (status == B_OK && (flags & B_SAVER_LOCK) != 0)
			status = _Lock();
		if (status != B_FILE_REPLACED) {
			if (status != B_OK) {
				std::string kept = fPath;
				Unset();
				fPath = kept;
			} else {
				_Recover();
			}
			return fStatus = status;
		}
		std::string kept = fPath;
		Unset();
		fPath = kept;
	}
	return fStatus = B_FILE_REPLACED;
}

status_t
BFileSaver::_Open(uint32 flags)
{
	fLocking = (flags & B_SAVER_LOCK) != 0;
	// The node first, without reading it: opening a device can have effects of its own.
	int node = open(fPath.c_str(), O_PATH | O_CLOEXEC);
	std::string resolvedFolder;
	if (node >= 0) {
		struct stat info;
		if (fstat(node, &info) != 0) {
			status_t status = status_from_errno(errno);
			close(node);
			return status;
		}
		close(node);
		if (S_ISDIR(info.st_mode))
			return B_IS_A_DIRECTORY;
		if (!S_ISREG(info.st_mode))
			return B_NOT_A_FILE;
		char resolved[PATH_MAX];
		if (realpath(fPath.c_str(), resolved) == nullptr)
			return status_from_errno(errno);
		std::string target = resolved;
		size_t slash = target.rfind('/');
		resolvedFolder = slash == 0 ? "/" : target.substr(0, slash);
		fLeaf = target.substr(slash + 1);
		fStat = info;
		fExists = true;
	} else if (errno == ENOENT) {
		struct stat linkInfo;
		// A link whose file is missing would be replaced by a file of its own.
		if (lstat(fPath.c_str(), &linkInfo) == 0)
			return S_ISLNK(linkInfo.st_mode) ? B_ENTRY_NOT_FOUND : B_FILE_REPLACED;
		std::string wanted = fPath;
		while (wanted.size() > 1 && wanted.back() == '/')
			wanted.pop_back();
		size_t slash = wanted.rfind('/');
		std::string folder = slash == std::string::npos ? "."
		                     : slash == 0               ? "/"
		                                                : wanted.substr(0, slash);
		fLeaf = slash == std::string::npos ? wanted : wanted.substr(slash + 1);
		if (fLeaf.empty() || fLeaf == "." || fLeaf == "..")
			return B_BAD_VALUE;
		char resolved[PATH_MAX];
		if (realpath(folder.c_str(), resolved) == nullptr)
			return status_from_errno(errno);
		resolvedFolder = resolved;
		fExists = false;
	} else {
		return status_from_errno(errno);
	}

	fFolderPath = resolvedFolder;
	fFolder = open(resolvedFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fFolder < 0 && errno == EACCES)
		fFolder = open(resolvedFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
	if (fFolder < 0)
		return status_from_errno(errno);

	// From here on the file is reached through its folder only, and never through a link.
	struct stat info;
	if (fstatat(fFolder, fLeaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
		if (errno != ENOENT)
			return status_from_errno(errno);
		if (fExists)
			return B_FILE_REPLACED;
		fReadStatus = B_ENTRY_NOT_FOUND;
		return B_OK;
	}
	if (!fExists || !_Same(info))
		return B_FILE_REPLACED;
	fFile = openat(fFolder, fLeaf.c_str(),
	               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
	if (fFile < 0) {
		if (errno != EACCES)
			return errno == ELOOP ? B_FILE_REPLACED : status_from_errno(errno);
		// A file the process may not read can still be one it may write.
		fReadStatus = B_PERMISSION_DENIED;
		fFile = openat(fFolder, fLeaf.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
		if (fFile < 0)
			return status_from_errno(errno);
	} else {
		fReadStatus = B_OK;
		fcntl(fFile, F_SETFL, fcntl(fFile, F_GETFL) & ~O_NONBLOCK);
	}
	if (fstat(fFile, &info) != 0)
		return status_from_errno(errno);
	if (!_Same(info))
		return B_FILE_REPLACED;
	fStat = info;
	return B_OK;
}

status_t
BFileSaver::_Lock()
{
	if (fExists) {
		// A file that cannot be read has no descriptor to lock; it is saved unlocked.
		if (fReadStatus != B_OK)
			return B_OK;
		while (flock(fFile, LOCK_EX) != 0) {
			if (errno != EINTR)
				return status_from_errno(errno);
		}
		// The holder before may have swapped in a new file: that one is then locked.
		struct stat info;
		if (fstatat(fFolder, fLeaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !_Same(info))
			return B_FILE_REPLACED;
		return B_OK;
	}
	// No file yet: the folder stands for it until the first save makes one.
	while (flock(fFolder, LOCK_EX) != 0) {
		if (errno == EBADF)
			return B_OK;
		if (errno != EINTR)
			return status_from_errno(errno);
	}
	fFolderLocked = true;
	struct stat info;
	if (fstatat(fFolder, fLeaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
		return B_FILE_REPLACED;
	return B_OK;
}

bool
BFileSaver::_Same(const struct stat& info) const
{
	return S_ISREG(info.st_mode) && SameNode(info, fStat);
}

status_t
BFileSaver::_Rewind()
{
	if (fStatus != B_OK)
		return fStatus;
	if (fReadStatus != B_OK)
		return fReadStatus;
	if (lseek(fFile, 0, SEEK_SET) < 0)
		return status_from_errno(errno);
	return B_OK;
}

status_t
BFileSaver::ReadAll(std::string* contents, size_t maxSize)
{
	contents->clear();
	status_t status = _Rewind();
	return status == B_OK ? WholeFile::Read(fFile, contents, maxSize) : status;
}

status_t
BFileSaver::ReadStart(char* buffer, size_t capacity, size_t* length)
{
	*length = 0;
	status_t status = _Rewind();
	return status == B_OK ? WholeFile::ReadInto(fFile, buffer, capacity, length) : status;
}

status_t
BFileSaver::Save(const void* data, size_t size, uint32 flags)
{
	if (fStatus != B_OK)
		return fStatus;
	fRecovered.clear();
	_RemoveStale(fFolder);
	_Recover();
	if (!fExists)
		return _SaveNew(data, size);
	return _SaveOver(data, size, flags);
}

status_t
BFileSaver::_SaveNew(const void* data, size_t size)
{
	std::string name;
	int temporary = -1;
	status_t status = _MakeTemporary(SAVE_KIND, 0666, &name, &temporary);
	if (status != B_OK)
		return status;
	status = WholeFile::Write(temporary, data, size);
	if (status == B_OK && fsync(temporary) != 0)
		status = status_from_errno(errno);
	if (status == B_OK && fLocking)
		flock(temporary, LOCK_EX | LOCK_NB);
	if (status == B_OK) {
		// Never over a file or link that appeared since the saver was set.
		if (renameat2(fFolder, name.c_str(), fFolder, fLeaf.c_str(), RENAME_NOREPLACE) != 0) {
			if (errno == EINVAL || errno == ENOSYS) {
				if (linkat(fFolder, name.c_str(), fFolder, fLeaf.c_str(), 0) != 0)
					status = status_from_errno(errno);
			} else {
				status = status_from_errno(errno);
			}
			unlinkat(fFolder, name.c_str(), 0);
		}
		if (status == B_FILE_EXISTS) {
			struct stat info;
			bool link = fstatat(fFolder, fLeaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
			            S_ISLNK(info.st_mode);
			status = link ? B_FILE_LINKED : B_FILE_REPLACED;
		}
	}
	if (status != B_OK) {
		unlinkat(fFolder, name.c_str(), 0);
		close(temporary);
		return status;
	}
	fsync(fFolder);
	_Adopt(temporary);
	return B_OK;
}

status_t
BFileSaver::_SaveOver(const void* data, size_t size, uint32 flags)
{
	struct stat info;
	if (fstatat(fFolder, fLeaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
		if (errno != ENOENT)
			return status_from_errno(errno);
		// Removed since it was opened: made again, with the mode it had.
		mode_t mode = fStat.st_mode & 07777;
		status_t status = _SaveNew(data, size);
		if (status == B_OK)
			fchmod(fFile, mode);
		if (status == B_OK && fstat(fFile, &fStat) != 0)
			return status_from_errno(errno);
		return status;
	}
	if (S_ISLNK(info.st_mode))
		return B_FILE_LINKED;
	if (!S_ISREG(info.st_mode))
		return B_NOT_A_FILE;
	if (!SameNode(info, fStat))
		return B_FILE_REPLACED;

	// Opening the file for writing asks exactly what an in-place write would be asked.
	int writer = openat(fFolder, fLeaf.c_str(),
	                    O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
	if (writer < 0)
		return errno == ELOOP ? B_FILE_LINKED : status_from_errno(errno);
	status_t status = B_OK;
	if (fstat(writer, &info) != 0)
		status = status_from_errno(errno);
	else if (!_Same(info))
		status = B_FILE_REPLACED;
	if (status != B_OK) {
		close(writer);
		return status;
	}
	fStat = info;

	bool inPlace = info.st_nlink > 1 || ((flags & B_SAVE_KEEP_TAIL) != 0 && fReadStatus != B_OK);
	std::string name;
	int temporary = -1;
	if (!inPlace) {
		status = _MakeTemporary(SAVE_KIND, 0600, &name, &temporary);
		if (status == B_PERMISSION_DENIED || status == B_NOT_ALLOWED) {
			inPlace = true;
			status = B_OK;
		}
	}
	if (status == B_OK && !inPlace && !_CarryOver(writer, temporary)) {
		unlinkat(fFolder, name.c_str(), 0);
		CloseDescriptor(temporary);
		inPlace = true;
	}
	if (status == B_OK && inPlace) {
		status = _WriteInPlace(writer, data, size, flags);
		close(writer);
		if (status == B_OK && fstat(fFile, &info) == 0)
			fStat = info;
		return status;
	}
	close(writer);
	if (status != B_OK)
		return status;

	status = WholeFile::Write(temporary, data, size);
	if (status == B_OK && (flags & B_SAVE_KEEP_TAIL) != 0 && fStat.st_size > off_t(size))
		status = WholeFile::CopyTail(fFile, off_t(size), temporary);
	if (status == B_OK && fsync(temporary) != 0)
		status = status_from_errno(errno);
	if (status == B_OK)
		status = _Swap(temporary, name);
	if (status != B_OK) {
		unlinkat(fFolder, name.c_str(), 0);
		close(temporary);
		return status;
	}
	_Adopt(temporary);
	return B_OK;
}

status_t
BFileSaver::_Swap(int temporary, const std::string& temporaryName)
{
	if (fLocking)
		flock(temporary, LOCK_EX | LOCK_NB);
	// An exchange leaves the old file under the temporary name, where it can be checked:
	// when something else had taken the file's place meanwhile, it is put back.
	if (renameat2(fFolder, temporaryName.c_str(), fFolder, fLeaf.c_str(), RENAME_EXCHANGE) == 0) {
		struct stat info = {};
		if (fstatat(fFolder, temporaryName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
		    !SameNode(info, fStat)) {
			bool link = S_ISLNK(info.st_mode);
			renameat2(fFolder, temporaryName.c_str(), fFolder, fLeaf.c_str(), RENAME_EXCHANGE);
			return link ? B_FILE_LINKED : B_FILE_REPLACED;
		}
		unlinkat(fFolder, temporaryName.c_str(), 0);
		fsync(fFolder);
		return B_OK;
	}
	if (errno != EINVAL && errno != ENOSYS)
		return status_from_errno(errno);
	// A file system without the exchange: checked just before the rename.
	struct stat info;
	if (fstatat(fFolder, fLeaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
		return status_from_errno(errno);
	if (S_ISLNK(info.st_mode))
		return B_FILE_LINKED;
	if (!_Same(info))
		return B_FILE_REPLACED;
	if (renameat(fFolder, temporaryName.c_str(), fFolder, fLeaf.c_str()) != 0)
		return status_from_errno(errno);
	fsync(fFolder);
	return B_OK;
}

status_t
BFileSaver::_WriteInPlace(int writer, const void* data, size_t size, uint32 flags)
{
	// Writers in place take turns; the lock also tells openers that the copy is not left over.
	status_t status = KeptCopy::LockForWriting(writer);
	struct stat info;
	if (status == B_OK && fstat(writer, &info) != 0)
		status = status_from_errno(errno);
	if (status == B_OK && !_Same(info))
		status = B_FILE_REPLACED;
	if (status != B_OK)
		return status;
	fStat = info;

	// The old contents are copied aside first, so that a failed write can be undone.
	off_t oldSize = fStat.st_size;
	int copy = -1;
	std::string copyName;
	int copyFolder = fFolder;
	std::string copyFolderPath = fFolderPath;
	if (oldSize > 0 && fReadStatus == B_OK) {
		status = _KeepOldContents(&copyFolder, &copyFolderPath, &copyName, &copy);
		if (status != B_OK)
			return status;
	}

	bool truncate = (flags & B_SAVE_KEEP_TAIL) == 0 || off_t(size) >= oldSize;
	status = WholeFile::WriteAt(writer, 0, data, size);
	if (status == B_OK && truncate && ftruncate(writer, off_t(size)) != 0)
		status = status_from_errno(errno);
	if (status == B_OK && fsync(writer) != 0)
		status = status_from_errno(errno);
	bool restored = true;
	if (status != B_OK && copy >= 0) {
		// Put the old bytes back; they fitted before, so they fit again.
		char buffer[64 * 1024];
		for (off_t position = 0; restored && position < oldSize;) {
			ssize_t count = pread(copy, buffer, sizeof(buffer), position);
			if (count < 0 && errno == EINTR)
				continue;
			restored = count > 0 &&
			           WholeFile::WriteAt(writer, position, buffer, size_t(count)) == B_OK;
			position += count;
		}
		restored = restored && ftruncate(writer, oldSize) == 0 && fsync(writer) == 0;
	} else if (status != B_OK) {
		ftruncate(writer, oldSize);
		fsync(writer);
	}
	if (copy >= 0) {
		if (restored) {
			unlinkat(copyFolder, copyName.c_str(), 0);
		} else {
			// The file may be torn: its old contents are the only whole ones left.
			fRecovered.push_back(KeptCopy::Keep(copyFolder, copyFolderPath, copyName, copy, fStat,
			                                    fLeaf, fPath, "a failed save could not be undone"));
		}
		close(copy);
	}
	if (copyFolder >= 0 && copyFolder != fFolder)
		close(copyFolder);
	return status;
}

status_t
BFileSaver::_KeepOldContents(int* copyFolder, std::string* copyFolderPath, std::string* copyName,
                             int* copy)
{
	// Made under a temporary name and given the copy's name only once whole, so that a
	// copy under its own name always holds all of the old contents.
	std::string making;
	status_t status = _MakeTemporary(SAVE_KIND, 0600, &making, copy);
	if (status == B_PERMISSION_DENIED || status == B_NOT_ALLOWED || status == B_READ_ONLY_DEVICE) {
		// A folder where nothing can be made: the copy goes to the private folder.
		BPath temporaryFolder;
		status = find_directory(B_SYSTEM_TEMP_DIRECTORY, &temporaryFolder, true);
		if (status == B_OK) {
			*copyFolder = open(temporaryFolder.Path(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
			status = *copyFolder < 0 ? status_from_errno(errno) : B_OK;
			*copyFolderPath = temporaryFolder.Path();
		}
		if (status == B_OK) {
			_RemoveStale(*copyFolder);
			status = _MakeTemporary(SAVE_KIND, 0600, &making, copy, *copyFolder);
		}
	}
	if (status == B_OK)
		status = WholeFile::CopyTail(fFile, 0, *copy);
	if (status == B_OK && fsync(*copy) != 0)
		status = status_from_errno(errno);
	if (status == B_OK) {
		*copyName = KeptCopy::Prefix(fLeaf, fStat) + RandomSuffix();
		// The name is a fresh random one, so a plain rename serves where the file system
		// cannot be told not to replace.
		int renamed = renameat2(*copyFolder, making.c_str(), *copyFolder, copyName->c_str(),
		                        RENAME_NOREPLACE);
		if (renamed != 0 && (errno == EINVAL || errno == ENOSYS))
			renamed = renameat(*copyFolder, making.c_str(), *copyFolder, copyName->c_str());
		if (renamed != 0)
			status = status_from_errno(errno);
		else
			fsync(*copyFolder);
	}
	if (status != B_OK) {
		if (*copy >= 0) {
			unlinkat(*copyFolder, making.c_str(), 0);
			CloseDescriptor(*copy);
		}
		if (*copyFolder >= 0 && *copyFolder != fFolder)
			close(*copyFolder);
		*copyFolder = fFolder;
		*copyFolderPath = fFolderPath;
	}
	return status;
}

status_t
BFileSaver::_MakeTemporary(const char* kind, mode_t mode, std::string* name, int* descriptor,
                           int folder) const
{
	if (folder < 0)
		folder = fFolder;
	std::string prefix = TemporaryPrefix(fLeaf, kind) + std::to_string(getpid()) + "-";
	for (int attempt = 0; attempt < 100; attempt++) {
		*name = prefix + RandomSuffix();
		*descriptor = openat(folder, name->c_str(),
		                     O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
		if (*descriptor >= 0)
			return B_OK;
		if (errno != EEXIST)
			return status_from_errno(errno);
	}
	return B_FILE_EXISTS;
}

bool
BFileSaver::_CarryOver(int from, int to) const
{
	struct stat made;
	if (fstat(to, &made) != 0)
		return false;
	// Owner first: changing it clears the set-id bits, which the mode then restores.
	if (made.st_uid != fStat.st_uid || made.st_gid != fStat.st_gid) {
		if (fchown(to, fStat.st_uid, fStat.st_gid) != 0)
			return false;
	}
	ssize_t listSize = flistxattr(from, nullptr, 0);
	if (listSize < 0 && errno != ENOTSUP)
		return false;
	if (listSize > 0) {
		std::vector<char> names(size_t(listSize) + 1, '\0');
		listSize = flistxattr(from, names.data(), names.size());
		if (listSize < 0)
			return false;
		std::vector<char> value;
		for (size_t offset = 0; offset < size_t(listSize);) {
			const char* attribute = names.data() + offset;
			offset += strlen(attribute) + 1;
			ssize_t valueSize = fgetxattr(from, attribute, nullptr, 0);
			if (valueSize < 0)
				return false;
			value.resize(size_t(valueSize) + 1);
			valueSize = fgetxattr(from, attribute, value.data(), value.size());
			if (valueSize < 0 || fsetxattr(to, attribute, value.data(), size_t(valueSize), 0) != 0)
				return false;
		}
	}
	return fchmod(to, fStat.st_mode & 07777) == 0;
}

void
BFileSaver::_Adopt(int descriptor)
{
	CloseDescriptor(fFile);
	fFile = descriptor;
	fReadStatus = B_OK;
	fExists = true;
	fstat(fFile, &fStat);
	if (fFolderLocked) {
		// The new file carries the lock from now on.
		flock(fFolder, LOCK_UN);
		fFolderLocked = false;
	}
}

void
BFileSaver::_RemoveStale(int folder) const
{
	// Only new files that were never swapped in: a kept copy of old contents is recovered,
	// never removed.
	const std::string prefix = TemporaryPrefix(fLeaf, SAVE_KIND);
	for (const std::string& name : BPrivate::names_in_folder(folder, prefix)) {
		if (!BPrivate::named_by_ended_process(name, prefix))
			continue;
		struct stat info;
		if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
		    S_ISREG(info.st_mode) && info.st_uid == geteuid())
			unlinkat(folder, name.c_str(), 0);
	}
}

void
BFileSaver::_Recover()
{
	if (!fExists || fReadStatus != B_OK || fFile < 0)
		return;
	// Held while looking, so that no writer in place can start or be at work meanwhile.
	if (!KeptCopy::TryLockForReading(fFile))
		return;
	KeptCopy::Recover(fFolder, fFolderPath, fLeaf, fStat, fFile, fPath, true, &fRecovered);
	// Copies of files in folders that take no new file lie in the private folder.
	if (faccessat(fFolder, ".", W_OK | X_OK, AT_EACCESS) != 0) {
		BPath temporaryFolder;
		if (find_directory(B_SYSTEM_TEMP_DIRECTORY, &temporaryFolder, true) == B_OK) {
			int folder = open(temporaryFolder.Path(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
			if (folder >= 0) {
				KeptCopy::Recover(folder, temporaryFolder.Path(), fLeaf, fStat, fFile, fPath, false,
				                  &fRecovered);
				close(folder);
			}
		}
	}
	KeptCopy::Unlock(fFile);
}
