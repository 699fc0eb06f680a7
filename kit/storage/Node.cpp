// BNode: an open descriptor, and attributes in extended attributes or the fallback store.
#include <storage/Node.h>

#include <storage/Entry.h>
#include <storage/private/AttributeStore.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

using namespace BPrivate;

namespace {

// An attribute's stored value: the type code, most significant byte first, then the bytes.
const size_t TYPE_SIZE = 4;

// Returns B_OK for names of 1 to 250 bytes. The length test comes before the "user." prefix is
// added: 5 + 250 bytes just fills the 255 an extended attribute's name may have.
status_t
check_name(const char* name)
{
	if (name == nullptr || name[0] == '\0')
		return B_BAD_VALUE;
	// The scan stops after 251 bytes, enough to tell a name that is too long without walking all
	// of it.
	if (strnlen(name, B_ATTR_NAME_LENGTH + 1) > B_ATTR_NAME_LENGTH)
		return B_NAME_TOO_LONG;
	return B_OK;
}

// POSIX lets these two codes differ, though on Linux they are the same number. Loading, storing
// and removing must share this test, or a value could be written to one place and looked for in
// the other.
bool
not_supported(int error)
{
	return error == ENOTSUP || error == EOPNOTSUPP;
}

// Where the node's attributes live when its file system has no extended attributes.
status_t
fallback_store(int fd, std::string* folder, std::string* key)
{
	status_t status = AttributeStore::DefaultFolder(folder);
	if (status == B_OK)
		status = AttributeStore::NodeKey(fd, key);
	// Without a store the caller learns that attributes are unsupported here, not why.
	return status == B_OK ? B_OK : B_UNSUPPORTED;
}

// Fetches the raw value, type code included. The extended attribute is tried first, and the
// fallback store is consulted only when the file system reports that it has none.
status_t
load_value(int fd, const char* name, std::vector<uint8>* value)
{
	std::string key = std::string("user.") + name;
	// The value can change between asking its size and reading it; a few tries settle that.
	for (int attempt = 0; attempt < 4; attempt++) {
		// A zero size asks for the value's length without copying anything.
		ssize_t size = fgetxattr(fd, key.c_str(), nullptr, 0);
		if (size >= 0) {
			value->resize((size_t)size);
			ssize_t read = fgetxattr(fd, key.c_str(), value->data(), value->size());
			if (read >= 0) {
				// The value may have become shorter since its size was asked, so the buffer is cut
				// to what was really read.
				value->resize((size_t)read);
				return B_OK;
			}
		}
		// ERANGE means the value outgrew the buffer between the two calls, so the size is asked
		// again.
		if (errno == ERANGE)
			continue;
		// The file system does support attributes here, so a missing one is final and the fallback
		// store is not searched.
		if (errno == ENODATA)
			return B_ENTRY_NOT_FOUND;
		if (!not_supported(errno))
			return status_from_errno(errno);
		std::string folder, nodeKey;
		status_t status = fallback_store(fd, &folder, &nodeKey);
		return status != B_OK ? status : AttributeStore(folder).Read(nodeKey, name, value);
	}
	// Reached only when all four tries ended in ERANGE.
	return B_BUSY;
}

// Replaces the whole value, so `value` must already hold the type code and every byte to be kept.
status_t
store_value(int fd, const char* name, const std::vector<uint8>& value)
{
	std::string key = std::string("user.") + name;
	// Flags of 0 let the call create the attribute or replace it, whichever applies.
	if (fsetxattr(fd, key.c_str(), value.data(), value.size(), 0) == 0)
		return B_OK;
	if (!not_supported(errno))
		return status_from_errno(errno);
	std::string folder, nodeKey;
	status_t status = fallback_store(fd, &folder, &nodeKey);
	return status != B_OK ? status : AttributeStore(folder).Write(nodeKey, name, value);
}

status_t
remove_value(int fd, const char* name)
{
	std::string key = std::string("user.") + name;
	if (fremovexattr(fd, key.c_str()) == 0)
		return B_OK;
	if (errno == ENODATA)
		return B_ENTRY_NOT_FOUND;
	if (!not_supported(errno))
		return status_from_errno(errno);
	std::string folder, nodeKey;
	status_t status = fallback_store(fd, &folder, &nodeKey);
	return status != B_OK ? status : AttributeStore(folder).Remove(nodeKey, name);
}

// Reads a value and splits off its type code; values without one were not written by us.
status_t
load_typed(int fd, const char* name, type_code* type, std::vector<uint8>* value)
{
	status_t status = load_value(fd, name, value);
	if (status != B_OK)
		return status;
	// Exactly four bytes is valid: an attribute with a type and no data.
	if (value->size() < TYPE_SIZE)
		return B_BAD_DATA;
	// Each byte is widened before its shift, since a plain uint8 would be promoted to a signed
	// int. Bytes 01 02 03 04 give 0x01020304.
	const uint8* bytes = value->data();
	*type = (type_code)bytes[0] << 24 | (type_code)bytes[1] << 16 | (type_code)bytes[2] << 8 |
	        bytes[3];
	return B_OK;
}

} // namespace

