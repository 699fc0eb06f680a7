// Internal: creating folders and checking that a folder is private to its user.
#include <storage/private/PrivateDirectory.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BPrivate {

// Creates each missing folder from the top down. The search starts at index 1 to skip a leading
// separator: "/a/b" tries "/a", then "/a/b". Folders made before a failure stay.
status_t
make_directories(const std::string& path, mode_t mode)
{
	if (path.empty())
		return B_BAD_VALUE;
	for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
		std::string prefix = path.substr(0, end);
		if (mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST)
			return status_from_errno(errno);
		if (end == std::string::npos)
			break;
	}
	// EEXIST is also reported for a file of that name, so the end result is checked.
	struct stat info;
	if (stat(path.c_str(), &info) != 0)
		return status_from_errno(errno);
	return S_ISDIR(info.st_mode) ? B_OK : B_NOT_A_DIRECTORY;
}

// Creates the last component only; its parent must exist. A folder already there must pass the
// same check as a new one.
status_t
make_private_directory(const std::string& path)
{
	if (path.empty() || path[0] != '/')
		return B_BAD_VALUE;
	if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
		return status_from_errno(errno);
	return check_private_directory(path);
}

status_t
check_private_directory(const std::string& path)
{
	if (path.empty() || path[0] != '/')
		return B_BAD_VALUE;
	// The checks below use the descriptor, so they concern the very folder opened, even if the
	// name is changed meanwhile.
	int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
	if (fd < 0) {
		// A link, or something other than a folder, sits where the folder should be.
		if (errno == ELOOP || errno == ENOTDIR)
			return B_NOT_ALLOWED;
		return status_from_errno(errno);
	}
	struct stat info;
	status_t status = B_OK;
	if (fstat(fd, &info) != 0)
		status = status_from_errno(errno);
	else if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 077) != 0)
		status = B_NOT_ALLOWED;
	close(fd);
	return status;
}

// A relative or empty value counts as unset. The pointer belongs to the environment, so copy the
// text before changing the variable.
const char*
absolute_environment_path(const char* variable)
{
	const char* value = getenv(variable);
	return value != nullptr && value[0] == '/' ? value : nullptr;
}

} // namespace BPrivate
