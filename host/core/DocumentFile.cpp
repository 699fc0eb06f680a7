// Reading a document's bytes.
#include "DocumentFile.h"

#include "DocumentBuffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What reading needs of the memory it reads into.
struct StringMemory
{
	std::string& text;

	bool Reserve(size_t capacity)
	{
		text.resize(capacity);
		return true;
	}
	char* Data() { return text.data(); }
	size_t Capacity() const { return text.size(); }
	void SetSize(size_t size) { text.resize(size); }
};

struct BufferMemory
{
	DocumentBuffer& buffer;

	bool Reserve(size_t capacity) { return buffer.Reserve(capacity); }
	char* Data() { return buffer.Data(); }
	size_t Capacity() const { return buffer.Capacity(); }
	void SetSize(size_t size) { buffer.SetSize(size); }
};

template <typename Memory>
status_t
read_descriptor(int descriptor, Memory memory)
{
	// The size is only a hint: pipes have none, and a file may grow while it is read.
	struct stat info;
	size_t capacity = 1 << 16;
	if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
		capacity = info.st_size + 1;

	status_t status = B_OK;
	size_t length = 0;
	if (!memory.Reserve(capacity))
		status = B_NO_MEMORY;
	while (status == B_OK) {
		if (length == memory.Capacity()) {
			memory.SetSize(length);
			if (!memory.Reserve(memory.Capacity() * 2)) {
				status = B_NO_MEMORY;
				break;
			}
		}
		ssize_t count = read(descriptor, memory.Data() + length, memory.Capacity() - length);
		if (count < 0) {
			if (errno == EINTR)
				continue;
			status = status_from_errno(errno);
			break;
		}
		if (count == 0)
			break;
		length += count;
	}
	memory.SetSize(status == B_OK ? length : 0);
	return status;
}

template <typename Memory>
status_t
read_whole(const char* path, Memory memory)
{
	memory.SetSize(0);
	int descriptor = open(path, O_RDONLY | O_CLOEXEC);
	if (descriptor < 0)
		return status_from_errno(errno);
	status_t status = read_descriptor(descriptor, memory);
	close(descriptor);
	return status;
}

} // namespace

status_t
DocumentFile::Read(const char* path, std::string& text)
{
	return read_whole(path, StringMemory{text});
}

status_t
DocumentFile::Read(const char* path, DocumentBuffer& buffer)
{
	return read_whole(path, BufferMemory{buffer});
}

status_t
DocumentFile::Read(int descriptor, DocumentBuffer& buffer)
{
	buffer.SetSize(0);
	return read_descriptor(descriptor, BufferMemory{buffer});
}
