// What an in-place save leaves when its process is killed in the middle, what the next open
// or save makes of it, and in-place saves of one file by two processes at once.
#include <storage/FileSaver.h>
#include <storage/private/KeptCopy.h>

#include "AppTestSupport.h"
#include "ChildRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/userfaultfd.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <thread>

namespace {

// Fault registration takes whole pages, so stallAt has to be a multiple of this value: the test's
// 64 * PAGE is byte 262144. On a machine with larger pages the registration may be refused, and
// the buffer then stays unready.
const size_t PAGE = 4096;

// Bytes to save whose copying into the file stops, inside the kernel, at stallAt: the
// pages from there on belong to a userfaultfd that never answers. The first touch of one
// is told by a byte on ready. For a child that is killed while it waits.
class StallingBuffer
{
public:
	// Each step that fails returns early with fReady still false, so the caller must ask Ready()
	// before it uses Data(). The mapping, the descriptor and the thread are not released here;
	// they last until the process ends, which suits a child that is about to be killed.
	StallingBuffer(const std::string& text, size_t stallAt, int ready)
	{
		size_t size = (text.size() + PAGE - 1) / PAGE * PAGE;
		void* memory =
		        mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
		if (memory == MAP_FAILED)
			return;
		fData = static_cast<char*>(memory);
		// Only the part before stallAt is filled. The pages behind it must stay untouched, because
		// a page that already has memory raises no missing-page fault and the write would run
		// through.
		memcpy(fData, text.data(), stallAt);
		int faults = int(syscall(SYS_userfaultfd, O_CLOEXEC));
		if (faults < 0)
			return;
		uffdio_api api = {};
		api.api = UFFD_API;
		uffdio_register range = {};
		range.range.start = uintptr_t(fData + stallAt);
		range.range.len = size - stallAt;
		range.mode = UFFDIO_REGISTER_MODE_MISSING;
		if (ioctl(faults, UFFDIO_API, &api) != 0 || ioctl(faults, UFFDIO_REGISTER, &range) != 0)
			return;
		// The read sleeps until the first fault arrives. The thread then tells ready and sleeps
		// for good without supplying the page, so the faulting write() stays blocked in the
		// kernel. It captures by value because the constructor returns long before the fault.
		std::thread([faults, ready] {
			uffd_msg message;
			if (read(faults, &message, sizeof(message)) == sizeof(message))
				(void)!write(ready, "x", 1);
			for (;;)
				pause();
		}).detach();
		fReady = true;
	}

	bool Ready() const { return fReady; }
	const char* Data() const { return fData; }

private:
	char* fData = nullptr;
	bool fReady = false;
};

// Whether this kernel lets the test stall a write; userfaultfd may be missing or limited.
bool
CanStallWrites()
{
	// No UFFD_USER_MODE_ONLY flag is passed, because the fault to be caught happens inside
	// write(), in kernel mode.
	int faults = int(syscall(SYS_userfaultfd, O_CLOEXEC));
	if (faults < 0)
		return false;
	close(faults);
	return true;
}

// What the call wrote on standard error.
std::string
StandardErrorOf(const std::function<void()>& call)
{
	// Text buffered before the call has to leave for the real standard error now, or it would end
	// up in the capture.
	fflush(stderr);
	int capture = memfd_create("stderr", MFD_CLOEXEC);
	int saved = dup(2);
	dup2(capture, 2);
	call();
	fflush(stderr);
	dup2(saved, 2);
	close(saved);
	std::string text;
	char buffer[4096];
	ssize_t count;
	// Descriptor 2 shared its file offset with capture, which now stands at the end, so pread()
	// with its own position starts from byte 0.
	for (off_t position = 0; (count = pread(capture, buffer, sizeof(buffer), position)) > 0;
	     position += count)
		text.append(buffer, size_t(count));
	close(capture);
	return text;
}

// Hidden names in a folder that start as the saver's kept copies of doc.html do.
std::set<std::string>
KeptCopies(const std::string& folder)
{
	std::set<std::string> copies;
	for (const std::string& name : FolderEntries(folder)) {
		if (name.rfind(".doc.html.old-", 0) == 0)
			copies.insert(name);
	}
	return copies;
}

// Holds one scratch folder and the path of a document in it. A held save runs in two steps:
// StartHeldSave() forks a writer and returns with it stuck in the middle, and Kill() ends it. A
// writer that is returned must go to Kill(), since it would wait forever otherwise.
class FileSaverRecoveryTest : public testing::Test
{
protected:
	void SetUp() override
	{
		chmod(fFolder.Path().c_str(), 0755);
		fPath = fFolder / "doc.html";
	}

