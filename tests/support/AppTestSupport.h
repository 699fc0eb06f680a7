// Helpers the tests share: a private folder, one bounded wait, whole-file helpers and a
// folder's listing.
#ifndef _APP_TEST_SUPPORT_H
#define _APP_TEST_SUPPORT_H

#include <chrono>
#include <functional>
#include <set>
#include <string>

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it that can be removed
// when the object goes.
class ScratchFolder
{
public:
	ScratchFolder();
	~ScratchFolder();
	ScratchFolder(const ScratchFolder&) = delete;
	ScratchFolder& operator=(const ScratchFolder&) = delete;

	const std::string& Path() const { return fPath; }
	// The path of name inside the folder; name may hold slashes.
	std::string operator/(const std::string& name) const { return fPath + "/" + name; }

	// Makes the folder at relativePath and every folder above it that is missing.
	std::string MakeFolder(const std::string& relativePath) const;

private:
	std::string fPath;
};

// Polls condition until it holds or the limit passes; whether it held.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

// The whole file; empty when it cannot be read.
std::string ReadFileText(const std::string& path);
// The same, false when it cannot be read (or only in part).
bool ReadFileText(const std::string& path, std::string& contents);
bool PathExists(const std::string& path);
// Writes a whole file with exactly the mode given (not narrowed by the umask); false on any
// failure.
bool WriteFileText(const std::string& path, const std::string& text, int mode = 0644);
// The names in a folder, without "." and ".."; empty when it cannot be read.
std::set<std::string> FolderEntries(const std::string& folder);

#endif // _APP_TEST_SUPPORT_H
