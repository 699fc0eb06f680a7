// BStatable: what can be asked of anything that has file system metadata.
#ifndef _STATABLE_H
#define _STATABLE_H

#include <support/SupportDefs.h>

#include <ctime>
#include <sys/stat.h>
#include <sys/types.h>

class BStatable
{
public:
	virtual ~BStatable() = default;

	// The metadata, or an error (B_NO_INIT when the object is unset).
	virtual status_t GetStat(struct stat* stat) const = 0;

	bool IsFile() const;
	bool IsDirectory() const;
	bool IsSymLink() const;

	status_t GetSize(off_t* size) const;
	status_t GetModificationTime(time_t* modificationTime) const;
	// The permission bits only (the lower twelve bits of the mode).
	status_t GetPermissions(mode_t* permissions) const;
	status_t GetOwner(uid_t* owner) const;
	status_t GetNodeRef(dev_t* device, ino_t* node) const;
};

#endif // _STATABLE_H
