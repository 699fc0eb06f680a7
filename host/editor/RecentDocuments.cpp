// Reading and updating the list of recent documents.
#include "RecentDocuments.h"

#include "DocumentFile.h"
#include "DocumentSaver.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

RecentDocuments::RecentDocuments(const std::string& file) : fFile(file)
{
}

std::vector<std::string>
RecentDocuments::Read() const
{
	std::vector<std::string> paths;
	std::string content;
	if (fFile.empty() || DocumentFile::Read(fFile.c_str(), content) != B_OK)
		return paths;
	std::istringstream lines(content);
	std::string line;
	while (std::getline(lines, line) && paths.size() < MAX_COUNT) {
		if (!line.empty() && line[0] == '/' &&
		    std::find(paths.begin(), paths.end(), line) == paths.end())
			paths.push_back(line);
	}
	return paths;
}

status_t
RecentDocuments::Add(const std::string& path)
{
	if (fFile.empty())
		return B_NO_INIT;
	// A path with a line feed could not be read back as one entry.
	if (path.empty() || path[0] != '/' || path.find('\n') != std::string::npos)
		return B_BAD_VALUE;
	std::string lockPath = fFile + ".lock";
	int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
	if (lock < 0)
		return status_from_errno(errno);
	while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
	}
	std::vector<std::string> paths = Read();
	paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
	paths.insert(paths.begin(), path);
	if (paths.size() > MAX_COUNT)
		paths.resize(MAX_COUNT);
	std::string content;
	for (const std::string& entry : paths)
		content += entry + "\n";
	status_t status = DocumentSaver::Save(fFile.c_str(), content.data(), content.size());
	close(lock);
	return status;
}
