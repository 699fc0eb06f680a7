// Saving through BFileSaver on real files: what is kept, what is refused, and what other
// users and processes can do to the file in between.
#include <storage/FileSaver.h>
#include <storage/WholeFile.h>

#include "AppTestSupport.h"
#include "ChildRun.h"
#include "ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <thread>

namespace {

// lstat() looks at a link itself and not at its target. If the path is missing, the zeroed struct
// comes back, so the mode is 0 and the S_IS tests fail.
struct stat
StatOf(const std::string& path)
{
	struct stat info = {};
	lstat(path.c_str(), &info);
	return info;
}

// Gives the tests a scratch folder with the path of a document that does not exist yet; a test
// writes it or lets the saver create it. Parts that act as the second user need root and are left
// out without it.
class FileSaverTest : public testing::Test
{
protected:
	void SetUp() override
	{
		fRoot = getuid() == 0;
		// Open to the other user, who works in folders of its own below.
		chmod(fFolder.Path().c_str(), 0755);
		fPath = fFolder / "doc.html";
	}

	// A folder that the other user owns, with a file of its own in it.
	std::string OtherUsersFolder(const std::string& name, mode_t folderMode)
	{
		// EXPECT is used because the ASSERT macros cannot return from a function that gives back a
		// value. folderMode is set by chmod(), which the umask does not cut as it does for
		// mkdir().
		std::string folder = fFolder / name;
		EXPECT_EQ(mkdir(folder.c_str(), 0755), 0);
		WriteFileText(folder + "/doc.html", "old text of the user");
		EXPECT_EQ(chown((folder + "/doc.html").c_str(), OTHER_USER, OTHER_GROUP), 0);
		EXPECT_EQ(chown(folder.c_str(), OTHER_USER, OTHER_GROUP), 0);
		EXPECT_EQ(chmod(folder.c_str(), folderMode), 0);
		return folder;
	}

