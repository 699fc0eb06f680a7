// BPath: path text, joined and split without touching the file system unless normalising.
#include <storage/Path.h>

#include <storage/Entry.h>
#include <storage/private/PathResolution.h>

using namespace BPrivate;

BPath::BPath() : fStatus(B_NO_INIT)
{
}

// The outcome of SetTo is kept in fStatus; check InitCheck, or Path() for null, before using the
// object.
BPath::BPath(const char* directory, const char* leaf, bool normalize) : fStatus(B_NO_INIT)
{
	SetTo(directory, leaf, normalize);
}

BPath::BPath(const BEntry* entry) : fStatus(B_NO_INIT)
{
	SetTo(entry);
}

BPath::BPath(const entry_ref* ref) : fStatus(B_NO_INIT)
{
	SetTo(ref);
}

BPath::BPath(const BPath& other) = default;

BPath::~BPath() = default;

BPath& BPath::operator=(const BPath& other) = default;

// Yields no status of its own: a null or empty `path` leaves the object unset with B_BAD_VALUE for
// InitCheck to report.
BPath&
BPath::operator=(const char* path)
{
	SetTo(path);
	return *this;
}

// Compares text only, so "a/b" and "a//b" differ even though they name one entry. Two paths
// without a valid value are equal whatever their errors, and one never equals a valid path.
bool
BPath::operator==(const BPath& other) const
{
	if (fStatus != B_OK || other.fStatus != B_OK)
		return fStatus != B_OK && other.fStatus != B_OK;
	return fPath == other.fPath;
}

// A null `path` equals only an object without a valid path.
bool
BPath::operator==(const char* path) const
{
	if (fStatus != B_OK || path == nullptr)
		return fStatus != B_OK && path == nullptr;
	return fPath == path;
}

// Clears the old path first, so after any failure the object holds an error and no text.
status_t
BPath::SetTo(const char* directory, const char* leaf, bool normalize)
{
	Unset();
	if (directory == nullptr || directory[0] == '\0' || (leaf != nullptr && leaf[0] == '/'))
		return fStatus = B_BAD_VALUE;

	// A trailing separator says nothing about the entry, and would give an empty leaf.
	std::string path = strip_trailing_separators(join_path(directory, leaf));
	if (normalize) {
		std::string resolved;
		status_t status = resolve_entry_path(path.c_str(), &resolved);
		if (status != B_OK)
			return fStatus = status;
		path = resolved;
	}
	// The limit counts the terminating zero, so at most 4095 bytes of text are accepted. It is
	// tested last because normalising can change the length.
	if (path.size() >= B_PATH_NAME_LENGTH)
		return fStatus = B_NAME_TOO_LONG;
	fPath = path;
	return fStatus = B_OK;
}

status_t
BPath::SetTo(const BEntry* entry)
{
	Unset();
	if (entry == nullptr)
		return fStatus = B_BAD_VALUE;
	if (entry->InitCheck() != B_OK)
		return fStatus = entry->InitCheck();
	fPath = entry->Path();
	return fStatus = B_OK;
}

// The text is taken as the ref gives it, with no stripping or normalising.
status_t
BPath::SetTo(const entry_ref* ref)
{
	Unset();
	if (ref == nullptr || ref->Path() == nullptr)
		return fStatus = B_BAD_VALUE;
	fPath = ref->Path();
	return fStatus = B_OK;
}

void
BPath::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}

status_t
BPath::InitCheck() const
{
	return fStatus;
}

status_t
BPath::Append(const char* path, bool normalize)
{
	if (fStatus != B_OK)
		return fStatus;
	if (path == nullptr || path[0] == '/')
		return B_BAD_VALUE;
	// SetTo clears its object before reading its arguments, so it cannot be given this object's
	// own text. Working on a second one also preserves this path on failure.
	BPath joined;
	status_t status = joined.SetTo(fPath.c_str(), path, normalize);
	if (status != B_OK)
		return status;
	*this = joined;
	return B_OK;
}

// The pointer refers to this object's own string and is good only until the path is changed or
// destroyed.
const char*
BPath::Path() const
{
	return fStatus == B_OK ? fPath.c_str() : nullptr;
}

const char*
BPath::Leaf() const
{
	if (fStatus != B_OK)
		return nullptr;
	// Points into the same string as Path(), just past the last separator.
	return fPath.c_str() + leaf_offset(fPath);
}

status_t
BPath::GetParent(BPath* parent) const
{
	if (parent == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	std::string folder;
	status_t status = parent_path(fPath, &folder);
	if (status != B_OK)
		return status;
	// `parent` may be this object; it is written last.
	parent->fPath = folder;
	parent->fStatus = B_OK;
	return B_OK;
}
