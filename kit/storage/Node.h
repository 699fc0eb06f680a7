// BNode: an open file or folder, and its typed attributes.
#ifndef _NODE_H
#define _NODE_H

#include <storage/Statable.h>
#include <support/SupportDefs.h>

#include <sys/types.h>

class BEntry;
struct entry_ref;

struct attr_info
{
	type_code type;
	off_t size;
};

// The longest attribute name accepted, without its terminating zero: what the extended
// attribute's 255-byte name leaves after the "user." prefix.
#define B_ATTR_NAME_LENGTH 250

// The largest attribute value, in bytes, type code excluded.
#define B_ATTR_MAX_SIZE (65536 - 4)

// Attributes are kept in the extended attribute `user.<name>`: the four-byte type code,
// most significant byte first, then the bytes. Where the file system refuses extended
// attributes they go to a per-user store instead (see AttributeStore.cpp); callers see no
// difference.
//
// A node holds an open descriptor from SetTo until Unset or destruction, and belongs to one
// thread at a time. Every call on an unset node returns B_NO_INIT.
class BNode : public BStatable
{
public:
	BNode();
	BNode(const char* path);
	BNode(const entry_ref* ref);
	BNode(const BEntry* entry);
	~BNode() override;

	BNode(const BNode&) = delete;
	BNode& operator=(const BNode&) = delete;

	status_t SetTo(const char* path);
	status_t SetTo(const entry_ref* ref);
	status_t SetTo(const BEntry* entry);
	virtual void Unset();
	status_t InitCheck() const;

	status_t GetStat(struct stat* stat) const override;

	// Copies at most `size` bytes of the attribute from `offset`; the number copied (less
	// at the end of the value, 0 past it), or B_ENTRY_NOT_FOUND when there is no such
	// attribute, B_BAD_TYPE when it has another type (B_ANY_TYPE accepts any), or another
	// negative error.
	ssize_t ReadAttr(const char* name, type_code type, off_t offset, void* buffer, size_t size);
	// Writes `size` bytes at `offset`, creating the attribute when missing (a gap before
	// `offset` reads as zeros) and keeping bytes outside the range written. The attribute
	// takes the given type. The number of bytes written, or a negative error.
	ssize_t WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
	                  size_t size);
	status_t RemoveAttr(const char* name);
	status_t GetAttrInfo(const char* name, attr_info* info);

protected:
	// For BFile: adopts an open descriptor (or records an error) for the node.
	void _SetDescriptor(int fd, status_t status);
	int _Descriptor() const { return fFd; }

private:
	status_t _CheckAttributeCall(const char* name, off_t offset, const void* buffer,
	                             size_t size) const;

	int fFd = -1;
	status_t fStatus = B_NO_INIT;
};

#endif // _NODE_H