	ScratchFolder fFolder;
	std::string fPath;
	bool fRoot = false;
};

// On an ordinary file the saver puts a new file in place of the old one. A row gives the old file
// one property in prepare, and check looks for it on the new file, answering with an empty string
// when it is there.
TEST_F(FileSaverTest, ReplacesTheFileKeepingWhatItWas)
{
	struct Case
	{
		const char* name;
		std::function<void(const std::string& path)> prepare;
		std::function<std::string(const std::string& path)> check;
	};
	const Case cases[] = {
	        {"mode 0640 with set-group-id",
	         [](const std::string& path) { chmod(path.c_str(), 02640); },
	         [](const std::string& path) {
		         return Expect((StatOf(path).st_mode & 07777) == 02640, "mode lost");
	         }},
	        {"mode 0755", [](const std::string& path) { chmod(path.c_str(), 0755); },
	         [](const std::string& path) {
		         return Expect((StatOf(path).st_mode & 07777) == 0755, "mode lost");
	         }},
	        {"another user's file saved by root",
	         [](const std::string& path) { chown(path.c_str(), OTHER_USER, OTHER_GROUP); },
	         [](const std::string& path) {
		         struct stat info = StatOf(path);
		         return Expect(info.st_uid == OTHER_USER && info.st_gid == OTHER_GROUP,
		                       "owner lost: " + std::to_string(info.st_uid));
	         }},
	        {"extended attributes",
	         [](const std::string& path) {
		         // Eight bytes are stored: CSTRx, the two written zeros and the literal's closing
		         // one. A copy made as a C string would stop after five.
		         setxattr(path.c_str(), "user.Shortcut", "CSTRx\0\0", 8, 0);
		         // For an attribute without a value getxattr() gives 0, and for a missing one -1,
		         // so the check can tell them apart.
		         setxattr(path.c_str(), "user.empty", "", 0, 0);
	         },
	         [](const std::string& path) {
		         char value[16] = {};
		         ssize_t size = getxattr(path.c_str(), "user.Shortcut", value, sizeof(value));
		         ssize_t empty = getxattr(path.c_str(), "user.empty", nullptr, 0);
		         return Expect(size == 8 && memcmp(value, "CSTRx\0\0", 8) == 0 && empty == 0,
		                       "attributes lost");
	         }},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		// Rows that need root are known by the word in their name, so renaming a row can change
		// where it runs.
		if (!fRoot && strstr(row.name, "root") != nullptr)
			continue;
		WriteFileText(fPath, "old text, longer than the new one");
		row.prepare(fPath);
		ino_t oldInode = StatOf(fPath).st_ino;
		BFileSaver saver;
		ASSERT_EQ(saver.SetTo(fPath.c_str()), B_OK);
		ASSERT_EQ(saver.Save("new", 3), B_OK);
		EXPECT_EQ(ReadFileText(fPath), "new");
		// A new file made while the old one still exists must have another inode number.
		EXPECT_NE(StatOf(fPath).st_ino, oldInode) << "written in place, not replaced";
		EXPECT_EQ(row.check(fPath), "");
		EXPECT_EQ(FolderEntries(fFolder.Path()), std::set<std::string>{"doc.html"});
		// The next row must start with a fresh file, without the mode, owner or attributes of this
		// one.
		unlink(fPath.c_str());
	}
}

// Three cases where a rename is impossible or would lose something: another name would keep the
// old text, a read-only folder takes no new name, and a user cannot give a new file to the old
// owner. The inode, owner, group and mode must be the same afterwards.
TEST_F(FileSaverTest, WritesInPlaceWhenReplacingWouldBreakTheFile)
{
	if (!fRoot)
		GTEST_SKIP() << "needs root to act as a second user";
	struct Case
	{
		const char* name;
		mode_t folderMode;
		bool hardLink;
		bool groupOwned; // the file's group is one the saver is not in
	};
	const Case cases[] = {
	        {"file with a second hard link", 0755, true, false},
	        {"writable file in a read-only folder", 0555, false, false},
	        {"file of another group, written by its group", 0755, false, true},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		// The row's name becomes the folder's name, so it must not contain a slash.
		std::string folder = OtherUsersFolder(row.name, 0755);
		std::string path = folder + "/doc.html";
		std::string link = folder + "/second name";
		if (row.hardLink) {
			ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
		}
		if (row.groupOwned) {
			// Root's file, writable by the other user's group only.
			ASSERT_EQ(chown(path.c_str(), 0, OTHER_GROUP), 0);
			ASSERT_EQ(chmod(path.c_str(), 0664), 0);
		}
		ASSERT_EQ(chmod(folder.c_str(), row.folderMode), 0);
		struct stat before = StatOf(path);
		std::string temporary = fFolder / (std::string(row.name) + " tmp");
		ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
		ASSERT_EQ(chown(temporary.c_str(), OTHER_USER, OTHER_GROUP), 0);
		std::string answer = RunChild(true, [&]() -> std::string {
			setenv("TMPDIR", temporary.c_str(), 1);
			unsetenv("XDG_RUNTIME_DIR");
			BFileSaver saver;
			if (saver.SetTo(path.c_str()) != B_OK)
				return "not opened";
			status_t status = saver.Save("new text", 8);
			return Expect(status == B_OK, std::string("not saved: ") + strerror_status(status));
		});
		EXPECT_EQ(answer, "");
		struct stat after = StatOf(path);
		EXPECT_EQ(ReadFileText(path), "new text");
		EXPECT_EQ(after.st_ino, before.st_ino);
		EXPECT_EQ(after.st_uid, before.st_uid);
		EXPECT_EQ(after.st_gid, before.st_gid);
		EXPECT_EQ(after.st_mode, before.st_mode);
		if (row.hardLink) {
			EXPECT_EQ(ReadFileText(link), "new text") << "the second name was broken off";
		}
		std::set<std::string> expected = {"doc.html"};
		if (row.hardLink)
			expected.insert("second name");
		EXPECT_EQ(FolderEntries(folder), expected);
		// An empty temporary folder passes as well; what may not lie here is an entry under some
		// other name.
		for (const std::string& name : FolderEntries(temporary))
			EXPECT_EQ(name, "quillet-65534") << "a copy was left behind";
	}
}

TEST_F(FileSaverTest, AFailedInPlaceWriteLeavesTheOldContents)
{
	WriteFileText(fPath, "old");
	std::string link = fFolder / "second";
	ASSERT_EQ(::link(fPath.c_str(), link.c_str()), 0);
	std::string answer = RunChild(false, [&]() -> std::string {
		BFileSaver saver;
		if (saver.SetTo(fPath.c_str()) != B_OK)
			return "not opened";
		// Writes past 100 bytes fail, as on a full disk.
		signal(SIGXFSZ, SIG_IGN);
		// Of the 4096 bytes the first 100 can land before the error, while the old 3 bytes fit
		// under the limit when they are put back. The ignored signal lets write() return that
		// error instead of ending the process. The limit stays in the child.
		struct rlimit small = {100, 100};
		if (setrlimit(RLIMIT_FSIZE, &small) != 0)
			return "no limit";
		std::string text(4096, 'n');
		status_t status = saver.Save(text.data(), text.size());
		return Expect(status == B_FILE_TOO_LARGE,
		              std::string("the save said ") + strerror_status(status));
	});
	EXPECT_EQ(answer, "");
	EXPECT_EQ(ReadFileText(fPath), "old");
	EXPECT_EQ(FolderEntries(fFolder.Path()), (std::set<std::string>{"doc.html", "second"}));
}

// The folder belongs to the user, so replacing the file by a rename would work. The saver has to
// respect the file's own mode 0444 all the same.
TEST_F(FileSaverTest, RefusesWhatMayNotBeWritten)
{
	if (!fRoot)
		GTEST_SKIP() << "needs root to act as a second user";
	std::string folder = OtherUsersFolder("user", 0755);
	std::string path = folder + "/doc.html";
	ASSERT_EQ(chmod(path.c_str(), 0444), 0);
	std::string answer = RunChild(true, [&]() -> std::string {
		BFileSaver saver;
		if (saver.SetTo(path.c_str()) != B_OK)
			return "not opened";
		status_t status = saver.Save("new", 3);
		return Expect(status == B_PERMISSION_DENIED,
		              std::string("a 0444 file: ") + strerror_status(status));
	});
	EXPECT_EQ(answer, "");
	EXPECT_EQ(ReadFileText(path), "old text of the user");
	EXPECT_EQ(StatOf(path).st_mode & 07777, 0444u);
	EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"doc.html"});
}

