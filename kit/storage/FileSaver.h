// BFileSaver: saves a file so that it holds either its old contents or the whole new ones,
// and only ever the file that was opened.
#ifndef _FILE_SAVER_H
#define _FILE_SAVER_H

#include <support/SupportDefs.h>

#include <string>
#include <sys/stat.h>
#include <vector>

// SetTo flags.
enum {
	// Hold an exclusive lock on the file from SetTo to Unset, shared by every locking saver of
	// the same file in any process, so that one reads and writes while the others wait.
	B_SAVER_LOCK = 0x1,
};

// Save flags.
enum {
	// Keep the old bytes behind the new ones, as a file rewritten from its first byte without
	// being truncated keeps them.
	B_SAVE_KEEP_TAIL = 0x1,
};

// SetTo opens the file once (a link is followed then, and only then) and remembers which
// file it is: its folder, its name there and its device and inode. Save writes that file
// and no other: a path that now names another file is refused with B_FILE_REPLACED, one
// that has become a link with B_FILE_LINKED, and a FIFO, device or socket is never written
// (B_NOT_A_FILE).
//
// Saving writes a new file beside the old one and swaps it in, carrying over owner and
// group (when the process may set them), mode and extended attributes. When that cannot
// keep the file as it was (several hard links, a folder where no new file can be made, an
// owner the process may not give) the file is written in place instead, with a copy of
// the old contents kept until the write is complete and put back when it fails. A file the
// process may not write is refused as writing it in place would be. A save that fails
// leaves the old file as it was; temporary files that dead processes left behind for the
// same file are removed by the next save.
//
// A writer in place that ends before it is done (killed, say) leaves the file torn and the
// copy behind. The next SetTo or Save of the file finds such a copy (once its writer no
// longer runs: a live writer's copy, in any process, is left alone), keeps it beside the
// file as "<leaf>.recovered", says so in one line on standard error and lists it in
// Recovered(); it is never removed but when it equals the file.
//
// Belongs to one thread at a time.
class BFileSaver
{
public:
	BFileSaver();
	~BFileSaver();
	BFileSaver(const BFileSaver&) = delete;
	BFileSaver& operator=(const BFileSaver&) = delete;

	// B_OK also when no file is there yet, as long as its folder exists: Save then creates
	// it with the usual mode (0666 less the umask). A link whose file is missing is
	// B_ENTRY_NOT_FOUND.
	status_t SetTo(const char* path, uint32 flags = 0);
	void Unset();
	status_t InitCheck() const { return fStatus; }

	const char* Path() const { return fPath.c_str(); }
	bool Exists() const { return fExists; }
	// B_OK when the file could be opened for reading, else the error (B_ENTRY_NOT_FOUND
	// when there is none yet).
	status_t ReadStatus() const { return fReadStatus; }
	// The file's status as it was opened (or last saved).
	const struct stat& Stat() const { return fStat; }

	// The file's whole contents as they are now; B_FILE_TOO_LARGE past maxSize bytes.
	status_t ReadAll(std::string* contents, size_t maxSize);
	// At most capacity bytes from the file's start.
	status_t ReadStart(char* buffer, size_t capacity, size_t* length);

	// Replaces the file's contents by data. After a save the saver stands for the file as
	// saved, so that it can save again.
	status_t Save(const void* data, size_t size, uint32 flags = 0);

	// The recovery files that the last SetTo or Save kept: the contents from before saves
	// that did not finish, for the program to tell its user about.
	const std::vector<std::string>& Recovered() const { return fRecovered; }

private:
	status_t _Open(uint32 flags);
	status_t _Lock();
	status_t _SaveNew(const void* data, size_t size);
	status_t _SaveOver(const void* data, size_t size, uint32 flags);
	status_t _WriteInPlace(int writeDescriptor, const void* data, size_t size, uint32 flags);
	status_t _MakeTemporary(const char* kind, mode_t mode, std::string* name, int* descriptor,
	                        int folder = -1) const;
	bool _CarryOver(int from, int to) const;
	status_t _Swap(int temporary, const std::string& temporaryName);
	void _Adopt(int descriptor);
	void _RemoveStale(int folder) const;
	void _Recover();
	status_t _KeepOldContents(int* copyFolder, std::string* copyFolderPath, std::string* copyName,
	                          int* copy);
	bool _Same(const struct stat& info) const;
	// Back to the file's start for reading; the status of the saver or of its read when not.
	status_t _Rewind();

	std::string fPath;
	std::string fLeaf;
	std::string fFolderPath;
	std::vector<std::string> fRecovered;
	int fFolder;
	int fFile;
	bool fExists;
	bool fLocking;
	bool fFolderLocked;
	status_t fReadStatus;
	status_t fStatus;
	struct stat fStat;
};

#endif // _FILE_SAVER_H
