// The documents opened last, newest first, kept in a file of the settings folder.
#ifndef _RECENT_DOCUMENTS_H
#define _RECENT_DOCUMENTS_H

#include <support/SupportDefs.h>

#include <string>
#include <vector>

// One absolute path a line. Any thread, any process: a change reads the file, changes the
// list and writes it back (atomically) while holding a lock on a file beside it, so that two
// editors adding at once both find their documents in the list.
class RecentDocuments
{
public:
	static constexpr size_t MAX_COUNT = 10;

	explicit RecentDocuments(const std::string& file);

	// A missing or unreadable file is an empty list.
	std::vector<std::string> Read() const;
	// Puts path first (once), keeps the newest MAX_COUNT and writes the list.
	status_t Add(const std::string& path);

private:
	static std::vector<std::string> _Parse(const std::string& content);

	std::string fFile;
};

#endif // _RECENT_DOCUMENTS_H
