// BFile: a regular file, open for reading and/or writing.
#ifndef _FILE_H
#define _FILE_H

#include <storage/Node.h>
#include <support/DataIO.h>

// Open modes: one access mode, or-ed with any of the flags.
enum {
	B_READ_ONLY = 0,
	B_WRITE_ONLY = 1,
	B_READ_WRITE = 2,
	B_ACCESS_MODE_MASK = 3,

	B_FAIL_IF_EXISTS = 0x0100,
	B_CREATE_FILE = 0x0200,
	B_ERASE_FILE = 0x0400,
	B_OPEN_AT_END = 0x0800,
};

// A file is truncated only with B_ERASE_FILE; a new one gets mode 0666 less the umask.
// B_OPEN_AT_END makes every write append. Folders are refused (B_IS_A_DIRECTORY). The
// descriptor is not inherited by programs the process starts. A file belongs to one thread
// at a time.
class BFile : public BNode, public BPositionIO
{
public:
	BFile();
	BFile(const char* path, uint32 openMode);
	BFile(const BEntry* entry, uint32 openMode);
	BFile(const entry_ref* ref, uint32 openMode);
	~BFile() override;

	status_t SetTo(const char* path, uint32 openMode);
	status_t SetTo(const BEntry* entry, uint32 openMode);
	status_t SetTo(const entry_ref* ref, uint32 openMode);
	void Unset() override;

	bool IsReadable() const;
	bool IsWritable() const;

	// At the file position, which they advance. The byte count (0 at the end of the file),
	// or a negative error.
	ssize_t Read(void* buffer, size_t size) override;
	ssize_t Write(const void* buffer, size_t size) override;
	ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;

	off_t Seek(off_t position, uint32 seekMode) override;
	off_t Position() const override;

	status_t SetSize(off_t size) override;
	status_t GetSize(off_t* size) const override;

private:
	enum Access { READING, WRITING };
	status_t _CheckAccess(const void* buffer, size_t size, Access access) const;

	uint32 fMode = 0;
};

#endif // _FILE_H
