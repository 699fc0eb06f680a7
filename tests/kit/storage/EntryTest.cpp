// BEntry and entry_ref: entries that may not exist yet, links at the leaf, refs, moves.
#include <storage/Entry.h>
#include <storage/Path.h>

// The kit tests share one scratch folder helper.
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Paths below come back resolved, so compare against the scratch folder's real path.
class EntryTest : public testing::Test
{
protected:
	// Builds the small tree that the tests share: a file, a folder, and links that lead to each of
	// them, to nothing and to themselves. Tests change this tree freely because each one gets a
	// fixture of its own.
	void SetUp() override
	{
		char* real = realpath(fFolder.Path().c_str(), nullptr);
		// realpath returns null on failure, and building a std::string from null is undefined, so
		// this check has to stop the setup before the assignment. On success the buffer is ours to
		// free.
		ASSERT_NE(real, nullptr);
		fBase = real;
		free(real);
		WriteFileText(fBase + "/file", "12345");
		ASSERT_EQ(mkdir((fBase + "/dir").c_str(), 0700), 0);
		ASSERT_EQ(symlink("file", (fBase + "/link").c_str()), 0);
		ASSERT_EQ(symlink("nowhere", (fBase + "/dangling").c_str()), 0);
		ASSERT_EQ(symlink("dir", (fBase + "/dirlink").c_str()), 0);
		// The link names itself, so following it never reaches an end.
		ASSERT_EQ(symlink("loop", (fBase + "/loop").c_str()), 0);
		// A relative target is taken from the link's own folder, not the working folder.
		ASSERT_EQ(symlink("../link", (fBase + "/dir/up").c_str()), 0);
	}

	ScratchFolder fFolder;
	std::string fBase;
};

TEST_F(EntryTest, ResolvesLinksAtTheLeafOnlyWhenTraversing)
{
	// Links in the folders leading to the leaf are followed in any case: "dirlink/inner" resolves
	// to "dir/inner" without traversal. The flag decides only about the leaf, and a trailing slash
	// doesn't change that, so "dirlink/" stays the link.
	const struct
	{
		const char* name;
		bool traverse;
		// A missing leaf is no error, as with "not-yet" or the traversed "dangling", which
		// resolves to "nowhere". A missing folder on the way, a file used as a folder, or an
		// endless link does fail.
		status_t status;
		const char* resolved; // relative to the folder
		// Refers to what the entry names after resolving: "dangling" exists as a link, but once
		// traversed it stands for the missing "nowhere".
		bool exists;
		bool isFile;
		bool isDirectory;
		bool isLink;
	} cases[] = {
	        {"file", false, B_OK, "file", true, true, false, false},
	        {"file", true, B_OK, "file", true, true, false, false},
	        {"link", false, B_OK, "link", true, false, false, true},
	        {"link", true, B_OK, "file", true, true, false, false},
	        {"dangling", false, B_OK, "dangling", true, false, false, true},
	        {"dangling", true, B_OK, "nowhere", false, false, false, false},
	        {"dirlink", true, B_OK, "dir", true, false, true, false},
	        {"dirlink/", false, B_OK, "dirlink", true, false, false, true},
	        {"dirlink/inner", false, B_OK, "dir/inner", false, false, false, false},
	        {"not-yet", false, B_OK, "not-yet", false, false, false, false},
	        {"dir/../file", false, B_OK, "file", true, true, false, false},
	        {"loop", false, B_OK, "loop", true, false, false, true},
	        {"loop", true, B_LINK_LIMIT, nullptr, false, false, false, false},
	        {"missing/leaf", false, B_ENTRY_NOT_FOUND, nullptr, false, false, false, false},
	        {"file/leaf", false, B_NOT_A_DIRECTORY, nullptr, false, false, false, false},
	};
	for (const auto& row : cases) {
		SCOPED_TRACE(testing::Message() << row.name << (row.traverse ? " traversed" : ""));
		BEntry entry((fBase + "/" + row.name).c_str(), row.traverse);
		ASSERT_EQ(entry.InitCheck(), row.status);
		// Rows without a resolved name are the failing ones, and there the entry must offer no
		// path at all.
		if (row.resolved != nullptr)
			EXPECT_EQ(std::string(entry.Path()), fBase + "/" + row.resolved);
		else
			EXPECT_EQ(entry.Path(), nullptr);
		EXPECT_EQ(entry.Exists(), row.exists);
		EXPECT_EQ(entry.IsFile(), row.isFile);
		EXPECT_EQ(entry.IsDirectory(), row.isDirectory);
		EXPECT_EQ(entry.IsSymLink(), row.isLink);
	}
}

