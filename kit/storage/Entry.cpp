// BEntry: an absolute entry path, resolved once when set.
#include <storage/Entry.h>

#include <storage/Path.h>
#include <storage/private/PathResolution.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace BPrivate;

// Holds one path string and a status, and answers queries with fresh system calls on that path, so
// nothing about the file itself is cached. The SetTo overloads for a folder and leaf or for a ref
// reduce their input to one path and pass it to the path overload, which stores what the resolve
// helpers return. The constructors drop the result, so a caller learns of a failure through
// InitCheck.
BEntry::BEntry() : fStatus(B_NO_INIT)
{
}

BEntry::BEntry(const char* path, bool traverse) : fStatus(B_NO_INIT)
{
	SetTo(path, traverse);
}

BEntry::BEntry(const char* directory, const char* leaf, bool traverse) : fStatus(B_NO_INIT)
{
	SetTo(directory, leaf, traverse);
}

BEntry::BEntry(const entry_ref* ref, bool traverse) : fStatus(B_NO_INIT)
{
	SetTo(ref, traverse);
}

BEntry::BEntry(const BEntry& other) = default;

BEntry::~BEntry() = default;

BEntry& BEntry::operator=(const BEntry& other) = default;

bool
BEntry::operator==(const BEntry& other) const
{
	// Entries that are not valid compare equal whatever their error: one with B_NO_INIT equals one
	// with B_BAD_VALUE. A valid entry never equals an invalid one.
	if (fStatus != B_OK || other.fStatus != B_OK)
		return fStatus != B_OK && other.fStatus != B_OK;
	return fPath == other.fPath;
}

status_t
BEntry::SetTo(const char* path, bool traverse)
{
	Unset();
	std::string resolved;
	status_t status = traverse ? resolve_entry_path_traversing(path, &resolved)
	                           : resolve_entry_path(path, &resolved);
	if (status != B_OK)
		return fStatus = status;
	fPath = resolved;
	return fStatus = B_OK;
}

status_t
BEntry::SetTo(const char* directory, const char* leaf, bool traverse)
{
	// An absolute leaf such as "/etc" is refused rather than joined, while a null leaf is passed
	// on to join_path.
	if (directory == nullptr || (leaf != nullptr && leaf[0] == '/')) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(join_path(directory, leaf).c_str(), traverse);
}

status_t
BEntry::SetTo(const entry_ref* ref, bool traverse)
{
	if (ref == nullptr || ref->Path() == nullptr) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(ref->Path(), traverse);
}

void
BEntry::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}

status_t
BEntry::InitCheck() const
{
	return fStatus;
}

bool
BEntry::Exists() const
{
	struct stat info;
	// lstat does not follow a link at the leaf, so a link whose target is missing still exists.
	// Any lstat error reads as false, not only a missing file.
	return fStatus == B_OK && lstat(fPath.c_str(), &info) == 0;
}

status_t
BEntry::GetRef(entry_ref* ref) const
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	std::string folder;
	// The root folder is its own parent; its ref names "." in it.
	bool isRoot = parent_path(fPath, &folder) != B_OK;
	if (isRoot)
		folder = fPath;
	struct stat info;
	// The ref identifies the folder, not the entry, so this works for a leaf that does not exist
	// but fails once the folder is gone.
	if (stat(folder.c_str(), &info) != 0)
		return status_from_errno(errno);
	entry_ref result(info.st_dev, info.st_ino, isRoot ? "." : fPath.c_str() + leaf_offset(fPath));
	if (result.name == nullptr)
		return B_NO_MEMORY;
	// The constructor leaves the ref's path empty. Without this line Path() would be null and
	// SetTo would refuse the ref.
	result.fPath = fPath;
	*ref = result;
	return B_OK;
}

status_t
BEntry::GetPath(BPath* path) const
{
	if (path == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	return path->SetTo(fPath.c_str());
}

status_t
BEntry::GetName(char* buffer) const
{
	if (buffer == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	const char* leaf = fPath.c_str() + leaf_offset(fPath);
	// The terminator needs a byte too, so the longest name that fits has B_FILE_NAME_LENGTH - 1
	// bytes.
	if (strlen(leaf) >= B_FILE_NAME_LENGTH)
		return B_NAME_TOO_LONG;
	strcpy(buffer, leaf);
	return B_OK;
}

status_t
BEntry::GetParent(BEntry* parent) const
{
	if (parent == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	// The result is gathered in a local string, so an entry may be passed as its own parent, and a
	// failure leaves the parent untouched.
	std::string folder;
	status_t status = parent_path(fPath, &folder);
	if (status != B_OK)
		return status;
	// The folder is already resolved, so it becomes the parent's path as it is.
	parent->fPath = folder;
	parent->fStatus = B_OK;
	return B_OK;
}

status_t
BEntry::GetParent(BPath* parent) const
{
	if (parent == nullptr)
		return B_BAD_VALUE;
	BEntry folder;
	status_t status = GetParent(&folder);
	if (status != B_OK)
		return status;
	return parent->SetTo(&folder);
}

status_t
BEntry::Remove()
{
	if (fStatus != B_OK)
		return fStatus;
	struct stat info;
	if (lstat(fPath.c_str(), &info) != 0)
		return status_from_errno(errno);
	// Because lstat was used, a link to a folder is unlinked and its target stays.
	int result = S_ISDIR(info.st_mode) ? rmdir(fPath.c_str()) : unlink(fPath.c_str());
	return result == 0 ? B_OK : status_from_errno(errno);
}

status_t
BEntry::Rename(const char* path, bool clobber)
{
	if (fStatus != B_OK)
		return fStatus;
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	std::string folder;
	if (parent_path(fPath, &folder) != B_OK)
		return B_NOT_ALLOWED;
	std::string target;
	// For the entry "/a/b", the path "c" is joined to "/a" and becomes "/a/c".
	status_t status =
	        resolve_entry_path(path[0] == '/' ? path : join_path(folder, path).c_str(), &target);
	if (status != B_OK)
		return status;

	int result;
	if (clobber) {
		result = rename(fPath.c_str(), target.c_str());
	} else {
		// The kernel refuses to replace in the same step, so no file can slip in between.
		result = renameat2(AT_FDCWD, fPath.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
		// EINVAL has other causes as well, such as moving a folder into itself; the plain rename
		// below then fails with it again.
		if (result != 0 && errno == EINVAL) {
			// A file system without that flag: check first, at the cost of a small race.
			struct stat info;
			if (lstat(target.c_str(), &info) == 0)
				return B_FILE_EXISTS;
			result = rename(fPath.c_str(), target.c_str());
		}
	}
	if (result != 0)
		return status_from_errno(errno);
	// Changed only after the move succeeded, so a failed rename leaves the entry at its old path.
	fPath = target;
	return B_OK;
}

status_t
BEntry::GetStat(struct stat* stat) const
{
	if (stat == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	return lstat(fPath.c_str(), stat) == 0 ? B_OK : status_from_errno(errno);
}

const char*
BEntry::Path() const
{
	// The pointer leads into fPath, so it lasts only until the entry is changed or destroyed.
	return fStatus == B_OK ? fPath.c_str() : nullptr;
}