BNode::BNode() = default;

// A constructor cannot return the status, so callers learn of a failed open from InitCheck.
BNode::BNode(const char* path)
{
	SetTo(path);
}

BNode::BNode(const entry_ref* ref)
{
	SetTo(ref);
}

BNode::BNode(const BEntry* entry)
{
	SetTo(entry);
}

// Derived parts are already destroyed here, so an override of Unset does not run; a derived class
// must release its own state in its own destructor.
BNode::~BNode()
{
	BNode::Unset();
}

// The previous node is closed before the new path is looked at, so a failed call leaves the object
// unset with the error in fStatus, not still on the old node.
status_t
BNode::SetTo(const char* path)
{
	Unset();
	if (path == nullptr || path[0] == '\0')
		return fStatus = B_BAD_VALUE;
	// Non-blocking, so that opening a pipe's node does not wait for a writer.
	int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
	if (fd < 0)
		return fStatus = status_from_errno(errno);
	_SetDescriptor(fd, B_OK);
	return B_OK;
}

status_t
BNode::SetTo(const entry_ref* ref)
{
	// This path never reaches the string overload, so it has to drop the old node itself.
	if (ref == nullptr || ref->Path() == nullptr) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(ref->Path());
}

status_t
BNode::SetTo(const BEntry* entry)
{
	if (entry == nullptr || entry->InitCheck() != B_OK) {
		Unset();
		return fStatus = entry == nullptr ? B_BAD_VALUE : entry->InitCheck();
	}
	return SetTo(entry->Path());
}

// Can be called repeatedly: fFd becomes -1 after the close, so the same descriptor number is not
// closed twice.
void
BNode::Unset()
{
	if (fFd >= 0)
		close(fFd);
	fFd = -1;
	fStatus = B_NO_INIT;
}

status_t
BNode::InitCheck() const
{
	return fStatus;
}

void
BNode::_SetDescriptor(int fd, status_t status)
{
	// Handing back the descriptor already held must not close it, hence the second test.
	if (fFd >= 0 && fFd != fd)
		close(fFd);
	fFd = status == B_OK ? fd : -1;
	fStatus = status;
}