TEST_F(FileSaverTest, OpensOnlyRegularFilesWithoutWaiting)
{
	std::string fifo = fFolder / "fifo";
	// Opening a FIFO for reading normally waits for a writer, so a wrong open would hang the test
	// here instead of failing it.
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	std::string deviceLink = fFolder / "null";
	ASSERT_EQ(symlink("/dev/null", deviceLink.c_str()), 0);
	std::string dangling = fFolder / "dangling";
	ASSERT_EQ(symlink("missing", dangling.c_str()), 0);
	std::string folder = fFolder / "folder";
	ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
	struct Case
	{
		const char* name;
		std::string path;
		status_t expected;
	};
	// A missing last name in an existing folder is no error for SetTo(), as the test of a missing
	// file shows. A link to nothing and a missing folder are refused.
	const Case cases[] = {
	        {"FIFO without a writer", fifo, B_NOT_A_FILE},
	        {"link to a device", deviceLink, B_NOT_A_FILE},
	        {"a device", "/dev/zero", B_NOT_A_FILE},
	        {"folder", folder, B_IS_A_DIRECTORY},
	        {"link to nothing", dangling, B_ENTRY_NOT_FOUND},
	        {"missing folder", fFolder / "no/such/doc", B_ENTRY_NOT_FOUND},
	        {"empty path", "", B_BAD_VALUE},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		BFileSaver saver;
		EXPECT_EQ(saver.SetTo(row.path.c_str()), row.expected);
		EXPECT_NE(saver.Save("x", 1), B_OK);
		std::string contents;
		EXPECT_EQ(WholeFile::Read(row.path.c_str(), &contents, 100),
		          row.expected == B_BAD_VALUE ? B_BAD_VALUE : row.expected);
	}
	// Root could replace the device or the FIFO by a plain file, so their types are checked after
	// the attempts.
	struct stat info = StatOf("/dev/null");
	EXPECT_TRUE(S_ISCHR(info.st_mode));
	EXPECT_TRUE(S_ISFIFO(StatOf(fifo).st_mode));
}

