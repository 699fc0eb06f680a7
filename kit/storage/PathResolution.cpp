// Internal: absolute entry paths, with links in the folders (and optionally the leaf) resolved.
#include <storage/private/PathResolution.h>

#include <storage/Path.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace BPrivate {

// The same bound the kernel applies to a chain of links.
static const int MAX_LINK_DEPTH = 40;

// A null or empty leaf returns the directory unchanged. One separator is added only if needed: "/"
// and "a" give "/a", "b" and "a" give "b/a".
std::string
join_path(const std::string& directory, const char* leaf)
{
	std::string joined = directory;
	if (leaf == nullptr || leaf[0] == '\0')
		return joined;
	if (joined.empty() || joined.back() != '/')
		joined += '/';
	joined += leaf;
	return joined;
}

std::string
strip_trailing_separators(const std::string& path)
{
	size_t end = path.size();
	// Stopping at one character keeps the root: "///" becomes "/", and "a//" becomes "a".
	while (end > 1 && path[end - 1] == '/')
		end--;
	return path.substr(0, end);
}

// Index of the last component: 3 for "/a/b", 0 for "b". For "/" it is the end of the string, which
// makes the leaf empty.
size_t
leaf_offset(const std::string& path)
{
	if (path == "/")
		return path.size();
	size_t slash = path.rfind('/');
	return slash == std::string::npos ? 0 : slash + 1;
}

// Works on text alone and never asks the file system. Only "/" and the empty string have no
// parent.
status_t
parent_path(const std::string& path, std::string* parent)
{
	if (path == "/" || path.empty())
		return B_ENTRY_NOT_FOUND;
	// Text cannot be cut before a "." or ".." leaf: the parent lies one level further up.
	std::string leaf = path.substr(leaf_offset(path));
	if (leaf == "." || leaf == "..") {
		*parent = path + "/..";
		return B_OK;
	}
	size_t slash = path.rfind('/');
	// A bare name such as "a" lies in the current folder, ".".
	if (slash == std::string::npos) {
		parent->assign(1, '.');
		return B_OK;
	}
	// "a//b" has the parent "a"; "/a" has "/".
	size_t end = slash;
	while (end > 0 && path[end - 1] == '/')
		end--;
	*parent = end == 0 ? std::string("/") : path.substr(0, end);
	return B_OK;
}

// Every component must exist, since realpath fails otherwise. It allocates the result, which is
// freed after copying.
static status_t
real_path(const std::string& path, std::string* resolved)
{
	char* real = realpath(path.c_str(), nullptr);
	if (real == nullptr)
		return status_from_errno(errno);
	*resolved = real;
	free(real);
	return B_OK;
}

// Resolves the folder part and puts the leaf back as text, so the leaf may be missing, and if it
// is a link the link itself is named. `resolved` is written only on success.
status_t
resolve_entry_path(const char* path, std::string* resolved)
{
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	if (strnlen(path, B_PATH_NAME_LENGTH) >= B_PATH_NAME_LENGTH)
		return B_NAME_TOO_LONG;

	std::string absolute = path;
	if (path[0] != '/') {
		char* cwd = getcwd(nullptr, 0);
		if (cwd == nullptr)
			return status_from_errno(errno);
		absolute = join_path(cwd, path);
		free(cwd);
	}
	absolute = strip_trailing_separators(absolute);
	// The root has no parent folder to resolve, so it is answered here.
	if (absolute == "/") {
		*resolved = absolute;
		return B_OK;
	}

	size_t leafStart = leaf_offset(absolute);
	std::string leaf = absolute.substr(leafStart);
	// These leaves name a folder by position, not an entry in one, so the whole path is resolved.
	if (leaf == "." || leaf == "..")
		return real_path(absolute, resolved);

	std::string directory;
	parent_path(absolute, &directory);
	std::string realDirectory;
	status_t status = real_path(directory, &realDirectory);
	if (status != B_OK)
		return status;
	struct stat info;
	if (stat(realDirectory.c_str(), &info) != 0)
		return status_from_errno(errno);
	// realpath also accepts a file as the last component: for "/f/x" with "/f" a regular file,
	// this test is what rejects it.
	if (!S_ISDIR(info.st_mode))
		return B_NOT_A_DIRECTORY;
	std::string result = join_path(realDirectory, leaf.c_str());
	if (result.size() >= B_PATH_NAME_LENGTH)
		return B_NAME_TOO_LONG;
	*resolved = result;
	return B_OK;
}

// Follows the leaf one link at a time, resolving the folders again after each step, until the leaf
// is no link.
status_t
resolve_entry_path_traversing(const char* path, std::string* resolved)
{
	std::string current;
	status_t status = resolve_entry_path(path, &current);
	for (int depth = 0; status == B_OK; depth++) {
		struct stat info;
		// A failed lstat also ends the walk successfully, so a link to a missing entry yields the
		// path where that entry would be.
		if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
			*resolved = current;
			return B_OK;
		}
		// Forty links are followed; if the result is still a link, the chain is given up.
		if (depth == MAX_LINK_DEPTH)
			return B_LINK_LIMIT;
		char target[B_PATH_NAME_LENGTH];
		ssize_t length = readlink(current.c_str(), target, sizeof(target) - 1);
		if (length < 0)
			return status_from_errno(errno);
		// readlink cuts long targets silently, so a full buffer is treated as a target that did
		// not fit.
		if ((size_t)length >= sizeof(target) - 1)
			return B_NAME_TOO_LONG;
		target[length] = '\0';
		std::string next = target;
		// A relative target counts from the folder holding the link: "/a/l" pointing to "b"
		// continues at "/a/b".
		if (target[0] != '/') {
			std::string directory;
			parent_path(current, &directory);
			next = join_path(directory, target);
		}
		status = resolve_entry_path(next.c_str(), &current);
	}
	return status;
}

} // namespace BPrivate
