// BStatable: the questions answered from one stat of the object.
#include <storage/Statable.h>

namespace {

// Stats `object` and hands the result to `read`, which fills the caller's `out`.
template <typename Value, typename Reader>
status_t
stat_field(const BStatable& object, Value* out, Reader read)
{
	// Checked before GetStat, so a null `out` yields B_BAD_VALUE even on an unset object.
	if (out == nullptr)
		return B_BAD_VALUE;
	struct stat info;
	status_t status = object.GetStat(&info);
	// On failure `out` keeps its former value.
	if (status == B_OK)
		*out = read(info);
	return status;
}

} // namespace

// False covers both another kind of object and a failed GetStat; call GetStat directly to tell
// them apart.
bool
BStatable::IsFile() const
{
	struct stat info;
	return GetStat(&info) == B_OK && S_ISREG(info.st_mode);
}

bool
BStatable::IsDirectory() const
{
	struct stat info;
	return GetStat(&info) == B_OK && S_ISDIR(info.st_mode);
}

// True only if the object's GetStat describes the link itself. An implementation that follows
// links reports on the target instead.
bool
BStatable::IsSymLink() const
{
	struct stat info;
	return GetStat(&info) == B_OK && S_ISLNK(info.st_mode);
}

status_t
BStatable::GetSize(off_t* size) const
{
	return stat_field(*this, size, [](const struct stat& info) { return info.st_size; });
}

status_t
BStatable::GetModificationTime(time_t* modificationTime) const
{
	return stat_field(*this, modificationTime,
	                  [](const struct stat& info) { return info.st_mtime; });
}

// Masks off the file type: a mode of 0100644 gives 0644.
status_t
BStatable::GetPermissions(mode_t* permissions) const
{
	return stat_field(*this, permissions,
	                  [](const struct stat& info) { return (mode_t)(info.st_mode & 07777); });
}

status_t
BStatable::GetOwner(uid_t* owner) const
{
	return stat_field(*this, owner, [](const struct stat& info) { return info.st_uid; });
}

// Both values come from one stat, so they belong together; an inode number identifies a file only
// along with its device. Neither is written on failure.
status_t
BStatable::GetNodeRef(dev_t* device, ino_t* node) const
{
	if (device == nullptr || node == nullptr)
		return B_BAD_VALUE;
	struct stat info;
	status_t status = GetStat(&info);
	if (status == B_OK) {
		*device = info.st_dev;
		*node = info.st_ino;
	}
	return status;
}
