// The memory that holds a document read whole: its bytes and a terminating NUL.
#ifndef _DOCUMENT_BUFFER_H
#define _DOCUMENT_BUFFER_H

#include <support/SupportDefs.h>

#include <sys/mman.h>

#include <cstring>
#include <string_view>

// Owned by one thread. The memory comes straight from the system, with every page mapped
// in by the one call that allocates it: reading a large document then costs no page fault
// per page and no pass that clears the bytes first, which on a 10 MB document is a good
// part of a whole colouring run. Fresh memory is all zero, so the byte after the last one
// is always the terminator.
class DocumentBuffer
{
public:
	DocumentBuffer() = default;
	~DocumentBuffer() { Free(); }
	DocumentBuffer(const DocumentBuffer&) = delete;
	DocumentBuffer& operator=(const DocumentBuffer&) = delete;

	// Room for capacity bytes and the terminator, keeping the bytes held; false when there
	// is not enough memory.
	bool Reserve(size_t capacity)
	{
		if (capacity <= fCapacity && fBytes != nullptr)
			return true;
		size_t mapped = capacity + 1;
		void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
		                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
		if (memory == MAP_FAILED)
			return false;
		size_t size = fSize;
		if (size > 0)
			memcpy(memory, fBytes, size);
		Free();
		fBytes = static_cast<char*>(memory);
		fSize = size;
		fMapped = mapped;
		fCapacity = capacity;
		return true;
	}
	// Forgets the bytes after size (at most the capacity); the byte at size becomes the
	// terminator.
	void SetSize(size_t size)
	{
		if (fBytes == nullptr)
			return;
		if (size < fSize)
			memset(fBytes + size, 0, fSize - size);
		fSize = size;
	}

	char* Data() { return fBytes; }
	size_t Capacity() const { return fCapacity; }
	size_t Size() const { return fSize; }
	// The bytes as a NUL-terminated string, empty when there are none.
	const char* Text() const { return fBytes != nullptr ? fBytes : ""; }
	std::string_view Bytes() const { return std::string_view(Text(), fSize); }

private:
	void Free()
	{
		if (fBytes != nullptr)
			munmap(fBytes, fMapped);
		fBytes = nullptr;
		fMapped = 0;
		fCapacity = 0;
		fSize = 0;
	}

	char* fBytes = nullptr;
	size_t fMapped = 0;
	size_t fCapacity = 0;
	size_t fSize = 0;
};

#endif // _DOCUMENT_BUFFER_H
