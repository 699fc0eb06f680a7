// BPath: building paths as text, leaves, parents (also in place), appending, normalising.
#include <storage/Entry.h>
#include <storage/Path.h>

// The kit tests share one scratch folder helper.
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks BPath mostly through tables of inputs and expected results, each row run in its own loop
// pass under SCOPED_TRACE so that a failure names the row. The first tests treat a path as plain
// text and need nothing on disk; the later ones build a ScratchFolder, because normalising has to
// resolve real folders and links. In a SetToCase row a null path means that construction must fail
// and leave both Path() and Leaf() null.
struct SetToCase
{
	const char* directory;
	const char* leaf;
	status_t status;
	const char* path;
	const char* leafName;
};

TEST(PathTest, KeepsTheTextAsGiven)
{
	// Only slashes at the join or the end are tidied: "/boot/home/" alone loses its last slash,
	// while "/a/../b/./c" keeps its dots. The root keeps its slash and has an empty leaf name. An
	// empty leaf counts as no leaf, but an absolute leaf is refused, as is an empty or null
	// directory.
	const SetToCase cases[] = {
	        {"/boot/home", nullptr, B_OK, "/boot/home", "home"},
	        {"/boot/home", "config", B_OK, "/boot/home/config", "config"},
	        {"/boot/home/", "config", B_OK, "/boot/home/config", "config"},
	        {"/boot/home/", nullptr, B_OK, "/boot/home", "home"},
	        {"/a/../b/./c", nullptr, B_OK, "/a/../b/./c", "c"},
	        {"/a", "b/c", B_OK, "/a/b/c", "c"},
	        {"relative/file", nullptr, B_OK, "relative/file", "file"},
	        {"name", nullptr, B_OK, "name", "name"},
	        {"/", nullptr, B_OK, "/", ""},
	        {"/", "etc", B_OK, "/etc", "etc"},
	        {"/a", "", B_OK, "/a", "a"},
	        {"/a", "/abs", B_BAD_VALUE, nullptr, nullptr},
	        {"", nullptr, B_BAD_VALUE, nullptr, nullptr},
	        {nullptr, "leaf", B_BAD_VALUE, nullptr, nullptr},
	};
	for (const SetToCase& row : cases) {
		SCOPED_TRACE(testing::Message() << "directory " << (row.directory ? row.directory : "null")
		                                << " leaf " << (row.leaf ? row.leaf : "null"));
		BPath path(row.directory, row.leaf);
		EXPECT_EQ(path.InitCheck(), row.status);
		if (row.path == nullptr) {
			EXPECT_EQ(path.Path(), nullptr);
			EXPECT_EQ(path.Leaf(), nullptr);
		} else {
			EXPECT_STREQ(path.Path(), row.path);
			EXPECT_STREQ(path.Leaf(), row.leafName);
		}
	}
	// The x's alone number B_PATH_NAME_LENGTH, so the leading slash takes the text one byte over
	// that constant.
	std::string tooLong(B_PATH_NAME_LENGTH, 'x');
	EXPECT_EQ(BPath(("/" + tooLong).c_str()).InitCheck(), B_NAME_TOO_LONG);
	// A path that was never set reports B_NO_INIT, which tells it apart from the B_BAD_VALUE of
	// one built from bad input.
	EXPECT_EQ(BPath().Path(), nullptr);
	EXPECT_EQ(BPath().InitCheck(), B_NO_INIT);
}

TEST(PathTest, ParentsAreTheFolderPart)
{
	// Parents come from the text: "/a//b" drops both slashes, and a lone relative name has the
	// parent ".". A leaf of "." or ".." cannot just be cut off, since "/a" is not the parent of
	// "/a/..", so "/.." is added instead.
	const struct
	{
		const char* path;
		status_t status;
		const char* parent;
	} cases[] = {
	        {"/boot/home/config", B_OK, "/boot/home"},
	        {"/boot", B_OK, "/"},
	        {"/", B_ENTRY_NOT_FOUND, nullptr},
	        {"/a//b", B_OK, "/a"},
	        {"a/b", B_OK, "a"},
	        {"a", B_OK, "."},
	        {"/a/..", B_OK, "/a/../.."},
	        {"/a/.", B_OK, "/a/./.."},
	};
	for (const auto& row : cases) {
		SCOPED_TRACE(row.path);
		BPath path(row.path);
		BPath parent;
		EXPECT_EQ(path.GetParent(&parent), row.status);
		// For the root only the status is checked here, not what a failed call leaves in the
		// separate object.
		if (row.parent != nullptr) {
			EXPECT_STREQ(parent.Path(), row.parent);
		}
		// Written into the same object, the path becomes its parent (or stays on failure).
		EXPECT_EQ(path.GetParent(&path), row.status);
		EXPECT_STREQ(path.Path(), row.parent != nullptr ? row.parent : row.path);
	}
	BPath unset;
	BPath parent;
	EXPECT_EQ(unset.GetParent(&parent), B_NO_INIT);
	EXPECT_EQ(BPath("/a").GetParent(nullptr), B_BAD_VALUE);
}

TEST(PathTest, WalksUpToTheRootInPlace)
{
	BPath path("/one/two/three");
	std::vector<std::string> seen;
	// Source and destination are one object, so each pass starts from the shorter path. The "/"
	// reached from "/one" is still recorded; the next call fails on the root and ends the loop.
	while (path.GetParent(&path) == B_OK)
		seen.push_back(path.Path());
	EXPECT_EQ(seen, (std::vector<std::string>{"/one/two", "/one", "/"}));
}

