// BFile: open modes, truncation only when asked, reads and writes at positions, bad input.
#include <storage/Entry.h>
#include <storage/File.h>

// The kit tests share one scratch folder helper.
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Opens, reads, writes and resizes real files through BFile and checks the returned status
// together with what is left on disk. A table of open modes runs through four ways of opening,
// with OpenFile picking the constructor or SetTo, so each form must give the same status and the
// same bytes. The later tests take one aspect each: the umask, reading and seeking, refusals by
// access mode, bad arguments, and how long a descriptor lives. Where contents after a change
// matter, they are read back by path and not through the BFile under test.
struct ModeCase
{
	const char* name;
	const char* existing; // null: no file before opening
	uint32 mode;
	status_t openStatus;
	const char* after; // the file after writing "XY" through the open file; null: no file
};

// The two bytes written over a five-byte file tell the outcomes apart: "XYllo" means the old bytes
// stayed and writing began at 0, "XY" that the file was new or emptied first, "helloXY" that
// writing began at the end. Rows with an error status expect the file untouched, or still absent.
const ModeCase MODE_CASES[] = {
        {"read only", "hello", B_READ_ONLY, B_OK, "hello"},
        {"read only, missing", nullptr, B_READ_ONLY, B_ENTRY_NOT_FOUND, nullptr},
        {"write only keeps the rest", "hello", B_WRITE_ONLY, B_OK, "XYllo"},
        {"read write keeps the rest", "hello", B_READ_WRITE, B_OK, "XYllo"},
        {"create keeps an existing file", "hello", B_WRITE_ONLY | B_CREATE_FILE, B_OK, "XYllo"},
        {"write only, missing", nullptr, B_WRITE_ONLY, B_ENTRY_NOT_FOUND, nullptr},
        {"create a missing file", nullptr, B_WRITE_ONLY | B_CREATE_FILE, B_OK, "XY"},
        {"erase", "hello", B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE, B_OK, "XY"},
        {"read write erase", "hello", B_READ_WRITE | B_ERASE_FILE, B_OK, "XY"},
        {"fail if exists, existing", "hello", B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS,
         B_FILE_EXISTS, "hello"},
        {"fail if exists, missing", nullptr, B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, B_OK,
         "XY"},
        {"open at end appends", "hello", B_WRITE_ONLY | B_OPEN_AT_END, B_OK, "helloXY"},
        {"erase on read only is refused", "hello", B_READ_ONLY | B_ERASE_FILE, B_BAD_VALUE,
         "hello"},
        {"no such access mode", "hello", 3, B_BAD_VALUE, "hello"},
        {"unknown flag", "hello", B_READ_WRITE | 0x8000, B_BAD_VALUE, "hello"},
};

// Appears as a plain number in the failure trace: form 2, for example, is BY_REF.
enum OpenForm { BY_PATH, BY_ENTRY, BY_REF, BY_SET_TO };

// The file is returned even when opening it failed, so the caller has to look at InitCheck before
// using it. GetRef's status is not checked here.
std::unique_ptr<BFile>
OpenFile(OpenForm form, const std::string& path, uint32 mode)
{
	BEntry entry(path.c_str());
	entry_ref ref;
	entry.GetRef(&ref);
	switch (form) {
	case BY_PATH:
		return std::make_unique<BFile>(path.c_str(), mode);
	case BY_ENTRY:
		return std::make_unique<BFile>(&entry, mode);
	case BY_REF:
		return std::make_unique<BFile>(&ref, mode);
	// Leaves the switch for the code below, which starts from an unopened file and opens it in a
	// second step.
	case BY_SET_TO:
		break;
	}
	auto file = std::make_unique<BFile>();
	file->SetTo(path.c_str(), mode);
	return file;
}

TEST(FileTest, OpenModesTruncateOnlyWhenAsked)
{
	for (OpenForm form : {BY_PATH, BY_ENTRY, BY_REF, BY_SET_TO}) {
		for (const ModeCase& row : MODE_CASES) {
			SCOPED_TRACE(testing::Message() << row.name << " (form " << form << ")");
			// A new folder for each row, since a file left by an earlier row would turn a
			// "missing" row into an existing one.
			ScratchFolder folder;
			std::string path = folder / "file";
			if (row.existing != nullptr)
				WriteFileText(path, row.existing);

			std::unique_ptr<BFile> file = OpenFile(form, path, row.mode);
			ASSERT_EQ(file->InitCheck(), row.openStatus);
			if (row.openStatus == B_OK) {
				ssize_t written = file->Write("XY", 2);
				// Of the rows that open, just "read only" lacks write access; its write must be
				// refused and "hello" must survive.
				if (file->IsWritable())
					EXPECT_EQ(written, 2);
				else
					EXPECT_EQ(written, B_NOT_ALLOWED);
				// Closes the file before it is read back by path, and must also put the status
				// back to B_NO_INIT.
				file->Unset();
				EXPECT_EQ(file->InitCheck(), B_NO_INIT);
			}
			// Here a file must not exist at all: a failed open may not leave an empty one behind.
			if (row.after == nullptr)
				EXPECT_NE(access(path.c_str(), F_OK), 0);
			else
				EXPECT_EQ(ReadFileText(path), row.after);
		}
	}
}