	// Starts a child that saves newText over path in place and is held inside the write
	// at stallAt bytes; returns it once it is held there (or -1 when it ended first).
	pid_t StartHeldSave(const std::string& path, const std::string& newText, size_t stallAt,
	                    bool asOtherUser, const std::string& temporaryFolder)
	{
		int ready[2];
		if (pipe(ready) != 0)
			return -1;
		pid_t child = fork();
		if (child == 0) {
			close(ready[0]);
			// Made before the change of user, since opening a userfaultfd may need privileges that
			// the other user lacks.
			StallingBuffer buffer(newText, stallAt, ready[1]);
			if (!buffer.Ready())
				_exit(3);
			// Groups go first and the user id last: once root's user id is given up, the group
			// calls would be refused.
			if (asOtherUser && (setgroups(0, nullptr) != 0 ||
			                    setresgid(OTHER_GROUP, OTHER_GROUP, OTHER_GROUP) != 0 ||
			                    setresuid(OTHER_USER, OTHER_USER, OTHER_USER) != 0))
				_exit(4);
			if (!temporaryFolder.empty()) {
				setenv("TMPDIR", temporaryFolder.c_str(), 1);
				unsetenv("XDG_RUNTIME_DIR");
			}
			BFileSaver saver;
			if (saver.SetTo(path.c_str()) != B_OK)
				_exit(5);
			// Not expected to return. Exit code 6 therefore says that the save ended without being
			// held, as 3, 4 and 5 name the earlier stages.
			saver.Save(buffer.Data(), newText.size());
			_exit(6);
		}
		// Without this the parent would itself keep the pipe open, and the read below would hang
		// when the child dies early.
		close(ready[1]);
		char byte;
		bool held = read(ready[0], &byte, 1) == 1;
		close(ready[0]);
		if (!held) {
			int status = 0;
			waitpid(child, &status, 0);
			// The raw wait status is printed: exit code 5 shows up as 1280, which is 5 * 256.
			ADD_FAILURE() << "the saving child ended before its write was held: " << status;
			return -1;
		}
		return child;
	}

	void Kill(pid_t child)
	{
		// SIGKILL gives the saver no chance to clean up, which is the situation to test. Waiting
		// for the child makes sure that its descriptors are closed and its locks gone before the
		// test goes on.
		kill(child, SIGKILL);
		int status = 0;
		waitpid(child, &status, 0);
		EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
	}