// SetTo() runs as root, the swap runs as the folder's owner, and Save() must then refuse because
// the path no longer names what was opened, or names something where nothing was. A link and a
// plain file give different errors.
TEST_F(FileSaverTest, RefusesAPathThatNowNamesAnotherFile)
{
	if (!fRoot)
		GTEST_SKIP() << "needs root to act as a second user";
	// Root saves a page in a folder of another user, who swaps it meanwhile.
	std::string secret = fFolder / "secret";
	WriteFileText(secret, "root's own", 0600);
	struct Case
	{
		const char* name;
		bool fileAtOpen;
		// What the other user does in its folder between opening and saving.
		std::function<int(const std::string& path)> swap;
		status_t expected;
	};
	const Case cases[] = {
	        {"page replaced by a link to root's file", true,
	         [&](const std::string& path) {
		         std::string link = path + ".link";
		         return symlink(secret.c_str(), link.c_str()) | rename(link.c_str(), path.c_str());
	         },
	         B_FILE_LINKED},
	        {"page replaced by another file", true,
	         [&](const std::string& path) {
		         std::string other = path + ".other";
		         WriteFileText(other, "the other user's");
		         return rename(other.c_str(), path.c_str());
	         },
	         B_FILE_REPLACED},
	        {"link made where no page was", false,
	         [&](const std::string& path) { return symlink(secret.c_str(), path.c_str()); },
	         B_FILE_LINKED},
	        {"file made where no page was", false,
	         [&](const std::string& path) {
		         WriteFileText(path, "the other user's");
		         return 0;
	         },
	         B_FILE_REPLACED},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		std::string folder = OtherUsersFolder(row.name, 0755);
		std::string path = folder + "/doc.html";
		if (!row.fileAtOpen)
			unlink(path.c_str());
		BFileSaver saver;
		ASSERT_EQ(saver.SetTo(path.c_str()), B_OK);
		std::string answer =
		        RunChild(true, [&] { return Expect(row.swap(path) == 0, "no swap made"); });
		ASSERT_EQ(answer, "");
		// Read after the swap, to compare with what a refused save leaves. Where no page was at
		// the open, the contents are not compared.
		std::string seen;
		if (row.fileAtOpen)
			seen = ReadFileText(path);
		EXPECT_EQ(saver.Save("attacker's text", 15), row.expected);
		EXPECT_EQ(ReadFileText(secret), "root's own");
		EXPECT_EQ(StatOf(secret).st_mode & 07777, 0600u);
		if (row.fileAtOpen) {
			EXPECT_EQ(ReadFileText(path), seen);
		}
		EXPECT_EQ(FolderEntries(folder).size(), 1u) << "the refused save left a file";
	}
}

TEST_F(FileSaverTest, FollowsALinkThatWasThereAtOpenAndKeepsIt)
{
	std::string target = fFolder / "real.c";
	std::string link = fFolder / "link.c";
	WriteFileText(target, "old");
	ASSERT_EQ(symlink("real.c", link.c_str()), 0);
	BFileSaver saver;
	ASSERT_EQ(saver.SetTo(link.c_str()), B_OK);
	ASSERT_EQ(saver.Save("new", 3), B_OK);
	// Pointing the link elsewhere later does not move the save.
	WriteFileText(fFolder / "elsewhere.c", "untouched");
	ASSERT_EQ(unlink(link.c_str()), 0);
	ASSERT_EQ(symlink("elsewhere.c", link.c_str()), 0);
	// The saver keeps the file it found at SetTo(), so this goes to real.c although the link now
	// leads to elsewhere.c.
	ASSERT_EQ(saver.Save("newer", 5), B_OK);
	EXPECT_EQ(ReadFileText(target), "newer");
	EXPECT_EQ(ReadFileText(fFolder / "elsewhere.c"), "untouched");
	EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode));
}

