// Saving a document through a new file renamed over the old one.
#include "DocumentSaver.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mode a file created with open(..., 0666) gets.
mode_t
NewFileMode()
{
	mode_t mask = umask(0);
	umask(mask);
	return 0666 & ~mask;
}

// The file that path names once links are followed; for a file that does not exist yet, the
// path itself within its folder's real path.
status_t
ResolveTarget(const char* path, std::string& target, mode_t& mode)
{
	char resolved[PATH_MAX];
	if (realpath(path, resolved) != nullptr) {
		struct stat info;
		if (stat(resolved, &info) != 0)
			return status_from_errno(errno);
		if (!S_ISREG(info.st_mode))
			return B_NOT_ALLOWED;
		target = resolved;
		mode = info.st_mode & 07777;
		return B_OK;
	}
	if (errno != ENOENT)
		return status_from_errno(errno);
	// A link whose file is missing would be replaced by a file of its own: refused.
	struct stat linkInfo;
	if (lstat(path, &linkInfo) == 0)
		return B_ENTRY_NOT_FOUND;

	std::string wanted(path);
	size_t slash = wanted.rfind('/');
	std::string folder = slash == std::string::npos ? "." : wanted.substr(0, slash + 1);
	std::string leaf = slash == std::string::npos ? wanted : wanted.substr(slash + 1);
	if (leaf.empty())
		return B_BAD_VALUE;
	if (realpath(folder.c_str(), resolved) == nullptr)
		return status_from_errno(errno);
	target = std::string(resolved) + "/" + leaf;
	mode = NewFileMode();
	return B_OK;
}

} // namespace

status_t
DocumentSaver::Save(const char* path, const char* data, size_t length)
{
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	std::string target;
	mode_t mode = 0;
	status_t status = ResolveTarget(path, target, mode);
	if (status != B_OK)
		return status;

	size_t slash = target.rfind('/');
	std::string temporary =
	        target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".quillet-XXXXXX";
	int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
	if (descriptor < 0)
		return status_from_errno(errno);

	status = fchmod(descriptor, mode) == 0 ? B_OK : status_from_errno(errno);
	if (status == B_OK)
		status = _WriteAll(descriptor, data, length);
	if (status == B_OK && fsync(descriptor) != 0)
		status = status_from_errno(errno);
	if (close(descriptor) != 0 && status == B_OK)
		status = status_from_errno(errno);
	if (status == B_OK && rename(temporary.c_str(), target.c_str()) != 0)
		status = status_from_errno(errno);
	if (status != B_OK)
		unlink(temporary.c_str());
	return status;
}

status_t
DocumentSaver::_WriteAll(int descriptor, const char* data, size_t length)
{
	size_t written = 0;
	while (written < length) {
		ssize_t count = write(descriptor, data + written, length - written);
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			return count < 0 ? status_from_errno(errno) : B_IO_ERROR;
		written += size_t(count);
	}
	return B_OK;
}
