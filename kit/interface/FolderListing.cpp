// Listing a folder and completing paths for the file panel.
#include <interface/private/FolderListing.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

namespace BPrivate {

namespace {

// Lists a folder in sorted order and turns typed text into paths. Complete cuts the text at its
// last slash, has Resolve find the folder part and Read list it, then matches the rest against the
// names. No state is kept between calls, and Join adds a slash only after a non-empty folder that
// lacks one.
std::string
Join(const std::string& folder, const std::string& name)
{
	if (folder.empty() || folder.back() == '/')
		return folder + name;
	return folder + "/" + name;
}

} // namespace

status_t
FolderListing::Read(const std::string& folder, std::vector<Entry>& entries)
{
	entries.clear();
	DIR* directory = opendir(folder.c_str());
	if (directory == nullptr)
		return status_from_errno(errno);
	while (struct dirent* entry = readdir(directory)) {
		// Drops "." and ".." together with every hidden name, so Complete cannot offer them
		// either.
		if (entry->d_name[0] == '.')
			continue;
		struct stat status;
		// A link counts as what it leads to; a broken one as a file.
		bool isFolder =
		        stat(Join(folder, entry->d_name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
		entries.push_back(Entry{entry->d_name, isFolder});
	}
	closedir(directory);
	std::sort(entries.begin(), entries.end(), [](const Entry& first, const Entry& second) {
		if (first.isFolder != second.isFolder)
			return first.isFolder;
		return first.name < second.name;
	});
	return B_OK;
}

std::string
FolderListing::Resolve(const std::string& folder, const std::string& typed)
{
	if (!typed.empty() && typed[0] == '/')
		return typed;
	// With HOME "/home/u", "~/a" becomes "/home/u/a". A bare "~", or a HOME that is not absolute,
	// falls through and is joined to the folder.
	if (typed.size() >= 2 && typed[0] == '~' && typed[1] == '/') {
		const char* home = getenv("HOME");
		if (home != nullptr && home[0] == '/')
			return Join(home, typed.substr(2));
	}
	return Join(folder, typed);
}

std::string
FolderListing::Parent(const std::string& folder)
{
	std::string path = folder;
	// "/a/b//" is trimmed to "/a/b" and gives "/a"; the root stays its own parent.
	while (path.size() > 1 && path.back() == '/')
		path.pop_back();
	size_t slash = path.rfind('/');
	if (slash == std::string::npos || slash == 0)
		return "/";
	return path.substr(0, slash);
}

std::string
FolderListing::Complete(const std::string& folder, const std::string& typed)
{
	size_t slash = typed.rfind('/');
	std::string typedFolder =
	        slash == std::string::npos ? std::string() : typed.substr(0, slash + 1);
	std::string prefix = slash == std::string::npos ? typed : typed.substr(slash + 1);
	std::string where = typedFolder.empty() ? folder : Resolve(folder, typedFolder);
	std::vector<Entry> entries;
	if (Read(where, entries) != B_OK)
		return typed;
	const Entry* only = nullptr;
	std::string common;
	int32 matches = 0;
	for (const Entry& entry : entries) {
		if (entry.name.compare(0, prefix.size(), prefix) != 0)
			continue;
		if (matches++ == 0) {
			common = entry.name;
			only = &entry;
			continue;
		}
		// "north" and "notes" shrink this to "no"; it cannot get shorter than the prefix, which
		// every match shares.
		size_t length = 0;
		while (length < common.size() && length < entry.name.size() &&
		       common[length] == entry.name[length])
			length++;
		common.resize(length);
	}
	if (matches == 0)
		return typed;
	std::string completed = typedFolder + common;
	// The slash lets the next completion look inside the folder.
	if (matches == 1 && only->isFolder)
		completed += "/";
	return completed;
}

} // namespace BPrivate
