// BMallocIO: a memory stream, used to flatten into and read back from.
#include <support/MallocIO.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Beyond this the stream refuses to grow; it keeps a wild offset from asking for all memory.
static const off_t MAX_SIZE = (off_t)1 << 40;

BMallocIO::BMallocIO() = default;

BMallocIO::~BMallocIO()
{
	free(fData);
}

ssize_t
BMallocIO::ReadAt(off_t position, void* buffer, size_t size)
{
	if (position < 0 || (buffer == nullptr && size > 0))
		return B_BAD_VALUE;
	if ((uint64)position >= fLength)
		return 0;
	size_t count = std::min(size, fLength - (size_t)position);
	memcpy(buffer, fData + position, count);
	return (ssize_t)count;
}

ssize_t
BMallocIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (position < 0 || (buffer == nullptr && size > 0))
		return B_BAD_VALUE;
	if (size == 0)
		return 0;
	if (position > MAX_SIZE || (off_t)size > MAX_SIZE - position)
		return B_NO_MEMORY;
	size_t end = (size_t)position + size;
	if (end > fLength) {
		status_t status = SetSize((off_t)end);
		if (status != B_OK)
			return status;
	}
	memcpy(fData + position, buffer, size);
	return (ssize_t)size;
}

off_t
BMallocIO::Seek(off_t position, uint32 seekMode)
{
	off_t base;
	switch (seekMode) {
	case SEEK_SET:
		base = 0;
		break;
	case SEEK_CUR:
		base = fPosition;
		break;
	case SEEK_END:
		base = (off_t)fLength;
		break;
	default:
		return B_BAD_VALUE;
	}
	// Compared against the base rather than negated, which would overflow for the lowest offset.
	if ((position < 0 && position < -base) || (position > 0 && position > MAX_SIZE - base))
		return B_BAD_VALUE;
	fPosition = base + position;
	return fPosition;
}

off_t
BMallocIO::Position() const
{
	return fPosition;
}

status_t
BMallocIO::SetSize(off_t size)
{
	if (size < 0 || size > MAX_SIZE)
		return B_BAD_VALUE;
	size_t length = (size_t)size;
	if (length > fCapacity) {
		// Geometric growth keeps a run of small writes linear.
		size_t capacity = fCapacity > 0 ? fCapacity : 256;
		while (capacity < length)
			capacity *= 2;
		uint8* data = (uint8*)realloc(fData, capacity);
		if (data == nullptr)
			return B_NO_MEMORY;
		fData = data;
		fCapacity = capacity;
	}
	if (length > fLength)
		memset(fData + fLength, 0, length - fLength);
	fLength = length;
	return B_OK;
}

status_t
BMallocIO::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	*size = (off_t)fLength;
	return B_OK;
}