	ScratchFolder fFolder;
	std::string fPath;
};

// Each row holds a writer in the middle, checks that a copy of the old contents already exists,
// kills the writer and compares the torn file. Then the finder, an open or a save, has to turn the
// copy into doc.html.recovered and say so, without putting the old contents back into the file.
TEST_F(FileSaverRecoveryTest, AKillInsideAnInPlaceSaveLosesNoContentsAndIsSaid)
{
	if (!CanStallWrites())
		GTEST_SKIP() << "userfaultfd is not available here, so no write can be held";
	enum Finder { NEXT_OPEN, NEXT_SAVE_OF_A_SAVER_OPENED_MEANWHILE };
	struct Case
	{
		const char* name;
		Finder finder;
		// Bytes that reach the file before the kill, a multiple of PAGE. With 0 the file still has
		// its old contents, so the copy holds nothing new and has to go without a word.
		size_t stallAt;
		bool readOnlyFolder; // then the copy lies in the private folder
	};
	const Case cases[] = {
	        {"hard-linked file, found by the next open", NEXT_OPEN, 64 * PAGE, false},
	        {"hard-linked file, found by the next save of a saver opened while the writer ran",
	         NEXT_SAVE_OF_A_SAVER_OPENED_MEANWHILE, 64 * PAGE, false},
	        {"hard-linked file, killed before its first byte", NEXT_OPEN, 0, false},
	        {"file in a read-only folder, its copy in the private folder", NEXT_OPEN, 64 * PAGE,
	         true},
	};
	// The new text is longer than the old one and the stall lies inside both. With stallAt at 64
	// pages the file becomes 64 pages of n followed by 64 of o, 524288 bytes as before.
	const std::string oldText(128 * PAGE, 'o');
	const std::string newText(192 * PAGE, 'n');
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		if (row.readOnlyFolder && getuid() != 0) {
			printf("skipped \"%s\": needs root to act as a second user\n", row.name);
			continue;
		}
		ScratchFolder scratch;
		chmod(scratch.Path().c_str(), 0755);
		std::string folder = scratch / "documents";
		std::string path = folder + "/doc.html";
		std::string temporary = scratch / "temporary";
		ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
		WriteFileText(path, oldText);
		std::set<std::string> names = {"doc.html"};
		std::string copyFolder = folder;
		std::string privateFolder;
		if (row.readOnlyFolder) {
			ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
			ASSERT_EQ(chown(temporary.c_str(), OTHER_USER, OTHER_GROUP), 0);
			ASSERT_EQ(chown(path.c_str(), OTHER_USER, OTHER_GROUP), 0);
			ASSERT_EQ(chown(folder.c_str(), OTHER_USER, OTHER_GROUP), 0);
			// With 0555 even the owner cannot add a name, so neither a replacement nor a copy can
			// be made beside the file.
			ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
			copyFolder = temporary + "/quillet-65534";
			privateFolder = temporary;
		} else {
			// A second name makes the saver write in place, because a rename over path would leave
			// the old inode behind that name.
			ASSERT_EQ(link(path.c_str(), (folder + "/second").c_str()), 0);
			names.insert("second");
		}

		pid_t writer = StartHeldSave(path, newText, row.stallAt, row.readOnlyFolder, privateFolder);
		ASSERT_GT(writer, 0);
		EXPECT_EQ(KeptCopies(copyFolder).size(), 1u) << "no copy kept while writing";
		// Lives outside the block below so that its SetTo() can come before the kill and its
		// Save() after it.
		BFileSaver meanwhile;
		if (row.finder == NEXT_SAVE_OF_A_SAVER_OPENED_MEANWHILE) {
			std::string said = StandardErrorOf([&] { meanwhile.SetTo(path.c_str()); });
			EXPECT_EQ(meanwhile.InitCheck(), B_OK);
			EXPECT_TRUE(meanwhile.Recovered().empty()) << "a running writer's copy was taken";
			EXPECT_EQ(said, "");
			EXPECT_EQ(KeptCopies(copyFolder).size(), 1u) << "a running writer's copy went";
		}
		Kill(writer);

		std::string now = ReadFileText(path);
		std::string torn = newText.substr(0, row.stallAt) + oldText.substr(row.stallAt);
		EXPECT_TRUE(now == torn) << "not held where expected: " << now.size() << " bytes";

		// The next open or save, as the user who saved.
		std::string recovered = copyFolder + "/doc.html.recovered";
		bool expectRecovery = row.stallAt > 0;
		std::string answer;
		if (row.finder == NEXT_OPEN) {
			// The first argument has the child act as the other user, which is needed to work in
			// that user's private folder. Changes to the environment stay in the child. An empty
			// answer means success.
			answer = RunChild(row.readOnlyFolder, [&]() -> std::string {
				if (!privateFolder.empty()) {
					setenv("TMPDIR", privateFolder.c_str(), 1);
					unsetenv("XDG_RUNTIME_DIR");
				}
				BFileSaver saver;
				std::string said = StandardErrorOf([&] { saver.SetTo(path.c_str()); });
				if (saver.InitCheck() != B_OK)
					return "not opened";
				if (!expectRecovery) {
					return Expect(saver.Recovered().empty() && said.empty(),
					              "a copy equal to the file was offered: " + said);
				}
				return Expect(saver.Recovered() == std::vector<std::string>{recovered},
				              "recovered: " + std::to_string(saver.Recovered().size())) +
				       Expect(said.find(path) != std::string::npos &&
				                      said.find("kept in " + recovered) != std::string::npos &&
				                      std::count(said.begin(), said.end(), '\n') == 1,
				              "said: " + said);
			});
		} else {
			// This saver opened the file while the writer lived, so its Save() is the first call
			// that can meet the copy as a leftover.
			std::string said = StandardErrorOf([&] { meanwhile.Save("saved after", 11); });
			answer = Expect(meanwhile.Recovered() == std::vector<std::string>{recovered},
			                "recovered: " + std::to_string(meanwhile.Recovered().size())) +
			         Expect(said.find("kept in " + recovered) != std::string::npos, said);
			now = "saved after";
			EXPECT_EQ(ReadFileText(path), now);
		}
		EXPECT_EQ(answer, "");
		EXPECT_EQ(ReadFileText(path), now) << "the file was changed by finding the copy";
		EXPECT_TRUE(KeptCopies(copyFolder).empty());
		if (expectRecovery) {
			EXPECT_EQ(ReadFileText(recovered), oldText) << "the old contents were not kept";
			if (!row.readOnlyFolder)
				names.insert("doc.html.recovered");
		} else {
			EXPECT_FALSE(PathExists(recovered));
		}
		EXPECT_EQ(FolderEntries(folder), names);

		// A later save leaves the recovery file alone.
		if (!row.readOnlyFolder) {
			BFileSaver later;
			ASSERT_EQ(later.SetTo(path.c_str()), B_OK);
			ASSERT_EQ(later.Save("later", 5), B_OK);
			EXPECT_TRUE(later.Recovered().empty());
			EXPECT_EQ(ReadFileText(folder + "/second"), "later");
			EXPECT_EQ(FolderEntries(folder), names);
		}
		chmod(folder.c_str(), 0755);
	}
}

