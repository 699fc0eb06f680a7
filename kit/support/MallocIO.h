// BMallocIO: a growable stream of bytes in memory.
#ifndef _MALLOC_IO_H
#define _MALLOC_IO_H

#include <support/DataIO.h>

// Writing past the end grows the buffer (a gap reads as zeros); reading past it returns 0
// bytes. The object belongs to one thread at a time.
class BMallocIO : public BPositionIO
{
public:
	BMallocIO();
	~BMallocIO() override;

	BMallocIO(const BMallocIO&) = delete;
	BMallocIO& operator=(const BMallocIO&) = delete;

	ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
	off_t Seek(off_t position, uint32 seekMode) override;
	off_t Position() const override;
	status_t SetSize(off_t size) override;
	status_t GetSize(off_t* size) const override;

	// The bytes written so far; valid until the next write or SetSize.
	const void* Buffer() const { return fData; }
	size_t BufferLength() const { return fLength; }

private:
	uint8* fData = nullptr;
	size_t fLength = 0;
	size_t fCapacity = 0;
	off_t fPosition = 0;
};

#endif // _MALLOC_IO_H
