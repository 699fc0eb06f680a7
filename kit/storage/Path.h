// BPath: a file system path held as text.
#ifndef _PATH_H
#define _PATH_H

#include <support/SupportDefs.h>

#include <string>

class BEntry;
struct entry_ref;

#define B_PATH_NAME_LENGTH 4096
#define B_FILE_NAME_LENGTH 256

// A path is kept as given: it is normalised (made absolute, "." and ".." and repeated
// separators removed, links in its folders resolved) only when asked. Path() and Leaf() are
// null while the path is unset or its last SetTo failed.
class BPath
{
public:
	BPath();
	BPath(const char* directory, const char* leaf = nullptr, bool normalize = false);
	BPath(const BEntry* entry);
	BPath(const entry_ref* ref);
	BPath(const BPath& other);
	~BPath();

	BPath& operator=(const BPath& other);
	BPath& operator=(const char* path);
	bool operator==(const BPath& other) const;
	bool operator==(const char* path) const;
	bool operator!=(const BPath& other) const { return !(*this == other); }

	// `leaf` must be relative; it is joined to `directory` with one separator.
	status_t SetTo(const char* directory, const char* leaf = nullptr, bool normalize = false);
	status_t SetTo(const BEntry* entry);
	status_t SetTo(const entry_ref* ref);
	void Unset();
	status_t InitCheck() const;

	// Joins a relative path with one separator; an absolute one is B_BAD_VALUE. On failure
	// the path is left as it was.
	status_t Append(const char* path, bool normalize = false);

	const char* Path() const;
	// The last component ("" for the root folder).
	const char* Leaf() const;
	// The folder holding the leaf; `parent` may be this object. B_ENTRY_NOT_FOUND for the
	// root folder.
	status_t GetParent(BPath* parent) const;

private:
	status_t fStatus;
	std::string fPath;
};

#endif // _PATH_H