TEST(FileTest, NewFilesTakeTheUmask)
{
	const struct
	{
		mode_t umask;
		// The result is 0666 with the umask's bits cleared: 022 gives 0644, 077 gives 0600.
		mode_t expected;
	} cases[] = {{022, 0644}, {077, 0600}, {0, 0666}};
	for (const auto& row : cases) {
		ScratchFolder folder;
		mode_t old = umask(row.umask);
		BFile file((folder / "new").c_str(), B_WRITE_ONLY | B_CREATE_FILE);
		// The umask belongs to the whole process, so it is put back before the first assertion,
		// which could leave the test early.
		umask(old);
		ASSERT_EQ(file.InitCheck(), B_OK);
		mode_t permissions = 0;
		EXPECT_EQ(file.GetPermissions(&permissions), B_OK);
		EXPECT_EQ(permissions, row.expected) << "umask " << std::oct << row.umask;
	}
}

TEST(FileTest, ReadsByteByByteUntilTheEnd)
{
	ScratchFolder folder;
	WriteFileText(folder / "text", "abc");
	BFile file((folder / "text").c_str(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	EXPECT_TRUE(file.IsReadable());
	EXPECT_FALSE(file.IsWritable());
	std::string seen;
	char byte;
	// The loop stops on an error as well as at the end; the extra read after it must return 0,
	// which tells the two apart.
	while (file.Read(&byte, 1) == 1)
		seen += byte;
	EXPECT_EQ(seen, "abc");
	EXPECT_EQ(file.Read(&byte, 1), 0);
	off_t size = 0;
	EXPECT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 3);
}

TEST(FileTest, PositionedCallsLeaveThePositionAlone)
{
	ScratchFolder folder;
	BFile file((folder / "data").c_str(), B_READ_WRITE | B_CREATE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	EXPECT_EQ(file.Write("0123456789", 10), 10);
	EXPECT_EQ(file.Position(), 10);
	EXPECT_EQ(file.WriteAt(2, "ab", 2), 2);
	char buffer[4] = {};
	// The file now holds "01ab456789", so three bytes from offset 1 are "1ab". The fourth byte of
	// the buffer stays zero and ends the string.
	EXPECT_EQ(file.ReadAt(1, buffer, 3), 3);
	EXPECT_STREQ(buffer, "1ab");
	EXPECT_EQ(file.Position(), 10);
	// Offset 20 lies past the ten bytes: that is the end of the file, not an error.
	EXPECT_EQ(file.ReadAt(20, buffer, 3), 0);

	// With ten bytes, -3 from the end is 7; reading three bytes moves on to 10, and -2 from there
	// is 8.
	EXPECT_EQ(file.Seek(-3, SEEK_END), 7);
	EXPECT_EQ(file.Read(buffer, 3), 3);
	EXPECT_EQ(std::string(buffer, 3), "789");
	EXPECT_EQ(file.Seek(-2, SEEK_CUR), 8);
	EXPECT_EQ(file.Seek(4, SEEK_SET), 4);
	EXPECT_EQ(file.Seek(-1, SEEK_SET), B_BAD_VALUE);
	EXPECT_EQ(file.Seek(0, 42), B_BAD_VALUE);

	EXPECT_EQ(file.SetSize(4), B_OK);
	EXPECT_EQ(ReadFileText(folder / "data"), "01ab");
	// Growing from 4 to 6 fills the new bytes with zeros. The expected string needs its explicit
	// length, or it would stop at the first zero.
	EXPECT_EQ(file.SetSize(6), B_OK);
	EXPECT_EQ(ReadFileText(folder / "data"), std::string("01ab\0\0", 6));
	EXPECT_EQ(file.SetSize(-1), B_BAD_VALUE);
	off_t size = 0;
	EXPECT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 6);
}

TEST(FileTest, ReadOnlyFileRefusesChanges)
{
	ScratchFolder folder;
	WriteFileText(folder / "keep", "keep");
	BFile file((folder / "keep").c_str(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	EXPECT_EQ(file.WriteAt(0, "x", 1), B_NOT_ALLOWED);
	EXPECT_EQ(file.SetSize(0), B_NOT_ALLOWED);
	EXPECT_EQ(ReadFileText(folder / "keep"), "keep");

	// The opposite case, on the same path while the read-only file is still open.
	BFile writeOnly((folder / "keep").c_str(), B_WRITE_ONLY);
	char byte;
	EXPECT_EQ(writeOnly.Read(&byte, 1), B_NOT_ALLOWED);
	EXPECT_EQ(writeOnly.ReadAt(0, &byte, 1), B_NOT_ALLOWED);
}

TEST(FileTest, BadArgumentsAndUnsetFilesAreErrors)
{
	ScratchFolder folder;
	BFile unset;
	char byte = 0;
	off_t size;
	EXPECT_EQ(unset.InitCheck(), B_NO_INIT);
	EXPECT_EQ(unset.Read(&byte, 1), B_NO_INIT);
	EXPECT_EQ(unset.Write(&byte, 1), B_NO_INIT);
	EXPECT_EQ(unset.ReadAt(0, &byte, 1), B_NO_INIT);
	EXPECT_EQ(unset.Seek(0, SEEK_SET), B_NO_INIT);
	// Position has no separate status, so the error code comes back in place of the offset.
	EXPECT_EQ(unset.Position(), B_NO_INIT);
	EXPECT_EQ(unset.GetSize(&size), B_NO_INIT);
	EXPECT_EQ(unset.SetSize(0), B_NO_INIT);
	EXPECT_FALSE(unset.IsReadable());
	EXPECT_FALSE(unset.IsWritable());

	// The casts choose the overload; a bare nullptr would fit the path, the entry and the ref
	// alike.
	EXPECT_EQ(BFile((const char*)nullptr, B_READ_ONLY).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(BFile("", B_READ_ONLY).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(BFile((const BEntry*)nullptr, B_READ_ONLY).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(BFile((const entry_ref*)nullptr, B_READ_ONLY).InitCheck(), B_BAD_VALUE);
	// An unset entry passes on its own B_NO_INIT, while an empty ref counts as a bad argument.
	BEntry unsetEntry;
	EXPECT_EQ(BFile(&unsetEntry, B_READ_ONLY).InitCheck(), B_NO_INIT);
	entry_ref emptyRef;
	EXPECT_EQ(BFile(&emptyRef, B_READ_ONLY).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(BFile(folder.Path().c_str(), B_READ_ONLY).InitCheck(), B_IS_A_DIRECTORY);
	// B_CREATE_FILE makes the file but not the folder it should lie in.
	EXPECT_EQ(BFile((folder / "missing/file").c_str(), B_READ_WRITE | B_CREATE_FILE).InitCheck(),
	          B_ENTRY_NOT_FOUND);

	BFile file((folder / "f").c_str(), B_READ_WRITE | B_CREATE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	EXPECT_EQ(file.Read(nullptr, 1), B_BAD_VALUE);
	EXPECT_EQ(file.Write(nullptr, 1), B_BAD_VALUE);
	EXPECT_EQ(file.ReadAt(-1, &byte, 1), B_BAD_VALUE);
	EXPECT_EQ(file.WriteAt(-1, &byte, 1), B_BAD_VALUE);
	EXPECT_EQ(file.GetSize(nullptr), B_BAD_VALUE);
	// A null buffer is accepted when there is nothing to write; with a size of 1 it was refused
	// above.
	EXPECT_EQ(file.Write(nullptr, 0), 0);

	// A failed SetTo leaves the file unset, not open on the old path.
	EXPECT_EQ(file.SetTo((folder / "missing").c_str(), B_READ_ONLY), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(file.InitCheck(), B_ENTRY_NOT_FOUND);
	// Later calls repeat the error of the failed open, not the B_NO_INIT that follows Unset.
	EXPECT_EQ(file.Write("x", 1), B_ENTRY_NOT_FOUND);
}

// The open descriptors of this process that point at `path`.
std::vector<int>
DescriptorsOf(const std::string& path)
{
	std::vector<int> found;
	DIR* directory = opendir("/proc/self/fd");
	// An empty list here makes the caller's check for exactly one descriptor fail, so its last
	// check for none is not reached.
	if (directory == nullptr)
		return found;
	while (dirent* entry = readdir(directory)) {
		char target[4096];
		std::string link = std::string("/proc/self/fd/") + entry->d_name;
		// readlink adds no terminating zero, so the returned length marks the end. It fails for
		// "." and "..", which drops them.
		ssize_t length = readlink(link.c_str(), target, sizeof(target) - 1);
		if (length > 0 && std::string(target, (size_t)length) == path)
			found.push_back(atoi(entry->d_name));
	}
	closedir(directory);
	return found;
}

TEST(FileTest, DescriptorIsCloseOnExecAndReleased)
{
	ScratchFolder folder;
	std::string path = folder / "f";
	WriteFileText(path, "x");
	{
		BFile file(path.c_str(), B_READ_ONLY);
		// Each SetTo must close the descriptor before it; if none did, 51 would be open after the
		// loop.
		for (int i = 0; i < 50; i++)
			ASSERT_EQ(file.SetTo(path.c_str(), B_READ_WRITE), B_OK);
		std::vector<int> descriptors = DescriptorsOf(path);
		ASSERT_EQ(descriptors.size(), 1u);
		int flags = fcntl(descriptors[0], F_GETFD);
		EXPECT_NE(flags & FD_CLOEXEC, 0);
	}
	// Leaving the block destroyed the file, which must have closed its last descriptor.
	EXPECT_TRUE(DescriptorsOf(path).empty());
}

} // namespace
