// Internal: attributes kept in per-node files under the user's state folder.
//
// A store file is named after the node's key ("<device>-<inode>-<creation time>", in hex)
// and holds, all integers big-endian:
//   "QATR"                          magic
//   uint8  version                  1
//   then for each attribute, in the order they were first written:
//   uint16 name length (1..255)     the name's bytes, without a terminating zero
//   uint32 value length (..65536)   the value's bytes
// The file ends right after the last attribute. Names are unique. Anything else (a short
// field, a length out of bounds, a repeated name, a file larger than MAX_FILE_SIZE) makes the
// file damaged: reads report B_BAD_DATA and writes refuse to replace it.
//
// Entries are not removed when their file is deleted: the store cannot see that happen. The
// creation time in the key keeps such an entry from attaching to a new file; where the file
// system records no creation time, the key has 0 there and inode reuse can show stale
// attributes.
#include <storage/private/AttributeStore.h>

#include <storage/private/PrivateDirectory.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BPrivate {

static const char MAGIC[4] = {'Q', 'A', 'T', 'R'};
static const uint8 VERSION = 1;
static const size_t MAX_NAME_LENGTH = 255;
static const size_t MAX_VALUE_LENGTH = 65536;
static const size_t MAX_FILE_SIZE = 64 * 1024 * 1024;

AttributeStore::AttributeStore(const std::string& folder) : fFolder(folder)
{
}

status_t
AttributeStore::DefaultFolder(std::string* folder)
{
	if (const char* state = absolute_environment_path("XDG_STATE_HOME")) {
		*folder = std::string(state) + "/quillet/attributes";
		return B_OK;
	}
	if (const char* home = absolute_environment_path("HOME")) {
		*folder = std::string(home) + "/.local/state/quillet/attributes";
		return B_OK;
	}
	return B_ENTRY_NOT_FOUND;
}

status_t
AttributeStore::NodeKey(int fd, std::string* key)
{
	struct statx info;
	if (statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &info) != 0)
		return status_from_errno(errno);
	uint64 seconds = 0;
	uint32 nanoseconds = 0;
	if ((info.stx_mask & STATX_BTIME) != 0) {
		seconds = (uint64)info.stx_btime.tv_sec;
		nanoseconds = info.stx_btime.tv_nsec;
	}
	char buffer[128];
	snprintf(buffer, sizeof(buffer), "%" PRIx32 ".%" PRIx32 "-%" PRIx64 "-%" PRIx64 ".%" PRIx32,
	         info.stx_dev_major, info.stx_dev_minor, (uint64)info.stx_ino, seconds, nanoseconds);
	*key = buffer;
	return B_OK;
}

static bool
read_all(int fd, std::vector<uint8>* data)
{
	uint8 chunk[16384];
	for (;;) {
		ssize_t count = read(fd, chunk, sizeof(chunk));
		if (count < 0 && errno == EINTR)
			continue;
		if (count < 0)
			return false;
		if (count == 0)
			return true;
		if (data->size() + (size_t)count > MAX_FILE_SIZE) {
			errno = EFBIG;
			return false;
		}
		data->insert(data->end(), chunk, chunk + count);
	}
}

static bool
write_all(int fd, const std::vector<uint8>& data)
{
	size_t done = 0;
	while (done < data.size()) {
		ssize_t count = write(fd, data.data() + done, data.size() - done);
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			return false;
		done += (size_t)count;
	}
	return true;
}

static uint32
read_big_endian(const uint8* bytes, size_t size)
{
	uint32 value = 0;
	for (size_t i = 0; i < size; i++)
		value = (value << 8) | bytes[i];
	return value;
}

static void
append_big_endian(std::vector<uint8>* out, uint32 value, size_t size)
{
	for (size_t i = size; i-- > 0;)
		out->push_back((uint8)(value >> (8 * i)));
}