TEST(PathTest, AppendJoinsRelativePathsOnly)
{
	// Rows that fail expect the base unchanged. An empty string is accepted and adds nothing,
	// whereas null is an error, and ".." stays in the text because no normalising was asked for.
	const struct
	{
		const char* base;
		const char* appended;
		status_t status;
		const char* result;
	} cases[] = {
	        {"/settings", "Quillet", B_OK, "/settings/Quillet"},
	        {"/settings/", "Quillet", B_OK, "/settings/Quillet"},
	        {"/", "tmp", B_OK, "/tmp"},
	        {"/settings", "a/b", B_OK, "/settings/a/b"},
	        {"/settings", "a/", B_OK, "/settings/a"},
	        {"/settings", "", B_OK, "/settings"},
	        {"/settings", "/etc", B_BAD_VALUE, "/settings"},
	        {"/settings", nullptr, B_BAD_VALUE, "/settings"},
	        {"/settings", "../up", B_OK, "/settings/../up"},
	};
	for (const auto& row : cases) {
		SCOPED_TRACE(testing::Message()
		             << row.base << " + " << (row.appended ? row.appended : "null"));
		BPath path(row.base);
		EXPECT_EQ(path.Append(row.appended), row.status);
		EXPECT_STREQ(path.Path(), row.result);
	}
	BPath unset;
	EXPECT_EQ(unset.Append("x"), B_NO_INIT);
	EXPECT_EQ(unset.Path(), nullptr);
}

TEST(PathTest, NormalisesOnlyWhenAsked)
{
	ScratchFolder folder;
	ASSERT_EQ(mkdir((folder / "real").c_str(), 0700), 0);
	ASSERT_EQ(symlink("real", (folder / "link").c_str()), 0);
	// The scratch folder may itself be reached through a link, so the expected paths start from
	// its resolved name. Given a null buffer, realpath allocates the result, hence the free.
	char* realBase = realpath(folder.Path().c_str(), nullptr);
	std::string base = realBase;
	free(realBase);

	BPath plain((folder / "link/./x").c_str());
	EXPECT_STREQ(plain.Path(), (folder / "link/./x").c_str());

	// The folder part is resolved on disk and the leaf is put back after it, so "x" need not exist
	// but "missing" must. A leaf of ".." names no entry of its own and is resolved as well:
	// "real/.." gives the base.
	const struct
	{
		std::string input;
		status_t status;
		std::string expected;
	} cases[] = {
	        {folder / "link/./x", B_OK, base + "/real/x"},
	        {folder / "real//../real/x", B_OK, base + "/real/x"},
	        {folder / "link", B_OK, base + "/link"}, // the leaf itself is kept
	        {folder / "real/..", B_OK, base},
	        {folder / "missing/x", B_ENTRY_NOT_FOUND, ""},
	};
	for (const auto& row : cases) {
		SCOPED_TRACE(row.input);
		BPath path(row.input.c_str(), nullptr, true);
		EXPECT_EQ(path.InitCheck(), row.status);
		if (row.status == B_OK) {
			EXPECT_EQ(std::string(path.Path()), row.expected);
		}
	}

	BPath appended(folder.Path().c_str());
	// The whole path is normalised, not just the added part, so the unresolved scratch folder name
	// in front is replaced by its resolved form too.
	EXPECT_EQ(appended.Append("link/../real", true), B_OK);
	EXPECT_EQ(std::string(appended.Path()), base + "/real");
	// A failed normalising append leaves the path as it was.
	EXPECT_EQ(appended.Append("missing/leaf", true), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(std::string(appended.Path()), base + "/real");
}

TEST(PathTest, RelativeNormalisedPathsBecomeAbsolute)
{
	ScratchFolder folder;
	// The working directory belongs to the whole process, so it is saved here for the chdir back.
	char* previous = getcwd(nullptr, 0);
	ASSERT_EQ(chdir(folder.Path().c_str()), 0);
	// Built before "sub" exists, so it must fail even though the text alone would reduce to
	// "file". The same input is tried again after the mkdir.
	BPath path("sub/../file", nullptr, true);
	char* real = realpath(folder.Path().c_str(), nullptr);
	std::string expected = std::string(real) + "/file";
	free(real);
	ASSERT_EQ(mkdir("sub", 0700), 0);
	BPath again("sub/../file", nullptr, true);
	ASSERT_EQ(chdir(previous), 0);
	free(previous);
	// Without "sub" the folder part cannot be resolved.
	EXPECT_EQ(path.InitCheck(), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(again.InitCheck(), B_OK);
	EXPECT_EQ(std::string(again.Path()), expected);
}

TEST(PathTest, ComesFromEntriesAndRefsAndCompares)
{
	ScratchFolder folder;
	// The file is never created: an entry and its ref can name something that is not there.
	BEntry entry((folder / "file").c_str());
	entry_ref ref;
	ASSERT_EQ(entry.GetRef(&ref), B_OK);
	BPath fromEntry(&entry);
	BPath fromRef(&ref);
	EXPECT_EQ(fromEntry.InitCheck(), B_OK);
	EXPECT_EQ(fromEntry, fromRef);
	EXPECT_EQ(fromEntry, entry.Path());
	EXPECT_NE(fromEntry, BPath("/elsewhere"));
	// The casts choose the constructor, since a bare null pointer would fit more than one.
	EXPECT_EQ(BPath((const BEntry*)nullptr).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(BPath((const entry_ref*)nullptr).InitCheck(), B_BAD_VALUE);
	BEntry unset;
	EXPECT_EQ(BPath(&unset).InitCheck(), B_NO_INIT);
	EXPECT_EQ(BPath(), BPath());

	// Appending to the copy must not reach the original.
	BPath copy = fromEntry;
	copy.Append("more");
	EXPECT_NE(copy, fromEntry);
	copy = "/x";
	EXPECT_STREQ(copy.Path(), "/x");
}

} // namespace