TEST_F(FileSaverTest, CreatesAMissingFileAndSavesItAgain)
{
	// The mask can be read only by setting it, so it is put back at once. With a mask of 022 the
	// new file gets 0666 & ~022, which is 0644.
	mode_t mask = umask(0);
	umask(mask);
	BFileSaver saver;
	ASSERT_EQ(saver.SetTo(fPath.c_str()), B_OK);
	EXPECT_FALSE(saver.Exists());
	EXPECT_EQ(saver.ReadStatus(), B_ENTRY_NOT_FOUND);
	ASSERT_EQ(saver.Save("first", 5), B_OK);
	EXPECT_EQ(StatOf(fPath).st_mode & 07777, 0666 & ~mask);
	// The file now at the path is one the saver made itself. It has to know it as its own, or it
	// would refuse it like a file made by somebody else.
	ASSERT_EQ(saver.Save("second", 6), B_OK);
	EXPECT_EQ(ReadFileText(fPath), "second");
	std::string contents;
	EXPECT_EQ(saver.ReadAll(&contents, 100), B_OK);
	EXPECT_EQ(contents, "second");
	// Deleted behind the saver's back: made again, with the mode it had.
	ASSERT_EQ(chmod(fPath.c_str(), 0604), 0);
	// This save lets the saver meet mode 0604 before the file is deleted.
	ASSERT_EQ(saver.Save("third", 5), B_OK);
	ASSERT_EQ(unlink(fPath.c_str()), 0);
	ASSERT_EQ(saver.Save("fourth", 6), B_OK);
	EXPECT_EQ(ReadFileText(fPath), "fourth");
	EXPECT_EQ(StatOf(fPath).st_mode & 07777, 0604u);
	EXPECT_EQ(FolderEntries(fFolder.Path()), std::set<std::string>{"doc.html"});
}

TEST_F(FileSaverTest, KeepsTheTailWhenAsked)
{
	struct Case
	{
		const char* name;
		bool hardLink;
	};
	for (const Case& row : {Case{"replaced", false}, Case{"in place", true}}) {
		SCOPED_TRACE(row.name);
		WriteFileText(fPath, "0123456789");
		std::string link = fFolder / "second";
		if (row.hardLink) {
			ASSERT_EQ(::link(fPath.c_str(), link.c_str()), 0);
		}
		BFileSaver saver;
		ASSERT_EQ(saver.SetTo(fPath.c_str()), B_OK);
		// Three bytes go over the first three of ten and the other seven stay. The next save is
		// longer than the file, 12 bytes against 10, so no tail is left to keep.
		ASSERT_EQ(saver.Save("abc", 3, B_SAVE_KEEP_TAIL), B_OK);
		EXPECT_EQ(ReadFileText(fPath), "abc3456789");
		ASSERT_EQ(saver.Save("abcdefghijkl", 12, B_SAVE_KEEP_TAIL), B_OK);
		EXPECT_EQ(ReadFileText(fPath), "abcdefghijkl");
		unlink(link.c_str());
	}
}