// Asks the descriptor, not a path, so the answer still concerns the opened node after it is
// renamed or replaced.
status_t
BNode::GetStat(struct stat* stat) const
{
	if (stat == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	return fstat(fFd, stat) == 0 ? B_OK : status_from_errno(errno);
}

// What every attribute call checks first: an open node, a usable name, and for reads and
// writes a buffer and an offset that make sense.
status_t
BNode::_CheckAttributeCall(const char* name, off_t offset, const void* buffer, size_t size) const
{
	if (fStatus != B_OK)
		return fStatus;
	status_t status = check_name(name);
	if (status != B_OK)
		return status;
	if (offset < 0 || (buffer == nullptr && size > 0))
		return B_BAD_VALUE;
	return B_OK;
}

// Loads the whole value and then copies out the part asked for, so even a small read costs a full
// load.
ssize_t
BNode::ReadAttr(const char* name, type_code type, off_t offset, void* buffer, size_t size)
{
	status_t status = _CheckAttributeCall(name, offset, buffer, size);
	if (status != B_OK)
		return status;
	type_code storedType;
	std::vector<uint8> value;
	status = load_typed(fFd, name, &storedType, &value);
	if (status != B_OK)
		return status;
	if (type != B_ANY_TYPE && storedType != type)
		return B_BAD_TYPE;
	size_t length = value.size() - TYPE_SIZE;
	// Also keeps the subtraction below from wrapping. With 10 data bytes, offset 10 returns 0,
	// while offset 8 and size 5 copy 2.
	if ((uint64)offset >= length)
		return 0;
	size_t count = std::min(size, length - (size_t)offset);
	memcpy(buffer, value.data() + TYPE_SIZE + offset, count);
	return (ssize_t)count;
}

// Storing replaces a value whole, so a partial write loads the old value, changes it in memory and
// stores it all again.
ssize_t
BNode::WriteAttr(const char* name, type_code type, off_t offset, const void* buffer, size_t size)
{
	status_t status = _CheckAttributeCall(name, offset, buffer, size);
	if (status != B_OK)
		return status;
	// The offset is tested first so that the subtraction cannot wrap. The limit is 65532: at
	// offset 65530 a size of 2 passes and 3 is refused.
	if ((uint64)offset > B_ATTR_MAX_SIZE || size > B_ATTR_MAX_SIZE - (size_t)offset)
		return B_FILE_TOO_LARGE;

	// The stored type is not compared with `type`; it is simply overwritten below. A missing
	// value, or one too short to hold a type code, starts as four zero bytes.
	type_code storedType;
	std::vector<uint8> value;
	status = load_typed(fFd, name, &storedType, &value);
	if (status == B_ENTRY_NOT_FOUND || status == B_BAD_DATA)
		value.assign(TYPE_SIZE, 0);
	else if (status != B_OK)
		return status;

	// The value only ever grows. With 10 data bytes stored, writing 4 at offset 8 gives an end of
	// 16 and so 12 data bytes; writing 4 at offset 0 keeps all 10. To shorten an attribute, remove
	// it first.
	size_t end = TYPE_SIZE + (size_t)offset + size;
	if (value.size() < end)
		value.resize(end, 0);
	// Done even when `size` is 0, so an empty write creates the attribute or changes just its
	// type.
	value[0] = (uint8)(type >> 24);
	value[1] = (uint8)(type >> 16);
	value[2] = (uint8)(type >> 8);
	value[3] = (uint8)type;
	if (size > 0)
		memcpy(value.data() + TYPE_SIZE + offset, buffer, size);
	status = store_value(fFd, name, value);
	return status != B_OK ? status : (ssize_t)size;
}

status_t
BNode::RemoveAttr(const char* name)
{
	// The zero offset, null buffer and zero size always pass, leaving the node and name checks.
	status_t status = _CheckAttributeCall(name, 0, nullptr, 0);
	return status != B_OK ? status : remove_value(fFd, name);
}

status_t
BNode::GetAttrInfo(const char* name, attr_info* info)
{
	// Passing `info` as the buffer makes a null one fail with B_BAD_VALUE.
	status_t status = _CheckAttributeCall(name, 0, info, sizeof(*info));
	if (status != B_OK)
		return status;
	// Collected in locals, so `info` is untouched when loading fails.
	type_code type;
	std::vector<uint8> value;
	status = load_typed(fFd, name, &type, &value);
	if (status != B_OK)
		return status;
	info->type = type;
	info->size = (off_t)(value.size() - TYPE_SIZE);
	return B_OK;
}
