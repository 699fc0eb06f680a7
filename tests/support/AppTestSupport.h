// Helpers the tests share: a private folder, one bounded wait, whole-file helpers and a
// folder's listing.
#ifndef _APP_TEST_SUPPORT_H
#define _APP_TEST_SUPPORT_H

#include <chrono>
#include <functional>
#include <set>
#include <string>

// A fresh folder under $TMPDIR (or /tmp), removed with its contents when the object goes.
class ScratchFolder
{
public:
	ScratchFolder();
	~ScratchFolder();
	ScratchFolder(const ScratchFolder&) = delete;
	ScratchFolder& operator=(const ScratchFolder&) = delete;

	const std::string& Path() const { return fPath; }
	std::string operator/(const std::string& name) const { return fPath + "/" + name; }

private:
	std::string fPath;
};

// Polls condition until it holds or the limit passes; whether it held.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

std::string ReadFileText(const std::string& path);
bool PathExists(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text, int mode = 0644);
// The names in a folder, without "." and ".."; empty when it cannot be read.
std::set<std::string> FolderEntries(const std::string& folder);

#endif // _APP_TEST_SUPPORT_H
