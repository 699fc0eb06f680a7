// The fallback attribute store: persistence, damaged files, locking, and BNode using it on a
// file system that refuses user extended attributes.
#include <storage/Node.h>
#include <storage/private/AttributeStore.h>

// The kit tests share one scratch folder helper.
#include "AppTestSupport.h"
#include "ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

using BPrivate::AttributeStore;

namespace {

// Builds attribute values from text. The whole std::string is copied, so a zero byte inside it
// would be kept and no terminator is added: Bytes("22") is exactly two bytes.
std::vector<uint8>
Bytes(const std::string& text)
{
	return std::vector<uint8>(text.begin(), text.end());
}

TEST(AttributeStoreTest, KeepsAttributesAcrossStoreObjects)
{
	// The values written here must survive the store object that wrote them, so a second object
	// has to find them on disk.
	ScratchFolder folder;
	// The test creates none of these nested folders itself, so the first Write has to make the
	// whole chain before it can store anything.
	std::string storeFolder = folder / "state/quillet/attributes";
	{
		AttributeStore store(storeFolder);
		EXPECT_EQ(store.Write("node", "one", Bytes("1111")), B_OK);
		EXPECT_EQ(store.Write("node", "two", Bytes("22")), B_OK);
		// The second value for "one" is shorter than the first, "uno" after "1111", so a byte left
		// over from the old value would show up in the comparison below.
		EXPECT_EQ(store.Write("node", "one", Bytes("uno")), B_OK);
		EXPECT_EQ(store.Write("other", "one", Bytes("x")), B_OK);
	}
	AttributeStore store(storeFolder);
	std::vector<uint8> value;
	EXPECT_EQ(store.Read("node", "one", &value), B_OK);
	EXPECT_EQ(value, Bytes("uno"));
	EXPECT_EQ(store.Read("node", "two", &value), B_OK);
	EXPECT_EQ(value, Bytes("22"));
	EXPECT_EQ(store.Read("other", "one", &value), B_OK);
	EXPECT_EQ(value, Bytes("x"));
	// An unknown attribute of a known node and any attribute of an unknown node give the same
	// status, so callers can't tell the two apart.
	EXPECT_EQ(store.Read("node", "three", &value), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(store.Read("nobody", "one", &value), B_ENTRY_NOT_FOUND);

	EXPECT_EQ(store.Remove("node", "one"), B_OK);
	// Removing an attribute a second time is an error, not a silent success.
	EXPECT_EQ(store.Remove("node", "one"), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(store.Read("node", "one", &value), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(store.Read("node", "two", &value), B_OK);
	// The last attribute gone, the node's file goes too.
	EXPECT_EQ(store.Remove("other", "one"), B_OK);
	// The node key is used directly as the file name inside the store folder, which is why this
	// path can be checked without asking the store.
	EXPECT_NE(access((storeFolder + "/other").c_str(), F_OK), 0);

	struct stat info;
	ASSERT_EQ(stat(storeFolder.c_str(), &info), 0);
	// The folder holds one user's private data, so group and others get no access at all.
	EXPECT_EQ(info.st_mode & 0777, 0700u);
	// Only the lock and the store files remain: no temporary files left behind.
	EXPECT_EQ(FolderEntries(storeFolder), (std::set<std::string>{".lock", "node"}));
}

// Limits are tested from both sides for values: 65536 bytes is the largest accepted size and 65537
// is refused. For names, the empty one and one of 256 characters are refused.
TEST(AttributeStoreTest, RefusesBadNamesAndSizes)
{
	ScratchFolder folder;
	AttributeStore store(folder / "store");
	EXPECT_EQ(store.Write("node", "", Bytes("x")), B_BAD_VALUE);
	EXPECT_EQ(store.Write("node", std::string(256, 'n'), Bytes("x")), B_BAD_VALUE);
	EXPECT_EQ(store.Write("node", "big", std::vector<uint8>(65537, 1)), B_BAD_VALUE);
	EXPECT_EQ(store.Write("node", "largest", std::vector<uint8>(65536, 1)), B_OK);
	std::vector<uint8> value;
	EXPECT_EQ(store.Read("node", "largest", &value), B_OK);
	EXPECT_EQ(value.size(), 65536u);
}

// A store file holding one attribute "ab" = "xyz", then the bytes of a row appended or
// replaced.
std::string
ValidFile()
{
	// Lengths are passed explicitly because the data holds zero bytes, at which a plain C string
	// would end. The layout is a five-byte header, then per attribute a two-byte name length, the
	// name, a four-byte value length and the value, high byte first: 5 + 2 + 2 + 4 + 3 = 16 bytes
	// here. The literals are split after \x02 and \x03 so that letters such as "ab" aren't read as
	// more hex digits.
	return std::string("QATR\x01", 5) +
	       std::string("\0\x02"
	                   "ab",
	                   4) +
	       std::string("\0\0\0\x03"
	                   "xyz",
	                   7);
}

TEST(AttributeStoreTest, DamagedFilesAreReportedAndLeftAlone)
{
	// The first four rows break the header itself. The others append a damaged attribute to a
	// valid file, so "ab" is intact in them and could be read by a reader that stopped early.
	// Expecting B_BAD_DATA for "ab" therefore requires the whole file to be checked before any
	// value is handed out.
	const struct
	{
		const char* name;
		// In "value too long" the length bytes 0 1 0 1 mean 65537, one more than Write accepts. In
		// "name past the end" the length says 9 but three bytes follow. "repeated name" is well
		// formed apart from using "ab" twice, with an empty second value.
		std::string contents;
	} cases[] = {
	        {"empty", ""},
	        {"short magic", "QAT"},
	        {"wrong magic", std::string("QATX\x01", 5)},
	        {"wrong version", std::string("QATR\x02", 5)},
	        {"cut in a name length", ValidFile() + std::string("\0", 1)},
	        {"zero name length", ValidFile() + std::string("\0\0\0\0\0\0", 6)},
	        {"name past the end", ValidFile() + std::string("\0\x09"
	                                                        "abc",
	                                                        5)},
	        {"cut in a value length", ValidFile() + std::string("\0\x01"
	                                                            "c\0\0",
	                                                            5)},
	        {"value past the end", ValidFile() + std::string("\0\x01"
	                                                         "c\0\0\0\x09"
	                                                         "ab",
	                                                         9)},
	        {"value too long", ValidFile() + std::string("\0\x01"
	                                                     "c\0\x01\0\x01",
	                                                     7)},
	        {"repeated name", ValidFile() + std::string("\0\x02"
	                                                    "ab\0\0\0\0",
	                                                    8)},
	};
	for (const auto& row : cases) {
		SCOPED_TRACE(row.name);
		ScratchFolder folder;
		// The scratch folder itself is the store folder here, so the damaged file can be put in
		// place without a Write first.
		AttributeStore store(folder.Path());
		std::string path = folder / "node";
		WriteFileText(path, row.contents);
		std::vector<uint8> value;
		EXPECT_EQ(store.Read("node", "ab", &value), B_BAD_DATA);
		// Write and Remove must refuse as well: rewriting the file from whatever could be parsed
		// would destroy the rest of the user's data.
		EXPECT_EQ(store.Write("node", "new", Bytes("1")), B_BAD_DATA);
		EXPECT_EQ(store.Remove("node", "ab"), B_BAD_DATA);
		// The comparison covers every byte, so even a partial repair or truncation by one of the
		// three calls fails the row.
		EXPECT_EQ(ReadFileText(path), row.contents);
	}

	// The same layout, undamaged, reads back.
	ScratchFolder folder;
	WriteFileText(folder / "node", ValidFile());
	std::vector<uint8> value;
	EXPECT_EQ(AttributeStore(folder.Path()).Read("node", "ab", &value), B_OK);
	EXPECT_EQ(value, Bytes("xyz"));
}

// All 4 x 25 = 100 attributes go to the same node and so to the same store file. Adding one means
// keeping those already there, so two unguarded writers could each save a file lacking the other's
// attribute.
TEST(AttributeStoreTest, ConcurrentWritersLoseNothing)
{
	ScratchFolder folder;
	std::string storeFolder = folder / "store";
	const int threadCount = 4;
	const int perThread = 25;
	std::vector<std::thread> threads;
	for (int t = 0; t < threadCount; t++) {
		// The thread number is captured by value because the loop goes on changing t while the
		// thread runs. The other locals are captured by reference, which holds only because the
		// threads are joined before they go out of scope.
		threads.emplace_back([&, t] {
			// Each thread has a store object of its own, so a lock kept inside one object would
			// not protect the file; the exclusion has to work between objects.
			AttributeStore store(storeFolder);
			for (int i = 0; i < perThread; i++) {
				std::string name = "t" + std::to_string(t) + "-" + std::to_string(i);
				EXPECT_EQ(store.Write("node", name, Bytes(name)), B_OK);
			}
		});
	}
	// Everything is read back only after all writers have finished, so a missing name means a lost
	// write and not one still to come.
	for (std::thread& thread : threads)
		thread.join();
	AttributeStore store(storeFolder);
	for (int t = 0; t < threadCount; t++) {
		for (int i = 0; i < perThread; i++) {
			std::string name = "t" + std::to_string(t) + "-" + std::to_string(i);
			std::vector<uint8> value;
			ASSERT_EQ(store.Read("node", name, &value), B_OK) << name;
			EXPECT_EQ(value, Bytes(name));
		}
	}
}

// A store folder that is a symbolic link, or that others can write to, is refused with
// B_NOT_ALLOWED even though this user could write through it.
TEST(AttributeStoreTest, RefusesAStoreFolderThatIsALinkOrShared)
{
	ScratchFolder folder;
	// The link's target is a private folder with mode 0700, so only the link itself can be the
	// reason for the refusal.
	ASSERT_EQ(mkdir((folder / "real").c_str(), 0700), 0);
	ASSERT_EQ(symlink((folder / "real").c_str(), (folder / "link").c_str()), 0);
	EXPECT_EQ(AttributeStore(folder / "link").Write("node", "a", Bytes("1")), B_NOT_ALLOWED);
	ASSERT_EQ(mkdir((folder / "shared").c_str(), 0777), 0);
	// mkdir applies the process umask, which with 022 would leave 0755. The chmod makes the folder
	// writable for everyone whatever the umask is.
	ASSERT_EQ(chmod((folder / "shared").c_str(), 0777), 0);
	EXPECT_EQ(AttributeStore(folder / "shared").Write("node", "a", Bytes("1")), B_NOT_ALLOWED);
	// The refusal has to come before anything is created, so not even the lock file may appear in
	// either folder.
	EXPECT_TRUE(FolderEntries(folder / "real").empty());
	EXPECT_TRUE(FolderEntries(folder / "shared").empty());
}

TEST(AttributeStoreTest, NodeKeysFollowTheNodeNotTheDescriptor)
{
	ScratchFolder folder;
	WriteFileText(folder / "a", "");
	WriteFileText(folder / "b", "");
	// A hard link is a second name for the same inode, so attributes stored under one name must be
	// found under the other.
	ASSERT_EQ(link((folder / "a").c_str(), (folder / "hard").c_str()), 0);
	int a = open((folder / "a").c_str(), O_RDONLY | O_CLOEXEC);
	// The same file opened twice gives two descriptors with different numbers, which must not
	// influence the key.
	int again = open((folder / "a").c_str(), O_RDONLY | O_CLOEXEC);
	int hard = open((folder / "hard").c_str(), O_RDONLY | O_CLOEXEC);
	int b = open((folder / "b").c_str(), O_RDONLY | O_CLOEXEC);
	std::string keyA, keyAgain, keyHard, keyB;
	EXPECT_EQ(AttributeStore::NodeKey(a, &keyA), B_OK);
	EXPECT_EQ(AttributeStore::NodeKey(again, &keyAgain), B_OK);
	EXPECT_EQ(AttributeStore::NodeKey(hard, &keyHard), B_OK);
	EXPECT_EQ(AttributeStore::NodeKey(b, &keyB), B_OK);
	EXPECT_EQ(keyA, keyAgain);
	EXPECT_EQ(keyA, keyHard);
	EXPECT_NE(keyA, keyB);
	// The key becomes a file name in the store folder, so a slash in it would point to some other
	// folder.
	EXPECT_EQ(keyA.find('/'), std::string::npos);
	EXPECT_NE(AttributeStore::NodeKey(-1, &keyA), B_OK);
	for (int fd : {a, again, hard, b})
		close(fd);
}

// An absolute XDG_STATE_HOME wins. If it is unset, empty or relative, the folder lies under HOME
// in .local/state, and with HOME unset or empty too there is no folder at all.
TEST(AttributeStoreTest, DefaultFolderFollowsTheEnvironment)
{
	const struct
	{
		const char* state;
		const char* home;
		status_t status;
		const char* folder;
	} cases[] = {
	        {"/state", "/home/u", B_OK, "/state/quillet/attributes"},
	        {nullptr, "/home/u", B_OK, "/home/u/.local/state/quillet/attributes"},
	        {"relative", "/home/u", B_OK, "/home/u/.local/state/quillet/attributes"},
	        {"", "/home/u", B_OK, "/home/u/.local/state/quillet/attributes"},
	        {nullptr, nullptr, B_ENTRY_NOT_FOUND, nullptr},
	        {nullptr, "", B_ENTRY_NOT_FOUND, nullptr},
	};
	for (const auto& row : cases) {
		SCOPED_TRACE(testing::Message() << "XDG_STATE_HOME=" << (row.state ? row.state : "(unset)")
		                                << " HOME=" << (row.home ? row.home : "(unset)"));
		ScopedEnvironment state("XDG_STATE_HOME", row.state);
		ScopedEnvironment home("HOME", row.home);
		std::string folder;
		ASSERT_EQ(AttributeStore::DefaultFolder(&folder), row.status);
		// Failing rows have no expected folder, and comparing a string with a null pointer would
		// be undefined.
		if (row.folder != nullptr) {
			EXPECT_EQ(folder, row.folder);
		}
	}
}

// A file on ramfs, which has no extended attributes at all, mounted in a mount namespace of
// this test process so that nothing outside it sees the mount.
class FallbackStoreTest : public testing::Test
{
protected:
	// The order matters: first a mount namespace of our own, then private propagation, then the
	// mount. These steps need privileges, so a refusal skips the test instead of failing it.
	void SetUp() override
	{
		if (unshare(CLONE_NEWNS) != 0)
			GTEST_SKIP() << "cannot make a private mount namespace: " << strerror(errno);
		// A new namespace starts with copies of the old mounts, including their propagation
		// settings. Without this step a mount below a shared one would also appear outside the
		// test.
		if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
			GTEST_SKIP() << "cannot make mounts private: " << strerror(errno);
		fMountPoint = fFolder / "ramfs";
		ASSERT_EQ(mkdir(fMountPoint.c_str(), 0700), 0);
		if (mount("none", fMountPoint.c_str(), "ramfs", 0, "mode=0700") != 0)
			GTEST_SKIP() << "cannot mount ramfs: " << strerror(errno);
		// Set only once the mount exists. TearDown also runs after a skipped SetUp and must then
		// have nothing to unmount.
		fMounted = true;
		fPath = fMountPoint + "/node";
		WriteFileText(fPath, "data");
		// Proves that the file system really refuses user attributes. If it took them, the tests
		// below could pass without the fallback store ever being used.
		ASSERT_NE(setxattr(fPath.c_str(), "user.probe", "x", 1, 0), 0);
		ASSERT_TRUE(errno == ENOTSUP || errno == EOPNOTSUPP) << strerror(errno);
	}

	void TearDown() override
	{
		// A lazy unmount works even while something still holds a file open there. It runs before
		// the fixture's members are destroyed, so the mount is detached before the folder
		// containing it goes.
		if (fMounted)
			umount2(fMountPoint.c_str(), MNT_DETACH);
	}

	ScratchFolder fFolder;
	// Kept apart from the mounted folder, so the store has its files somewhere other than on the
	// ramfs.
	ScratchFolder fState;
	std::string fMountPoint;
	std::string fPath;
	bool fMounted = false;
};

TEST_F(FallbackStoreTest, NodeAttributesLandInTheUsersStateFolder)
{
	ScopedEnvironment state("XDG_STATE_HOME", fState.Path().c_str());
	{
		// The inner scope ends this node before the values are read, so the second BNode has to
		// get them from the store.
		BNode node(fPath.c_str());
		ASSERT_EQ(node.InitCheck(), B_OK);
		// The value contains zero bytes, and the result counts all three: its length comes from
		// the size argument, not from a terminator.
		EXPECT_EQ(node.WriteAttr("Shortcut", B_STRING_TYPE, 0, "H\0\0", 3), 3);
		EXPECT_EQ(node.WriteAttr("Position", B_UINT8_TYPE, 0, "\x02", 1), 1);
		// Writing at offset 1 extends the one-byte value instead of replacing it, giving the bytes
		// 2, 3. The size of 2 checked further down depends on this.
		EXPECT_EQ(node.WriteAttr("Position", B_UINT8_TYPE, 1, "\x03", 1), 1);
	}
	BNode node(fPath.c_str());
	char buffer[8] = {};
	EXPECT_EQ(node.ReadAttr("Shortcut", B_STRING_TYPE, 0, buffer, sizeof(buffer)), 3);
	EXPECT_EQ(buffer[0], 'H');
	// The type is stored along with the data, so asking for another concrete type is an error even
	// though the attribute exists.
	EXPECT_EQ(node.ReadAttr("Shortcut", B_UINT8_TYPE, 0, buffer, 1), B_BAD_TYPE);
	// Four bytes are requested at offset 1 of a two-byte value, so 2 - 1 = 1 byte comes back and
	// it is the 3.
	EXPECT_EQ(node.ReadAttr("Position", B_UINT8_TYPE, 1, buffer, 4), 1);
	EXPECT_EQ(buffer[0], 3);
	attr_info info;
	EXPECT_EQ(node.GetAttrInfo("Position", &info), B_OK);
	EXPECT_EQ(info.size, 2);
	EXPECT_EQ(node.ReadAttr("Missing", B_ANY_TYPE, 0, buffer, 1), B_ENTRY_NOT_FOUND);

	// Both attributes belong to one node and so share a single file.
	std::set<std::string> stored = FolderEntries(fState / "quillet/attributes");
	EXPECT_EQ(stored.size(), 2u) << "the lock and one store file";

	EXPECT_EQ(node.RemoveAttr("Shortcut"), B_OK);
	EXPECT_EQ(node.ReadAttr("Shortcut", B_ANY_TYPE, 0, buffer, 1), B_ENTRY_NOT_FOUND);

	// Another file on the same file system has attributes of its own.
	WriteFileText(fMountPoint + "/other", "");
	BNode other((fMountPoint + "/other").c_str());
	EXPECT_EQ(other.ReadAttr("Position", B_ANY_TYPE, 0, buffer, 1), B_ENTRY_NOT_FOUND);
}

TEST_F(FallbackStoreTest, WithoutAStoreAttributesAreUnsupported)
{
	// With both variables unset there is no default store folder, as the last rows of the folder
	// test show. BNode then reports B_UNSUPPORTED for writing, reading and removing alike, rather
	// than claiming that an attribute is missing.
	ScopedEnvironment state("XDG_STATE_HOME", nullptr);
	ScopedEnvironment home("HOME", nullptr);
	BNode node(fPath.c_str());
	char byte;
	EXPECT_EQ(node.WriteAttr("A", B_RAW_TYPE, 0, "x", 1), B_UNSUPPORTED);
	EXPECT_EQ(node.ReadAttr("A", B_RAW_TYPE, 0, &byte, 1), B_UNSUPPORTED);
	EXPECT_EQ(node.RemoveAttr("A"), B_UNSUPPORTED);
}

} // namespace
