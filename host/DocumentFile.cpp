// Reading a document's bytes.
#include "DocumentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

status_t
DocumentFile::Read(const char* path, std::string& text)
{
	text.clear();
	int descriptor = open(path, O_RDONLY | O_CLOEXEC);
	if (descriptor < 0)
		return status_from_errno(errno);

	// The size is only a hint: pipes have none, and a file may grow while it is read.
	struct stat info;
	size_t capacity = 1 << 16;
	if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
		capacity = info.st_size + 1;

	status_t status = B_OK;
	size_t length = 0;
	text.resize(capacity);
	for (;;) {
		if (length == text.size())
			text.resize(text.size() * 2);
		ssize_t count = read(descriptor, text.data() + length, text.size() - length);
		if (count < 0) {
			if (errno == EINTR)
				continue;
			status = status_from_errno(errno);
			break;
		}
		if (count == 0)
			break;
		length += count;
	}
	close(descriptor);
	text.resize(status == B_OK ? length : 0);
	return status;
}
