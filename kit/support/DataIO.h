// Streams of bytes: BDataIO reads and writes, BPositionIO also seeks.
#ifndef _DATA_IO_H
#define _DATA_IO_H

#include <support/SupportDefs.h>

#include <sys/types.h>

class BDataIO
{
public:
	virtual ~BDataIO() = default;

	// The number of bytes read or written, or a negative error.
	virtual ssize_t Read(void* buffer, size_t size) = 0;
	virtual ssize_t Write(const void* buffer, size_t size) = 0;
};

class BPositionIO : public BDataIO
{
public:
	ssize_t Read(void* buffer, size_t size) override;
	ssize_t Write(const void* buffer, size_t size) override;

	virtual ssize_t ReadAt(off_t position, void* buffer, size_t size) = 0;
	virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size) = 0;

	// SEEK_SET, SEEK_CUR or SEEK_END; the new position, or a negative error.
	virtual off_t Seek(off_t position, uint32 seekMode) = 0;
	virtual off_t Position() const = 0;

	virtual status_t SetSize(off_t size);
	virtual status_t GetSize(off_t* size) const;
};

#endif // _DATA_IO_H