// Names of unfinished saves carry the file's name and a process id. Removal needs both to fit: the
// file being saved and a process that is gone.
TEST_F(FileSaverTest, RemovesWhatDeadProcessesLeftBehind)
{
	WriteFileText(fPath, "old");
	pid_t dead = fork();
	if (dead == 0)
		_exit(0);
	waitpid(dead, nullptr, 0);
	std::string deadPid = std::to_string(dead);
	std::string live = std::to_string(getppid());
	// A kept copy of old contents is never among them: the next test shows where it goes.
	const std::string leftovers[] = {".doc.html.save-" + deadPid + "-0a1b2c"};
	const std::string kept[] = {
	        ".doc.html.save-" + live + "-0a1b2c",    // its process still runs
	        ".other.html.save-" + deadPid + "-0a1b", // another file's
	        ".doc.html.save-junk",                   // not one of ours
	};
	for (const std::string& name : leftovers)
		WriteFileText(fFolder / name, "stale");
	for (const std::string& name : kept)
		WriteFileText(fFolder / name, "kept");
	BFileSaver saver;
	ASSERT_EQ(saver.SetTo(fPath.c_str()), B_OK);
	ASSERT_EQ(saver.Save("new", 3), B_OK);
	std::set<std::string> expected(std::begin(kept), std::end(kept));
	expected.insert("doc.html");
	EXPECT_EQ(FolderEntries(fFolder.Path()), expected);
}

// The child alternates between two whole texts until it is killed at a varying moment. Whatever
// the moment, the file must equal one of the two.
TEST_F(FileSaverTest, KillsDuringSavesLeaveAWholeFileAndNothingAfterTheNextSave)
{
	const std::string oldText(256 * 1024, 'o');
	const std::string newText(300 * 1024, 'n');
	WriteFileText(fPath, oldText);
	// A fixed seed gives the same series of delays, each from 0 to 2999 microseconds, in each run.
	unsigned seed = 7;
	for (int round = 0; round < 40; round++) {
		SCOPED_TRACE(round);
		int ready[2];
		ASSERT_EQ(pipe(ready), 0);
		pid_t saverProcess = fork();
		if (saverProcess == 0) {
			close(ready[0]);
			bool told = false;
			for (int save = 0;; save++) {
				BFileSaver saver;
				if (saver.SetTo(fPath.c_str()) != B_OK)
					_exit(3);
				const std::string& text = save % 2 == 0 ? newText : oldText;
				if (saver.Save(text.data(), text.size()) != B_OK)
					_exit(4);
				// Told once, after the first complete save, so that the kill falls into a later
				// round of the loop. If the child fails earlier, the parent reads end of file and
				// the assertion stops the test.
				if (!told) {
					told = write(ready[1], "x", 1) == 1;
				}
			}
		}
		close(ready[1]);
		char byte;
		ASSERT_EQ(read(ready[0], &byte, 1), 1);
		close(ready[0]);
		usleep(rand_r(&seed) % 3000);
		kill(saverProcess, SIGKILL);
		int status = 0;
		waitpid(saverProcess, &status, 0);
		ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself: " << status;
		std::string now = ReadFileText(fPath);
		ASSERT_TRUE(now == oldText || now == newText) << "a torn file of " << now.size();
	}
	// Killed saves may have left unfinished files; this last save has to remove them.
	BFileSaver saver;
	ASSERT_EQ(saver.SetTo(fPath.c_str()), B_OK);
	ASSERT_EQ(saver.Save("last", 4), B_OK);
	EXPECT_EQ(FolderEntries(fFolder.Path()), std::set<std::string>{"doc.html"});
}

TEST_F(FileSaverTest, LockingSaversOfOneFileTakeTurns)
{
	// Each process adds one to a count many times; a save made from a stale read would
	// lose another's addition.
	const int processes = 4;
	const int additions = 40;
	std::vector<pid_t> children;
	for (int index = 0; index < processes; index++) {
		pid_t child = fork();
		if (child == 0) {
			for (int addition = 0; addition < additions; addition++) {
				// The lock taken in SetTo() has to last over the read and the save, or two
				// processes could both read 7 and both write 8.
				BFileSaver saver;
				if (saver.SetTo(fPath.c_str(), B_SAVER_LOCK) != B_OK)
					_exit(3);
				std::string text;
				if (saver.Exists() && saver.ReadAll(&text, 100) != B_OK)
					_exit(4);
				// Before the first save text is empty, atoi() gives 0 and the file starts with 1.
				// Four processes with 40 additions each must end at 160.
				std::string next = std::to_string(atoi(text.c_str()) + 1);
				if (saver.Save(next.data(), next.size()) != B_OK)
					_exit(5);
			}
			_exit(0);
		}
		children.push_back(child);
	}
	for (pid_t child : children) {
		int status = 0;
		waitpid(child, &status, 0);
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
	}
	EXPECT_EQ(ReadFileText(fPath), std::to_string(processes * additions));
	EXPECT_EQ(FolderEntries(fFolder.Path()), std::set<std::string>{"doc.html"});
}