// A row plants one leftover beside doc.html, opens the file once and looks where the leftover
// went: renamed to a recovery file, removed, or left alone.
TEST_F(FileSaverRecoveryTest, WhichLeftoversBecomeRecoveryFiles)
{
	struct Case
	{
		const char* name;
		// The leftover's name, made from the file's kept-copy prefix and a dead process id.
		std::function<std::string(const std::string& prefix, const std::string& deadPid)> leftover;
		const char* contents;
		bool otherUsers;
		// A null pointer means that the leftover must stay under its own name.
		const char* expected; // where the leftover ends: a name, or "" for removed
	};
	const Case cases[] = {
	        {"own copy, other contents",
	         [](const std::string& prefix, const std::string&) { return prefix + "0a1b"; }, "older",
	         false, "doc.html.recovered"},
	        {"own copy equal to the file: removed",
	         [](const std::string& prefix, const std::string&) { return prefix + "0a1b"; },
	         "the file", false, ""},
	        {"another file's copy under the same name",
	         [](const std::string& prefix, const std::string&) {
		         // Swaps the prefix's last character for "0-": an end of 17- would become 170-, so
		         // the name no longer starts with this file's prefix.
		         return prefix.substr(0, prefix.size() - 1) + "0-0a1b";
	         },
	         "older", false, nullptr},
	        {"an earlier saver's copy, its process gone",
	         [](const std::string&, const std::string& deadPid) {
		         return ".doc.html.copy-" + deadPid + "-0a1b2c";
	         },
	         "older", false, "doc.html.recovered"},
	        {"an earlier saver's copy, its process running",
	         [](const std::string&, const std::string&) {
		         return ".doc.html.copy-" + std::to_string(getppid()) + "-0a1b2c";
	         },
	         "older", false, nullptr},
	        {"another user's file under a copy's name",
	         [](const std::string& prefix, const std::string&) { return prefix + "0a1b"; },
	         "planted", true, nullptr},
	};
	// Gives the id of a process that no longer runs. It has to be waited for, since an unreaped
	// child still counts as existing.
	pid_t dead = fork();
	if (dead == 0)
		_exit(0);
	waitpid(dead, nullptr, 0);
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		if (row.otherUsers && getuid() != 0) {
			printf("skipped \"%s\": needs root to act as a second user\n", row.name);
			continue;
		}
		ScratchFolder folder;
		std::string path = folder / "doc.html";
		WriteFileText(path, "the file");
		struct stat info;
		ASSERT_EQ(stat(path.c_str(), &info), 0);
		std::string name =
		        row.leftover(BPrivate::KeptCopy::Prefix("doc.html", info), std::to_string(dead));
		WriteFileText(folder / name, row.contents, 0600);
		if (row.otherUsers) {
			ASSERT_EQ(chown((folder / name).c_str(), OTHER_USER, OTHER_GROUP), 0);
		}
		BFileSaver saver;
		std::string said = StandardErrorOf([&] { saver.SetTo(path.c_str()); });
		ASSERT_EQ(saver.InitCheck(), B_OK);
		std::set<std::string> expected = {"doc.html"};
		if (row.expected == nullptr)
			expected.insert(name);
		else if (row.expected[0] != '\0')
			expected.insert(row.expected);
		EXPECT_EQ(FolderEntries(folder.Path()), expected);
		bool recovery = row.expected != nullptr && row.expected[0] != '\0';
		EXPECT_EQ(saver.Recovered().size(), recovery ? 1u : 0u);
		EXPECT_EQ(said.empty(), !recovery) << said;
		if (recovery) {
			EXPECT_EQ(ReadFileText(folder / row.expected), row.contents);
		}
		EXPECT_EQ(ReadFileText(path), "the file");
	}
}