status_t
AttributeStore::_Load(const std::string& key, AttributeList* attributes) const
{
	attributes->clear();
	int fd = open((fFolder + "/" + key).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
	if (fd < 0)
		return errno == ENOENT ? B_OK : status_from_errno(errno);
	std::vector<uint8> data;
	bool complete = read_all(fd, &data);
	int error = errno;
	close(fd);
	if (!complete)
		return error == EFBIG ? B_BAD_DATA : status_from_errno(error);

	if (data.size() < 5 || memcmp(data.data(), MAGIC, 4) != 0 || data[4] != VERSION)
		return B_BAD_DATA;
	size_t offset = 5;
	while (offset < data.size()) {
		if (data.size() - offset < 2)
			return B_BAD_DATA;
		size_t nameLength = read_big_endian(&data[offset], 2);
		offset += 2;
		if (nameLength == 0 || nameLength > MAX_NAME_LENGTH || data.size() - offset < nameLength)
			return B_BAD_DATA;
		std::string name((const char*)&data[offset], nameLength);
		offset += nameLength;
		if (data.size() - offset < 4)
			return B_BAD_DATA;
		size_t valueLength = read_big_endian(&data[offset], 4);
		offset += 4;
		if (valueLength > MAX_VALUE_LENGTH || data.size() - offset < valueLength)
			return B_BAD_DATA;
		for (const auto& attribute : *attributes) {
			if (attribute.first == name)
				return B_BAD_DATA;
		}
		attributes->emplace_back(
		        name, std::vector<uint8>(data.begin() + (ptrdiff_t)offset,
		                                 data.begin() + (ptrdiff_t)(offset + valueLength)));
		offset += valueLength;
	}
	return B_OK;
}

status_t
AttributeStore::_Save(const std::string& key, const AttributeList& attributes) const
{
	std::string path = fFolder + "/" + key;
	if (attributes.empty())
		return unlink(path.c_str()) == 0 || errno == ENOENT ? B_OK : status_from_errno(errno);

	std::vector<uint8> data(MAGIC, MAGIC + 4);
	data.push_back(VERSION);
	for (const auto& [name, value] : attributes) {
		append_big_endian(&data, (uint32)name.size(), 2);
		data.insert(data.end(), name.begin(), name.end());
		append_big_endian(&data, (uint32)value.size(), 4);
		data.insert(data.end(), value.begin(), value.end());
	}

	// A complete new file replaces the old one in one rename, so a crash never leaves half
	// a store file behind.
	std::string temporary = fFolder + "/." + key + ".XXXXXX";
	int fd = mkostemp(temporary.data(), O_CLOEXEC);
	if (fd < 0)
		return status_from_errno(errno);
	bool written = write_all(fd, data) && fsync(fd) == 0;
	int error = errno;
	if (close(fd) != 0 && written) {
		written = false;
		error = errno;
	}
	if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
		if (written)
			error = errno;
		unlink(temporary.c_str());
		return status_from_errno(error);
	}
	return B_OK;
}

status_t
AttributeStore::Read(const std::string& key, const std::string& name, std::vector<uint8>* value)
{
	AttributeList attributes;
	status_t status = _Load(key, &attributes);
	if (status != B_OK)
		return status;
	for (auto& attribute : attributes) {
		if (attribute.first == name) {
			*value = std::move(attribute.second);
			return B_OK;
		}
	}
	return B_ENTRY_NOT_FOUND;
}

// Sets (or, with a null value, removes) one attribute while holding the store's lock, so
// that concurrent changes to the same node from other processes are not lost.
status_t
AttributeStore::_LockedChange(const std::string& key, const std::string& name,
                              const std::vector<uint8>* value)
{
	if (name.empty() || name.size() > MAX_NAME_LENGTH ||
	    (value != nullptr && value->size() > MAX_VALUE_LENGTH))
		return B_BAD_VALUE;
	size_t slash = fFolder.rfind('/');
	if (slash != std::string::npos && slash > 0) {
		status_t status = make_directories(fFolder.substr(0, slash), 0700);
		if (status != B_OK)
			return status;
	}
	status_t status = make_private_directory(fFolder);
	if (status != B_OK)
		return status;

	int lock = open((fFolder + "/.lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
	if (lock < 0)
		return status_from_errno(errno);
	while (flock(lock, LOCK_EX) != 0) {
		if (errno != EINTR) {
			status = status_from_errno(errno);
			close(lock);
			return status;
		}
	}

	AttributeList attributes;
	status = _Load(key, &attributes);
	if (status == B_OK) {
		auto found = attributes.begin();
		while (found != attributes.end() && found->first != name)
			++found;
		if (value == nullptr) {
			if (found == attributes.end())
				status = B_ENTRY_NOT_FOUND;
			else
				attributes.erase(found);
		} else if (found == attributes.end()) {
			attributes.emplace_back(name, *value);
		} else {
			found->second = *value;
		}
	}
	if (status == B_OK)
		status = _Save(key, attributes);
	close(lock);
	return status;
}

status_t
AttributeStore::Write(const std::string& key, const std::string& name,
                      const std::vector<uint8>& value)
{
	return _LockedChange(key, name, &value);
}

status_t
AttributeStore::Remove(const std::string& key, const std::string& name)
{
	return _LockedChange(key, name, nullptr);
}

} // namespace BPrivate
