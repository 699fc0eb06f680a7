// Internal: the per-user store for attributes of files whose file system has no user xattrs.
#ifndef _ATTRIBUTE_STORE_H
#define _ATTRIBUTE_STORE_H

#include <support/SupportDefs.h>

#include <string>
#include <vector>

namespace BPrivate {

// One store file per node, named by the node's key, holding all of its attributes; see
// AttributeStore.cpp for the format. Values are stored as given (BNode puts the type code in
// front). Changes are made under a lock on the store and land by renaming a complete new
// file over the old one, so readers and other processes see either the old or the new set.
// Any number of objects, in any threads or processes, may share a folder.
class AttributeStore
{
public:
	// A store kept in `folder`, which is created (private to the user) on the first write.
	explicit AttributeStore(const std::string& folder);

	// $XDG_STATE_HOME/quillet/attributes, else $HOME/.local/state/quillet/attributes;
	// B_ENTRY_NOT_FOUND when neither variable holds an absolute path.
	static status_t DefaultFolder(std::string* folder);

	// What identifies the open node `fd` in the store: its device, its inode and, where the
	// file system records it, its creation time, so that a new file reusing a deleted file's
	// inode does not inherit that file's attributes.
	static status_t NodeKey(int fd, std::string* key);

	// B_ENTRY_NOT_FOUND when the node has no such attribute; B_BAD_DATA for a damaged store
	// file, which is then left alone rather than overwritten.
	status_t Read(const std::string& key, const std::string& name, std::vector<uint8>* value);
	status_t Write(const std::string& key, const std::string& name,
	               const std::vector<uint8>& value);
	status_t Remove(const std::string& key, const std::string& name);

private:
	typedef std::vector<std::pair<std::string, std::vector<uint8>>> AttributeList;

	status_t _Load(const std::string& key, AttributeList* attributes) const;
	status_t _Save(const std::string& key, const AttributeList& attributes) const;
	status_t _LockedChange(const std::string& key, const std::string& name,
	                       const std::vector<uint8>* value);

	std::string fFolder;
};

} // namespace BPrivate

#endif // _ATTRIBUTE_STORE_H