TEST_F(EntryTest, RelativePathsStartAtTheWorkingFolder)
{
	// With a null buffer getcwd allocates the result itself, so it has to be freed after the way
	// back.
	char* previous = getcwd(nullptr, 0);
	ASSERT_EQ(chdir((fBase + "/dir").c_str()), 0);
	// The four entries are made while "dir" is the working folder, so "../file" means the file one
	// level above it.
	BEntry sibling("../file");
	BEntry here(".");
	BEntry up("..");
	BEntry leaf("new");
	// The paths are read only after returning to the old folder. They must have been made absolute
	// when the entries were set, or they would now point elsewhere.
	ASSERT_EQ(chdir(previous), 0);
	free(previous);
	EXPECT_EQ(std::string(sibling.Path()), fBase + "/file");
	EXPECT_EQ(std::string(here.Path()), fBase + "/dir");
	EXPECT_EQ(std::string(up.Path()), fBase);
	EXPECT_EQ(std::string(leaf.Path()), fBase + "/dir/new");
	EXPECT_FALSE(leaf.Exists());
}

// An entry that was never set answers B_NO_INIT, while a bad argument to a valid entry gives
// B_BAD_VALUE.
TEST_F(EntryTest, BadArgumentsAndUnsetEntries)
{
	BEntry unset;
	BPath path;
	entry_ref ref;
	char name[B_FILE_NAME_LENGTH];
	off_t size;
	EXPECT_EQ(unset.InitCheck(), B_NO_INIT);
	EXPECT_FALSE(unset.Exists());
	EXPECT_EQ(unset.GetPath(&path), B_NO_INIT);
	EXPECT_EQ(unset.GetRef(&ref), B_NO_INIT);
	EXPECT_EQ(unset.GetName(name), B_NO_INIT);
	EXPECT_EQ(unset.GetSize(&size), B_NO_INIT);
	EXPECT_EQ(unset.Remove(), B_NO_INIT);
	EXPECT_EQ(unset.Rename("x"), B_NO_INIT);
	// The casts choose between the overloads for a path and for a ref, which a bare nullptr would
	// leave ambiguous.
	EXPECT_EQ(BEntry((const char*)nullptr).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(BEntry("").InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(BEntry((const entry_ref*)nullptr).InitCheck(), B_BAD_VALUE);
	// The failed GetRef above left this ref unset, so it names no entry.
	EXPECT_EQ(BEntry(&ref).InitCheck(), B_BAD_VALUE);
	// A leaf given together with a folder has to be relative to it; an absolute one is refused
	// rather than replacing the folder.
	EXPECT_EQ(BEntry(fBase.c_str(), "/abs").InitCheck(), B_BAD_VALUE);

	BEntry entry((fBase + "/file").c_str());
	EXPECT_EQ(entry.GetPath(nullptr), B_BAD_VALUE);
	EXPECT_EQ(entry.GetRef(nullptr), B_BAD_VALUE);
	EXPECT_EQ(entry.GetName(nullptr), B_BAD_VALUE);
	EXPECT_EQ(entry.Rename(nullptr), B_BAD_VALUE);
	EXPECT_EQ(entry.Rename(""), B_BAD_VALUE);
	// A failed SetTo leaves the entry unset.
	EXPECT_EQ(entry.SetTo((fBase + "/missing/x").c_str()), B_ENTRY_NOT_FOUND);
	// The entry was valid before the failed SetTo, so this also shows that the old path isn't
	// kept.
	EXPECT_EQ(entry.Path(), nullptr);
}

TEST_F(EntryTest, RefsNameTheFolderAndLeafAndCompare)
{
	BEntry entry((fBase + "/file").c_str());
	entry_ref ref;
	ASSERT_EQ(entry.GetRef(&ref), B_OK);
	struct stat folderInfo;
	ASSERT_EQ(stat(fBase.c_str(), &folderInfo), 0);
	EXPECT_EQ(ref.device, folderInfo.st_dev);
	// The ref holds the inode of the containing folder, not of the file. That is why a ref can
	// name a leaf that doesn't exist yet.
	EXPECT_EQ(ref.directory, folderInfo.st_ino);
	EXPECT_STREQ(ref.name, "file");
	EXPECT_EQ(std::string(ref.Path()), fBase + "/file");

	// Another way to the same entry gives an equal ref; a ref to a missing leaf works too.
	entry_ref same;
	BEntry((fBase + "/dir/../file").c_str()).GetRef(&same);
	EXPECT_EQ(ref, same);
	entry_ref other;
	ASSERT_EQ(BEntry((fBase + "/later").c_str()).GetRef(&other), B_OK);
	EXPECT_NE(ref, other);

	entry_ref copy(ref);
	entry_ref assigned;
	assigned = copy;
	EXPECT_EQ(assigned, ref);
	// Renaming the copy must leave the original ref alone, which the inequality below confirms.
	// Only the name in the ref changes; no file is renamed on disk.
	EXPECT_EQ(copy.set_name("renamed"), B_OK);
	EXPECT_STREQ(copy.name, "renamed");
	EXPECT_EQ(std::string(copy.Path()), fBase + "/renamed");
	EXPECT_NE(copy, ref);
	// A ref names one leaf in one folder, so a name with a slash is refused.
	EXPECT_EQ(copy.set_name("a/b"), B_BAD_VALUE);
	EXPECT_EQ(copy.set_name(nullptr), B_BAD_VALUE);
	EXPECT_EQ(entry_ref().Path(), nullptr);

	BEntry fromRef(&ref);
	EXPECT_EQ(fromRef, entry);
	BPath path;
	EXPECT_EQ(fromRef.GetPath(&path), B_OK);
	EXPECT_EQ(std::string(path.Path()), fBase + "/file");

	// The root folder is an entry too.
	BEntry root("/");
	EXPECT_EQ(root.GetRef(&ref), B_OK);
	EXPECT_TRUE(root.IsDirectory());
	BEntry parent;
	// The root folder can be described by a ref, but nothing lies above it, so asking for its
	// parent fails.
	EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
}

TEST_F(EntryTest, NamesAndParents)
{
	// "inner" doesn't exist; its name and parent are available all the same.
	BEntry entry((fBase + "/dir/inner").c_str());
	char name[B_FILE_NAME_LENGTH];
	EXPECT_EQ(entry.GetName(name), B_OK);
	EXPECT_STREQ(name, "inner");
	BEntry parent;
	EXPECT_EQ(entry.GetParent(&parent), B_OK);
	EXPECT_EQ(std::string(parent.Path()), fBase + "/dir");
	EXPECT_TRUE(parent.IsDirectory());
	// The entry is passed as its own output, so GetParent must finish with the old path before it
	// overwrites it. From here on the entry stands for "dir", and its next parent is the base
	// folder.
	EXPECT_EQ(entry.GetParent(&entry), B_OK);
	EXPECT_EQ(entry, parent);
	BPath parentPath;
	EXPECT_EQ(entry.GetParent(&parentPath), B_OK);
	EXPECT_EQ(std::string(parentPath.Path()), fBase);
	// The name fills B_FILE_NAME_LENGTH characters and leaves no room for the terminator in a
	// buffer of that size, so GetName must refuse rather than overrun or cut it.
	std::string longName(B_FILE_NAME_LENGTH, 'n');
	BEntry tooLong((fBase + "/" + longName).c_str());
	EXPECT_EQ(tooLong.GetName(name), B_NAME_TOO_LONG);
}

TEST_F(EntryTest, RemoveDeletesFilesLinksAndEmptyFolders)
{
	// Made without traversal, the entry stands for the link, so Remove deletes the link and not
	// the file behind it.
	BEntry link((fBase + "/link").c_str());
	EXPECT_EQ(link.Remove(), B_OK);
	EXPECT_FALSE(link.Exists());
	EXPECT_EQ(access((fBase + "/file").c_str(), F_OK), 0) << "the link's target stays";
	// Removing leaves the entry set to the same path, so a second Remove reports a missing file
	// rather than B_NO_INIT.
	EXPECT_EQ(link.InitCheck(), B_OK);
	EXPECT_EQ(link.Remove(), B_ENTRY_NOT_FOUND);

	BEntry file((fBase + "/file").c_str());
	EXPECT_EQ(file.Remove(), B_OK);
	EXPECT_FALSE(file.Exists());

	WriteFileText(fBase + "/dir/inner", "");
	BEntry folder((fBase + "/dir").c_str());
	EXPECT_EQ(folder.Remove(), status_from_errno(ENOTEMPTY));
	EXPECT_TRUE(folder.Exists());
	EXPECT_EQ(BEntry((fBase + "/dir/inner").c_str()).Remove(), B_OK);
	// The fixture puts the link "up" into this folder, so it must go as well before the folder is
	// empty. Its target was removed above, which doesn't hinder removing the link.
	EXPECT_EQ(BEntry((fBase + "/dir/up").c_str()).Remove(), B_OK);
	EXPECT_EQ(folder.Remove(), B_OK);
	EXPECT_FALSE(folder.Exists());
}

TEST_F(EntryTest, RenameReplacesOnlyWhenAllowed)
{
	WriteFileText(fBase + "/target", "old");
	BEntry entry((fBase + "/file").c_str());
	// Without the second argument an existing target is protected, and the refused call must leave
	// both the files and the entry's path as they were.
	EXPECT_EQ(entry.Rename("target"), B_FILE_EXISTS);
	EXPECT_EQ(ReadFileText(fBase + "/target"), "old");
	EXPECT_EQ(std::string(entry.Path()), fBase + "/file");

	// The entry follows the file to its new name, so the later calls start from there.
	EXPECT_EQ(entry.Rename("target", true), B_OK);
	EXPECT_EQ(ReadFileText(fBase + "/target"), "12345");
	EXPECT_EQ(std::string(entry.Path()), fBase + "/target");
	EXPECT_NE(access((fBase + "/file").c_str(), F_OK), 0);

	// Relative names are taken from the entry's folder; absolute ones as they are.
	EXPECT_EQ(entry.Rename("dir/moved"), B_OK);
	EXPECT_EQ(ReadFileText(fBase + "/dir/moved"), "12345");
	// The absolute name brings the file back to the base folder. "missing/x" below is therefore
	// looked up there and not in "dir".
	EXPECT_EQ(entry.Rename((fBase + "/back").c_str()), B_OK);
	EXPECT_EQ(ReadFileText(fBase + "/back"), "12345");
	EXPECT_EQ(entry.Rename("missing/x"), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(std::string(entry.Path()), fBase + "/back");

	// Setting an entry to a missing leaf succeeds, so the error appears only when there is nothing
	// to rename.
	BEntry absent((fBase + "/absent").c_str());
	EXPECT_EQ(absent.Rename("other"), B_ENTRY_NOT_FOUND);
}

TEST_F(EntryTest, CopiesAreIndependent)
{
	BEntry entry((fBase + "/file").c_str());
	BEntry copy = entry;
	EXPECT_EQ(copy, entry);
	// Pointing the copy elsewhere must not move the original, and after the assignment back,
	// unsetting the copy must not unset it either.
	copy.SetTo((fBase + "/dir").c_str());
	EXPECT_NE(copy, entry);
	EXPECT_EQ(std::string(entry.Path()), fBase + "/file");
	entry = copy;
	EXPECT_EQ(std::string(entry.Path()), fBase + "/dir");
	copy.Unset();
	EXPECT_EQ(entry.InitCheck(), B_OK);
}

} // namespace
