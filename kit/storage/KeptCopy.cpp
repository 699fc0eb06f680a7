// Internal: finding and keeping the copies that in-place saves left when their writer ended.
#include <storage/private/KeptCopy.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace BPrivate {

namespace {

// The leaf is cut so that every name made from it stays within the file system's limit.
std::string
ShortLeaf(const std::string& leaf)
{
	return leaf.substr(0, 200);
}

// "." and the short leaf: the start of every name of the file's copies.
std::string
HiddenLeaf(const std::string& leaf)
{
	std::string name(1, '.');
	name += ShortLeaf(leaf);
	return name;
}

// 0 or the errno of the failure.
int
SetLock(int descriptor, short type, int command)
{
	struct flock lock = {};
	lock.l_type = type;
	lock.l_whence = SEEK_SET;
	while (fcntl(descriptor, command, &lock) != 0) {
		if (errno != EINTR)
			return errno;
	}
	return 0;
}

bool
SameContents(int first, int second, off_t size)
{
	char one[16 * 1024];
	char other[sizeof(one)];
	for (off_t position = 0; position < size;) {
		size_t wanted = size_t(std::min<off_t>(off_t(sizeof(one)), size - position));
		ssize_t count = pread(first, one, wanted, position);
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			return false;
		ssize_t otherCount;
		do
			otherCount = pread(second, other, size_t(count), position);
		while (otherCount < 0 && errno == EINTR);
		if (otherCount != count || memcmp(one, other, size_t(count)) != 0)
			return false;
		position += count;
	}
	return true;
}

// A path as a line of text: control bytes would act on the terminal.
std::string
Shown(const std::string& path)
{
	std::string shown;
	for (unsigned char byte : path) {
		if (byte < 0x20 || byte == 0x7f) {
			char escaped[8];
			snprintf(escaped, sizeof(escaped), "\\x%02x", byte);
			shown += escaped;
		} else {
			shown += char(byte);
		}
	}
	return shown;
}

} // namespace

std::vector<std::string>
names_in_folder(int folder, const std::string& start)
{
	std::vector<std::string> names;
	int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (listing < 0)
		return names;
	DIR* directory = fdopendir(listing);
	if (directory == nullptr) {
		close(listing);
		return names;
	}
	while (dirent* entry = readdir(directory)) {
		if (strncmp(entry->d_name, start.c_str(), start.size()) == 0 &&
		    strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
			names.push_back(entry->d_name);
	}
	closedir(directory);
	return names;
}

bool
named_by_ended_process(const std::string& name, const std::string& prefix)
{
	if (name.compare(0, prefix.size(), prefix) != 0)
		return false;
	const char* digits = name.c_str() + prefix.size();
	char* end = nullptr;
	long pid = strtol(digits, &end, 10);
	if (end == digits || *end != '-' || pid <= 0 || pid > INT_MAX || pid == getpid())
		return false;
	return kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

std::string
KeptCopy::Prefix(const std::string& leaf, const struct stat& file)
{
	char identity[64];
	snprintf(identity, sizeof(identity), "%llx-%llx-", (unsigned long long)file.st_dev,
	         (unsigned long long)file.st_ino);
	return HiddenLeaf(leaf) + ".old-" + identity;
}

status_t
KeptCopy::LockForWriting(int descriptor)
{
	int error = SetLock(descriptor, F_WRLCK, F_OFD_SETLKW);
	if (error == 0 || error == EINVAL || error == ENOLCK || error == EOPNOTSUPP)
		return B_OK;
	return status_from_errno(error);
}

bool
KeptCopy::TryLockForReading(int descriptor)
{
	return SetLock(descriptor, F_RDLCK, F_OFD_SETLK) == 0;
}

void
KeptCopy::Unlock(int descriptor)
{
	SetLock(descriptor, F_UNLCK, F_OFD_SETLK);
}

void
KeptCopy::Recover(int folder, const std::string& folderPath, const std::string& leaf,
                  const struct stat& fileStat, int file, const std::string& shownPath,
                  bool earlierNames, std::vector<std::string>* recovered)
{
	const std::string prefix = Prefix(leaf, fileStat);
	const std::string earlierPrefix = HiddenLeaf(leaf) + ".copy-";
	std::vector<std::string> copies;
	for (const std::string& name : names_in_folder(folder, HiddenLeaf(leaf) + ".")) {
		if (name.compare(0, prefix.size(), prefix) == 0 ||
		    (earlierNames && named_by_ended_process(name, earlierPrefix)))
			copies.push_back(name);
	}

	for (const std::string& name : copies) {
		struct stat info;
		// Only what the file's owner or this user made: anyone else's file under such a
		// name would be offered as the user's contents.
		if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
		    !S_ISREG(info.st_mode) || (info.st_uid != geteuid() && info.st_uid != fileStat.st_uid))
			continue;
		int copy = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
		struct stat now;
		// The save had not changed a byte yet, so the file itself holds what was kept.
		if (copy >= 0 && fstat(file, &now) == 0 && fstat(copy, &info) == 0 &&
		    now.st_size == info.st_size && SameContents(file, copy, now.st_size) &&
		    unlinkat(folder, name.c_str(), 0) == 0) {
			close(copy);
			continue;
		}
		recovered->push_back(Keep(folder, folderPath, name, copy, fileStat, leaf, shownPath,
		                          "a save that did not finish may have left it incomplete"));
		if (copy >= 0)
			close(copy);
	}
}

std::string
KeptCopy::Keep(int folder, const std::string& folderPath, const std::string& name, int copy,
               const struct stat& fileStat, const std::string& leaf, const std::string& shownPath,
               const char* reason)
{
	// Readable by whoever could read the file, as the file was: the copy was made private
	// to its writer, who may be another user than the file's owner (root tidying it).
	if (copy >= 0) {
		struct stat info;
		if (fstat(copy, &info) == 0 &&
		    (info.st_uid != fileStat.st_uid || info.st_gid != fileStat.st_gid))
			(void)!fchown(copy, fileStat.st_uid, fileStat.st_gid);
		fchmod(copy, fileStat.st_mode & 0777);
	}
	std::string kept = name;
	for (int number = 1; number < 100; number++) {
		std::string wanted = ShortLeaf(leaf) + ".recovered";
		if (number > 1) {
			wanted += '-';
			wanted += std::to_string(number);
		}
		// Never over another file, an earlier recovery file included.
		if (renameat2(folder, name.c_str(), folder, wanted.c_str(), RENAME_NOREPLACE) == 0) {
			kept = wanted;
			break;
		}
		if (errno == EINVAL || errno == ENOSYS) {
			if (linkat(folder, name.c_str(), folder, wanted.c_str(), 0) == 0) {
				unlinkat(folder, name.c_str(), 0);
				kept = wanted;
				break;
			}
		}
		if (errno != EEXIST)
			break;
	}
	fsync(folder);
	std::string path = folderPath == "/" ? std::string() : folderPath;
	path += '/';
	path += kept;
	fprintf(stderr, "kit: %s: %s; its contents from before that save are kept in %s\n",
	        Shown(shownPath).c_str(), reason, Shown(path).c_str());
	return path;
}

} // namespace BPrivate
