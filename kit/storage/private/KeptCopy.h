// Internal: the copy of a file's old contents that an in-place save keeps until it is done.
#ifndef _KEPT_COPY_H
#define _KEPT_COPY_H

#include <support/SupportDefs.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace BPrivate {

// The names in the open folder that begin with start, but "." and ".."; listed whole first,
// so that renaming while looking at them cannot show a name twice.
std::vector<std::string> names_in_folder(int folder, const std::string& start);
// Whether name is prefix, a process id and "-" more, of a process that has ended.
bool named_by_ended_process(const std::string& name, const std::string& prefix);

// A writer in place holds a write lock (an open-file-description lock, which neither flock
// nor other processes' record locks of the file disturb) on the file from before its copy
// appears under the copy's name until after the copy is gone. Whoever holds a read lock on
// the file therefore knows that every copy of it in sight was left by a writer that ended
// before it was done: such a copy is never removed silently but kept as a recovery file
// beside the file, and said on standard error.
class KeptCopy
{
public:
	// The name a copy of the file (its leaf, device and inode) starts with; the file's
	// identity is in it because copies of files in folders that take no new file all lie
	// in the one private folder.
	static std::string Prefix(const std::string& leaf, const struct stat& file);

	// Waits for the other writers in place of the file. B_OK also where the file system
	// has no such locks: the writes then do not take turns, and no copy is recovered.
	static status_t LockForWriting(int descriptor);
	// False when a writer in place is at work, or when the file cannot be locked.
	static bool TryLockForReading(int descriptor);
	static void Unlock(int descriptor);

	// Looks in folder (at folderPath) for copies of the file that ended writers left; the
	// caller holds the read lock on file, the file open for reading. A copy that equals
	// the file is removed; any other is renamed to "<leaf>.recovered" (numbered when that
	// is taken), said, and its path added to recovered. With earlierNames, the names an
	// earlier version of the saver gave copies, with the writer's process id and no lock,
	// count as well when that process is gone.
	static void Recover(int folder, const std::string& folderPath, const std::string& leaf,
	                    const struct stat& fileStat, int file, const std::string& shownPath,
	                    bool earlierNames, std::vector<std::string>* recovered);

	// Gives the copy folder/name (open as copy, when that is not -1) the file's owner (when
	// this process may) and permissions, renames it to a recovery file, says why in one line
	// and returns its path (the copy's own path when it cannot be renamed).
	static std::string Keep(int folder, const std::string& folderPath, const std::string& name,
	                        int copy, const struct stat& fileStat, const std::string& leaf,
	                        const std::string& shownPath, const char* reason);
};

} // namespace BPrivate

#endif // _KEPT_COPY_H
