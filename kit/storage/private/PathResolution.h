// Internal: turning path text into absolute entry paths, shared by BPath and BEntry.
#ifndef _PATH_RESOLUTION_H
#define _PATH_RESOLUTION_H

#include <support/SupportDefs.h>

#include <string>

namespace BPrivate {

// `directory` joined to the relative `leaf` with exactly one separator between them.
std::string join_path(const std::string& directory, const char* leaf);

// Drops trailing separators, keeping a lone "/".
std::string strip_trailing_separators(const std::string& path);

// The offset where the leaf of a separator-stripped path starts.
size_t leaf_offset(const std::string& path);

// The folder part of a separator-stripped path: "/" for "/a", "." for "a", "a/../.." for
// "a/..", and B_ENTRY_NOT_FOUND for "/".
status_t parent_path(const std::string& path, std::string* parent);

// The absolute path of the entry `path` names: the folders resolved through links (they
// must exist), the leaf kept as it is unless it is "." or "..". B_ENTRY_NOT_FOUND when a
// folder is missing, B_NOT_A_DIRECTORY when one is not a folder.
status_t resolve_entry_path(const char* path, std::string* resolved);

// As above, then follows links at the leaf until it is no link (a missing target ends the
// walk); B_LINK_LIMIT after too many.
status_t resolve_entry_path_traversing(const char* path, std::string* resolved);

} // namespace BPrivate

#endif // _PATH_RESOLUTION_H