// The save fails halfway and the way back fails as well, so the copy holds the last whole version
// of the old contents and must be kept, listed and named.
TEST_F(FileSaverRecoveryTest, OldContentsThatCannotBePutBackAreKeptAndSaid)
{
	if (getuid() != 0)
		GTEST_SKIP() << "needs root to mount a small file system and act as a second user";
	// The other user's sparse file in its read-only folder on a file system smaller than the
	// file: the copy goes to the private folder elsewhere, the new text fills the file
	// system, and putting the old holes back needs room there is none of.
	std::string temporary = fFolder / "temporary";
	ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
	ASSERT_EQ(chown(temporary.c_str(), OTHER_USER, OTHER_GROUP), 0);
	std::string small = fFolder / "small";
	ASSERT_EQ(mkdir(small.c_str(), 0755), 0);
	const off_t oldSize = 256 * 1024;
	std::string answer = RunChild(false, [&]() -> std::string {
		// The small file system is mounted in a namespace of the child's own, so it vanishes with
		// the child. Making the mounts private first keeps the new one from spreading to the rest
		// of the system.
		if (unshare(CLONE_NEWNS) != 0 ||
		    mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
			return "SKIP no private mount namespace";
		if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k,mode=0555") != 0 ||
		    chown(small.c_str(), OTHER_USER, OTHER_GROUP) != 0)
			return "no small file system";
		std::string path = small + "/doc.html";
		int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
		// ftruncate() makes a file that is one hole: 262144 bytes long without using blocks for
		// them, so it fits where only 65536 bytes have room.
		if (file < 0 || ftruncate(file, oldSize) != 0 || fchown(file, OTHER_USER, OTHER_GROUP))
			return "no sparse file";
		close(file);
		if (setgroups(0, nullptr) != 0 || setresgid(OTHER_GROUP, OTHER_GROUP, OTHER_GROUP) != 0 ||
		    setresuid(OTHER_USER, OTHER_USER, OTHER_USER) != 0)
			return "could not become the other user";
		setenv("TMPDIR", temporary.c_str(), 1);
		unsetenv("XDG_RUNTIME_DIR");
		BFileSaver saver;
		if (saver.SetTo(path.c_str()) != B_OK)
			return "not opened";
		std::string text(size_t(oldSize), 'n');
		status_t status = B_OK;
		std::string said = StandardErrorOf([&] { status = saver.Save(text.data(), text.size()); });
		std::string recovered = temporary + "/quillet-65534/doc.html.recovered";
		std::string kept = ReadFileText(recovered);
		return Expect(status == B_DEVICE_FULL, std::string("saved: ") + strerror_status(status)) +
		       Expect(saver.Recovered() == std::vector<std::string>{recovered}, "not listed") +
		       Expect(said.find("could not be undone") != std::string::npos &&
		                      said.find("kept in " + recovered) != std::string::npos,
		              "said: " + said) +
		       Expect(kept == std::string(size_t(oldSize), '\0'),
		              "kept " + std::to_string(kept.size()));
	});
	// The child cannot skip the parent's test, so it sends a prefix of five characters and the
	// parent passes on what follows.
	if (answer.rfind("SKIP ", 0) == 0)
		GTEST_SKIP() << answer.substr(5);
	EXPECT_EQ(answer, "");
}

