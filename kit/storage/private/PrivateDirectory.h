// Internal: folders that only their owner may use, for temporary files and the attribute store.
#ifndef _PRIVATE_DIRECTORY_H
#define _PRIVATE_DIRECTORY_H

#include <support/SupportDefs.h>

#include <string>
#include <sys/types.h>

namespace BPrivate {

// Creates `path` and any missing parents with `mode`; existing folders are left as they are.
status_t make_directories(const std::string& path, mode_t mode);

// Creates the folder `path` (mode 0700) when missing; its parent must exist. Then checks,
// on the opened folder itself so that nothing can be swapped in between, that it is a real
// folder (not a link), belongs to the effective user and grants nothing to group or others.
// B_NOT_ALLOWED when a check fails.
status_t make_private_directory(const std::string& path);
// The same checks on an existing folder, creating nothing.
status_t check_private_directory(const std::string& path);

// The environment variable's value when it is an absolute path, else null: relative values
// are ignored, as the freedesktop base-directory rules say.
const char* absolute_environment_path(const char* variable);

} // namespace BPrivate

#endif // _PRIVATE_DIRECTORY_H
