// Reading and updating the list of recent documents.
#include "RecentDocuments.h"

#include "DocumentFile.h"

#include <storage/FileSaver.h>

#include <algorithm>
#include <sstream>

RecentDocuments::RecentDocuments(const std::string& file) : fFile(file)
{
}

std::vector<std::string>
RecentDocuments::Read() const
{
	std::string content;
	if (fFile.empty() || DocumentFile::Read(fFile.c_str(), content) != B_OK)
		return {};
	return _Parse(content);
}

std::vector<std::string>
RecentDocuments::_Parse(const std::string& content)
{
	std::vector<std::string> paths;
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
	// Editors that add at once take turns, so that none drops another's entry.
	BFileSaver saver;
	status_t status = saver.SetTo(fFile.c_str(), B_SAVER_LOCK);
	if (status != B_OK)
		return status;
	std::string old;
	if (saver.Exists() && saver.ReadAll(&old, DocumentFile::MAX_SIZE) != B_OK)
		old.clear();
	std::vector<std::string> paths = _Parse(old);
	paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
	paths.insert(paths.begin(), path);
	if (paths.size() > MAX_COUNT)
		paths.resize(MAX_COUNT);
	std::string content;
	for (const std::string& entry : paths)
		content += entry + "\n";
	return saver.Save(content.data(), content.size());
}
