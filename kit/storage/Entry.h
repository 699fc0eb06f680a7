// BEntry and entry_ref: a location in the file system, whether or not a file is there.
#ifndef _ENTRY_H
#define _ENTRY_H

#include <storage/Statable.h>
#include <support/SupportDefs.h>

#include <string>
#include <sys/types.h>

class BPath;

// A reference to an entry: the device and inode of its folder and its name, together with
// the absolute path it was made from. Two refs are equal when they name the same entry in
// the same folder. Path() is null for a ref that was never set.
struct entry_ref
{
	entry_ref();
	entry_ref(dev_t device, ino_t directory, const char* name);
	entry_ref(const entry_ref& other);
	entry_ref& operator=(const entry_ref& other);
	~entry_ref();

	// Sets the name only; the stored path then ends with the new name.
	status_t set_name(const char* name);

	bool operator==(const entry_ref& other) const;
	bool operator!=(const entry_ref& other) const { return !(*this == other); }

	// The absolute path of the entry, or null when unset.
	const char* Path() const;

	dev_t device;
	ino_t directory;
	char* name;

private:
	friend class BEntry;
	std::string fPath;
};

// An entry is valid once its folder exists, whether or not the leaf does (Exists() tells).
// Without `traverse` a link at the leaf is the entry itself; with it, links at the leaf are
// followed to their target. Folders on the way are always resolved. A BEntry belongs to one
// thread at a time.
class BEntry : public BStatable
{
public:
	BEntry();
	BEntry(const char* path, bool traverse = false);
	BEntry(const char* directory, const char* leaf, bool traverse = false);
	BEntry(const entry_ref* ref, bool traverse = false);
	BEntry(const BEntry& other);
	~BEntry() override;

	BEntry& operator=(const BEntry& other);
	bool operator==(const BEntry& other) const;
	bool operator!=(const BEntry& other) const { return !(*this == other); }

	status_t SetTo(const char* path, bool traverse = false);
	status_t SetTo(const char* directory, const char* leaf, bool traverse = false);
	status_t SetTo(const entry_ref* ref, bool traverse = false);
	void Unset();
	status_t InitCheck() const;

	bool Exists() const;
	status_t GetRef(entry_ref* ref) const;
	status_t GetPath(BPath* path) const;
	// Copies the leaf name, terminated, into a buffer of B_FILE_NAME_LENGTH bytes.
	status_t GetName(char* buffer) const;
	status_t GetParent(BEntry* parent) const;
	status_t GetParent(BPath* parent) const;

	// Deletes the file, link or empty folder; the entry stays valid and no longer exists.
	status_t Remove();
	// Moves the entry to `path` (relative paths are taken from the entry's folder). An
	// existing target is replaced only with `clobber`; otherwise B_FILE_EXISTS.
	status_t Rename(const char* path, bool clobber = false);

	// BStatable: the entry itself, so a link is reported as a link.
	status_t GetStat(struct stat* stat) const override;

	// The entry's absolute path, or null when unset.
	const char* Path() const;

private:
	status_t fStatus;
	std::string fPath;
};

#endif // _ENTRY_H