// The copy starts as root's with mode 0600; the recovery file must take owner, group and mode 0640
// from the document. The last check reads it as the owner, which also proves that the path can be
// reached.
TEST_F(FileSaverRecoveryTest, ARecoveryFileBelongsToTheFilesOwnerWithTheFilesMode)
{
	if (getuid() != 0)
		GTEST_SKIP() << "needs root to save another user's file";
	// What root's killed save of the other user's file left: a copy only root may read.
	WriteFileText(fPath, "torn", 0640);
	ASSERT_EQ(chown(fPath.c_str(), OTHER_USER, OTHER_GROUP), 0);
	struct stat info;
	ASSERT_EQ(stat(fPath.c_str(), &info), 0);
	std::string copy = fFolder / (BPrivate::KeptCopy::Prefix("doc.html", info) + "0a1b");
	WriteFileText(copy, "whole", 0600);
	BFileSaver saver;
	StandardErrorOf([&] { saver.SetTo(fPath.c_str()); });
	ASSERT_EQ(saver.Recovered().size(), 1u);
	struct stat recovered;
	ASSERT_EQ(stat(saver.Recovered()[0].c_str(), &recovered), 0);
	EXPECT_EQ(recovered.st_uid, OTHER_USER);
	EXPECT_EQ(recovered.st_gid, OTHER_GROUP);
	EXPECT_EQ(recovered.st_mode & 07777, 0640u);
	EXPECT_EQ(RunChild(true,
	                   [&] {
		                   return Expect(ReadFileText(saver.Recovered()[0]) == "whole",
		                                 "the file's owner cannot read it");
	                   }),
	          "");
}

// The first name is taken, so the number 2 is added; the older recovery file keeps its contents.
TEST_F(FileSaverRecoveryTest, ASecondRecoveryFileNeverReplacesTheFirst)
{
	WriteFileText(fPath, "the file");
	WriteFileText(fFolder / "doc.html.recovered", "first");
	struct stat info;
	ASSERT_EQ(stat(fPath.c_str(), &info), 0);
	WriteFileText(fFolder / (BPrivate::KeptCopy::Prefix("doc.html", info) + "0a1b"), "second",
	              0600);
	BFileSaver saver;
	StandardErrorOf([&] { saver.SetTo(fPath.c_str()); });
	ASSERT_EQ(saver.Recovered().size(), 1u);
	EXPECT_EQ(saver.Recovered()[0], fFolder / "doc.html.recovered-2");
	EXPECT_EQ(ReadFileText(fFolder / "doc.html.recovered"), "first");
	EXPECT_EQ(ReadFileText(fFolder / "doc.html.recovered-2"), "second");
}

TEST_F(FileSaverRecoveryTest, TwoProcessesSavingAHardLinkedFileAtOnceLeaveOneWholeText)
{
	// Sizes differ, so that a write cut short by the other's truncation shows as well.
	const std::string texts[] = {std::string(3 << 20, 'a'), std::string(2 << 20, 'b')};
	WriteFileText(fPath, std::string(1 << 20, 'o'));
	std::string second = fFolder / "second";
	ASSERT_EQ(link(fPath.c_str(), second.c_str()), 0);
	for (int round = 0; round < 30; round++) {
		SCOPED_TRACE(round);
		// Nothing is written to this pipe. Both children block in read() and get end of file
		// together once the last write end is closed, which is why each child closes its own copy
		// first.
		int start[2];
		ASSERT_EQ(pipe(start), 0);
		std::vector<pid_t> children;
		for (const std::string& text : texts) {
			pid_t child = fork();
			if (child == 0) {
				close(start[1]);
				BFileSaver saver;
				if (saver.SetTo(fPath.c_str()) != B_OK)
					_exit(3);
				char byte;
				// Both start when the parent closes its end.
				if (read(start[0], &byte, 1) != 0)
					_exit(4);
				_exit(saver.Save(text.data(), text.size()) == B_OK ? 0 : 5);
			}
			children.push_back(child);
		}
		close(start[0]);
		close(start[1]);
		for (pid_t child : children) {
			int status = 0;
			waitpid(child, &status, 0);
			EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
		}
		std::string now = ReadFileText(fPath);
		// Compared with == rather than ASSERT_EQ, which would print megabytes on a failure.
		ASSERT_TRUE(now == texts[0] || now == texts[1])
		        << "a mixed file of " << now.size() << " bytes, "
		        << std::count(now.begin(), now.end(), 'a') << " of them a";
		ASSERT_EQ(ReadFileText(second), now);
	}
	// After 30 rounds neither kept copies nor recovery files may remain.
	EXPECT_EQ(FolderEntries(fFolder.Path()), (std::set<std::string>{"doc.html", "second"}));
}

} // namespace
