// entry_ref: folder identity plus name, carrying the absolute path it was made from.
#include <storage/Entry.h>

#include <cstdlib>
#include <cstring>

// Pairs a folder's device and inode with a name that each ref owns as its own heap copy, so copies
// never share the pointer that the destructor frees. The constructor that takes a name leaves the
// path empty; BEntry fills it in, and set_name keeps its last part in step with the name.
static char*
copy_name(const char* name)
{
	return name != nullptr ? strdup(name) : nullptr;
}

entry_ref::entry_ref() : device(0), directory(0), name(nullptr)
{
}

entry_ref::entry_ref(dev_t device, ino_t directory, const char* name)
    : device(device), directory(directory), name(copy_name(name))
{
}

entry_ref::entry_ref(const entry_ref& other)
    : device(other.device), directory(other.directory), name(copy_name(other.name)),
      fPath(other.fPath)
{
}

entry_ref&
entry_ref::operator=(const entry_ref& other)
{
	if (this != &other) {
		char* copy = copy_name(other.name);
		free(name);
		name = copy;
		device = other.device;
		directory = other.directory;
		fPath = other.fPath;
	}
	return *this;
}

entry_ref::~entry_ref()
{
	free(name);
}

status_t
entry_ref::set_name(const char* newName)
{
	if (newName == nullptr || newName[0] == '\0' || strchr(newName, '/') != nullptr)
		return B_BAD_VALUE;
	// Copied before the old name is freed, so running out of memory leaves the ref unchanged.
	char* copy = strdup(newName);
	if (copy == nullptr)
		return B_NO_MEMORY;
	free(name);
	name = copy;
	if (!fPath.empty()) {
		size_t slash = fPath.rfind('/');
		// "/a/b" renamed to "c" becomes "/a/c"; "/b" has its slash at 0 and becomes "/c".
		fPath = (slash == 0 ? std::string("") : fPath.substr(0, slash)) + "/" + newName;
	}
	return B_OK;
}

bool
entry_ref::operator==(const entry_ref& other) const
{
	if (device != other.device || directory != other.directory)
		return false;
	// strcmp cannot take null, so two nameless refs are compared by path instead.
	if (name == nullptr || other.name == nullptr)
		return name == other.name && fPath == other.fPath;
	return strcmp(name, other.name) == 0;
}

const char*
entry_ref::Path() const
{
	return fPath.empty() ? nullptr : fPath.c_str();
}