TEST(WholeFileTest, ReadsWithinTheLimit)
{
	ScratchFolder folder;
	struct Case
	{
		const char* name;
		size_t size;
		size_t limit;
		status_t expected;
	};
	const Case cases[] = {
	        {"empty", 0, 10, B_OK},
	        {"exactly the limit", 100000, 100000, B_OK},
	        {"one byte past the limit", 100001, 100000, B_FILE_TOO_LARGE},
	        {"far past the limit", 1 << 20, 1000, B_FILE_TOO_LARGE},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		std::string text(row.size, 'a');
		WriteFileText(folder / "file", text);
		// The marker shows that a refused read clears the string: neither the old value nor a part
		// of the file may stay.
		std::string contents = "before";
		EXPECT_EQ(WholeFile::Read((folder / "file").c_str(), &contents, row.limit), row.expected);
		EXPECT_EQ(contents, row.expected == B_OK ? text : "");
	}
}

TEST(WholeFileTest, ReadStartTakesTheFirstBytesOfAnyLength)
{
	ScratchFolder folder;
	struct Case
	{
		const char* name;
		size_t size;
		size_t limit;
	};
	const Case cases[] = {
	        {"empty", 0, 10},
	        {"shorter than the limit", 3000, 100000},
	        {"exactly the limit", 100000, 100000},
	        {"one byte past the limit", 100001, 100000},
	        {"far past the limit", 1 << 20, 1000},
	        {"no byte wanted", 10, 0},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		// Cycling letters make a shift visible. With a limit of 1000 the last byte taken has index
		// 999, and 999 % 26 is 11, the letter l.
		std::string text;
		for (size_t i = 0; i < row.size; i++)
			text += char('a' + i % 26);
		WriteFileText(folder / "file", text);
		int descriptor = -1;
		ASSERT_EQ(WholeFile::Open((folder / "file").c_str(), &descriptor), B_OK);
		std::string contents = "before";
		EXPECT_EQ(WholeFile::ReadStart(descriptor, &contents, row.limit), B_OK);
		close(descriptor);
		EXPECT_EQ(contents, text.substr(0, row.limit));
	}
}

TEST(WholeFileTest, ReadStartOfAPipeGrowsPastItsFirstGuess)
{
	// A pipe has no size to start from, so the buffer grows while the bytes come.
	int ends[2];
	ASSERT_EQ(pipe(ends), 0);
	// More than twice a Linux pipe's usual 65536 bytes, so the writer needs its own thread: it has
	// to wait until the reader takes some.
	const size_t limit = 150000;
	std::string text;
	for (size_t i = 0; i < limit + 1000; i++)
		text += char('a' + i % 26);
	std::thread writer([&] {
		// What the reader leaves behind fits in the pipe, so the writer always finishes.
		EXPECT_EQ(WholeFile::Write(ends[1], text.data(), text.size()), B_OK);
		close(ends[1]);
	});
	std::string contents;
	EXPECT_EQ(WholeFile::ReadStart(ends[0], &contents, limit), B_OK);
	// Joined before the read end is closed, since a write to a pipe without a reader would raise
	// SIGPIPE.
	writer.join();
	close(ends[0]);
	EXPECT_EQ(contents.size(), limit);
	EXPECT_TRUE(contents == text.substr(0, limit));
}

} // namespace
