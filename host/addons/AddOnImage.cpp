// Loading add-on images and finding their entry points.
#include "AddOnImage.h"

#include <storage/ElfImage.h>
#include <storage/WholeFile.h>
#include <support/DataIO.h>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <set>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// The files loaded so far by this process, by device and inode.
static std::set<std::pair<dev_t, ino_t>> sLoadedFiles;

namespace {

// The open image file, read in place for the check before loading. The check reads the
// headers a few bytes at a time; they lie at the file's start, which is read once and kept.
class DescriptorReader : public BPositionIO
{
public:
	explicit DescriptorReader(int descriptor) : fDescriptor(descriptor), fHeadLength(-1) {}

	ssize_t Read(void*, size_t) override { return B_UNSUPPORTED; }
	ssize_t Write(const void*, size_t) override { return B_UNSUPPORTED; }
	ssize_t WriteAt(off_t, const void*, size_t) override { return B_UNSUPPORTED; }
	off_t Seek(off_t, uint32) override { return B_UNSUPPORTED; }
	off_t Position() const override { return 0; }

	ssize_t ReadAt(off_t position, void* buffer, size_t size) override
	{
		if (fHeadLength < 0)
			fHeadLength = _ReadFromFile(0, fHead, sizeof(fHead));
		if (position >= 0 && fHeadLength >= 0 && size <= sizeof(fHead) &&
		    position <= fHeadLength - off_t(size)) {
			memcpy(buffer, fHead + position, size);
			return ssize_t(size);
		}
		return _ReadFromFile(position, buffer, size);
	}

private:
	ssize_t _ReadFromFile(off_t position, void* buffer, size_t size)
	{
		size_t done = 0;
		while (done < size) {
			ssize_t length = pread(fDescriptor, static_cast<char*>(buffer) + done, size - done,
			                       position + off_t(done));
			if (length < 0 && errno == EINTR)
				continue;
			if (length < 0)
				return status_from_errno(errno);
			if (length == 0)
				break;
			done += size_t(length);
		}
		return ssize_t(done);
	}

	int fDescriptor;
	char fHead[4096];
	ssize_t fHeadLength;
};

} // namespace

AddOnImage::AddOnImage() : fHandle(nullptr)
{
}

AddOnImage::~AddOnImage()
{
	if (fHandle != nullptr)
		dlclose(fHandle);
}

status_t
AddOnImage::Load(const char* path)
{
	if (fHandle != nullptr)
		return B_NOT_ALLOWED;
	fPath = path;

	int descriptor = -1;
	std::string cause;
	if (OpenFile(path, &descriptor, &cause) != B_OK)
		return _SetError(cause.c_str());
	struct stat info;
	if (fstat(descriptor, &info) != 0) {
		status_t status = status_from_errno(errno);
		close(descriptor);
		return _SetError(strerror_status(status));
	}
	std::pair<dev_t, ino_t> identity(info.st_dev, info.st_ino);

	// The loader maps a cut-short image as if it were whole, and the process dies of a bus
	// error when it touches the missing part.
	DescriptorReader reader(descriptor);
	BElfImage elf(&reader, info.st_size);
	if (elf.CheckLoadable(cause) != B_OK) {
		close(descriptor);
		return _SetError(cause.c_str());
	}

	dlerror();
	if (sLoadedFiles.count(identity) == 0) {
		// The loader opens the path again, so it must still name the file checked.
		if (!_StillNames(path, identity)) {
			close(descriptor);
			return _SetError("replaced while it was being loaded");
		}
		fHandle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
		if (fHandle != nullptr && !_StillNames(path, identity)) {
			dlclose(fHandle);
			fHandle = nullptr;
			close(descriptor);
			return _SetError("replaced while it was being loaded");
		}
		if (fHandle != nullptr)
			sLoadedFiles.insert(identity);
	} else
		fHandle = _LoadCopy(descriptor);
	close(descriptor);

	if (fHandle == nullptr) {
		const char* text = dlerror();
		return _SetError(text != nullptr ? text : "cannot be loaded");
	}
	return B_OK;
}

status_t
AddOnImage::OpenFile(const char* path, int* descriptor, std::string* cause)
{
	status_t status = WholeFile::Open(path, descriptor);
	if (status == B_OK)
		return B_OK;
	struct stat info;
	if (status == B_NOT_A_FILE || status == B_IS_A_DIRECTORY)
		*cause = std::string(WholeFile::KindOf(path)) + ", not an image";
	else if (status == B_ENTRY_NOT_FOUND && lstat(path, &info) == 0 && S_ISLNK(info.st_mode))
		*cause = std::string("a link to a file that does not exist (") + strerror_status(status) +
		         ")";
	else
		*cause = strerror_status(status);
	return status;
}

bool
AddOnImage::_StillNames(const char* path, const std::pair<dev_t, ino_t>& identity)
{
	struct stat info;
	return stat(path, &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == identity.first &&
	       info.st_ino == identity.second;
}

status_t
AddOnImage::_FindSymbol(const char* name, void*& address)
{
	address = nullptr;
	if (fHandle == nullptr)
		return B_NO_INIT;
	dlerror();
	address = dlsym(fHandle, name);
	const char* text = dlerror();
	if (text != nullptr)
		return _SetError(text);
	if (address == nullptr)
		return _SetError((std::string("entry point ") + name + " is null").c_str());
	return B_OK;
}

// A private copy in an anonymous memory file is a file of its own to the loader. The loader
// also knows images by the name they were loaded under, "/proc/self/fd/<number>": the
// descriptor stays open for the life of the process, so that no later copy gets the same
// number and with it an earlier copy still mapped.
void*
AddOnImage::_LoadCopy(int sourceDescriptor)
{
	int copy = memfd_create("quillet-add-on", MFD_CLOEXEC);
	if (copy < 0)
		return nullptr;
	char buffer[1 << 16];
	off_t offset = 0;
	bool copied = true;
	for (;;) {
		ssize_t length = pread(sourceDescriptor, buffer, sizeof(buffer), offset);
		if (length < 0 && errno == EINTR)
			continue;
		if (length <= 0) {
			copied = length == 0;
			break;
		}
		offset += length;
		for (ssize_t done = 0; done < length;) {
			ssize_t written = write(copy, buffer + done, length - done);
			if (written < 0 && errno == EINTR)
				continue;
			if (written <= 0) {
				copied = false;
				break;
			}
			done += written;
		}
		if (!copied)
			break;
	}
	void* handle = nullptr;
	if (copied) {
		std::string copyPath = "/proc/self/fd/" + std::to_string(copy);
		handle = dlopen(copyPath.c_str(), RTLD_NOW | RTLD_LOCAL);
	}
	if (handle == nullptr)
		close(copy);
	return handle;
}

status_t
AddOnImage::_SetError(const char* text)
{
	// The loader's own text usually starts with the path already.
	std::string message(text);
	if (message.compare(0, fPath.size(), fPath) == 0)
		fErrorText = message;
	else
		fErrorText = fPath + ": " + message;
	return B_ERROR;
}
