// A folder's entries as a file panel shows them, and completing a typed path.
#ifndef _KIT_FOLDER_LISTING_H
#define _KIT_FOLDER_LISTING_H

#include <support/SupportDefs.h>

#include <string>
#include <vector>

namespace BPrivate {

// Plain code over the file system, for any thread.
class FolderListing
{
public:
	struct Entry
	{
		std::string name;
		// A folder, or a link to one.
		bool isFolder;
	};

	// The entries of folder, folders first, each group by name; names starting with a dot
	// are left out. An unreadable folder gives its error and no entries.
	static status_t Read(const std::string& folder, std::vector<Entry>& entries);
	// The typed path completed as far as the entries it may name agree: relative paths are
	// in folder; one folder completed gets its slash. Unchanged when nothing matches.
	static std::string Complete(const std::string& folder, const std::string& typed);
	// The typed path as an absolute one: relative to folder, with "~/" for the home folder.
	static std::string Resolve(const std::string& folder, const std::string& typed);
	static std::string Parent(const std::string& folder);
};

} // namespace BPrivate

#endif // _KIT_FOLDER_LISTING_H
