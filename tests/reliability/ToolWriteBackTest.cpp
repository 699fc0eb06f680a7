// The tool's write-back over files that other users own, share, link or swap: the real
// quillet program, the real Trimlet image and the real tidy.
#include "AppTestSupport.h"
#include "ProgramRun.h"

#include <storage/private/KeptCopy.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace {

// Runs the quillet program over a small page and judges it by what is left on disk, its exit
// status and its error output. Prepare builds the folders afresh, with the page owned by a second
// user. In the first test each table row adds its own preparation, an act while the tool runs and
// a check, and the loop then clears the ground for the next row. The other tests call Prepare once
// and put their own file at the tidy path. All of it needs root, since files change owner and some
// rows run as the second user.
const uid_t OTHER_USER = 65534;
// Has no doctype, so Tidied is false for it until tidy has rewritten it.
const char* const PAGE = "<title>t</title><p>one";

class ToolWriteBackTest : public testing::Test
{
protected:
	void SetUp() override
	{
		if (getuid() != 0)
			GTEST_SKIP() << "needs root to act as a second user";
		// The path is empty when mkdtemp failed; MakeFolder would then create its folders directly
		// under the root directory, and as root it would succeed.
		ASSERT_FALSE(fFolder.Path().empty());
		// The other user runs the program from here too.
		ASSERT_EQ(chmod(fFolder.Path().c_str(), 0755), 0);
	}

	// A fresh host folder, settings, a secret of root's and a page of the other user's.
	void Prepare()
	{
		std::string image;
		ASSERT_TRUE(ReadFileText(TRIMLET_IMAGE, image));
		fTools = fFolder.MakeFolder("host/Tools");
		ASSERT_TRUE(WriteFileText(fTools + "/Trimlet", image, 0755));
		// Only the path is set here. Each test puts its own program there before it runs quillet.
		fTidy = fFolder.MakeFolder("host/Support") + "/tidy";
		std::string runtime = fFolder.MakeFolder("runtime");
		// Rows that run quillet as the other user need to write here, and mode 0700 shuts out
		// everyone but the owner and root.
		ASSERT_EQ(chown(runtime.c_str(), OTHER_USER, OTHER_USER), 0);
		ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
		setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
		setenv("XDG_CONFIG_HOME", fFolder.MakeFolder("config").c_str(), 1);
		fSecret = fFolder / "secret";
		ASSERT_TRUE(WriteFileText(fSecret, "root's own", 0600));
		fFolderOfUser = fFolder.MakeFolder("user");
		fPath = fFolderOfUser + "/doc.html";
		ASSERT_TRUE(WriteFileText(fPath, PAGE, 0644));
		ASSERT_EQ(chown(fPath.c_str(), OTHER_USER, OTHER_USER), 0);
		// Owning the folder lets the other user create and rename entries in it, which the rows
		// that swap the page rely on.
		ASSERT_EQ(chown(fFolderOfUser.c_str(), OTHER_USER, OTHER_USER), 0);
	}

public:
	// Public because the lambdas in the case table reach these through a ToolWriteBackTest
	// reference, which protected access would not allow from the test's derived class.
	ScratchFolder fFolder;
	std::string fTools;
	std::string fTidy;
	std::string fSecret;
	std::string fFolderOfUser;
	std::string fPath;
};

// Turns a condition into a row's answer: "" when it holds, otherwise the failure text, which the
// loop then shows by comparing with "".
std::string
Expect(bool condition, const std::string& failure)
{
	return condition ? "" : failure;
}

// Searching backwards from position 0 can match only at the very start of the text. A file that
// cannot be read counts as not tidied.
bool
Tidied(const std::string& path)
{
	std::string text;
	return ReadFileText(path, text) && text.rfind("<!DOCTYPE html>", 0) == 0;
}

TEST_F(ToolWriteBackTest, KeepsTheFileAsItWasOrRefuses)
{
	struct Case
	{
		const char* name;
		// Runs quillet through setpriv as user and group 65534 instead of as root.
		bool byOtherUser;
		// Run before the real tidy, as the other user, in the document's folder.
		const char* duringRun;
		// Called after Prepare and before the run; empty when a row needs nothing more.
		std::function<void(ToolWriteBackTest&)> prepare;
		int exitStatus;
		const char* error; // in the error output, beside the document's path
		// Called after the run, while the folder still has the modes the row gave it.
		std::function<std::string(ToolWriteBackTest&)> check;
	};
	const Case cases[] = {
	        {"a user's file tidied by root", false, nullptr,
	         [](ToolWriteBackTest& test) { chmod(test.fPath.c_str(), 0640); }, 0, nullptr,
	         [](ToolWriteBackTest& test) {
		         // Zeroed, so that a failed stat leaves owner 0 and the row fails. Mode 0640
		         // differs from the 0644 that Prepare sets, so a file recreated with the usual
		         // mode shows.
		         struct stat info = {};
		         stat(test.fPath.c_str(), &info);
		         return Expect(info.st_uid == OTHER_USER && info.st_gid == OTHER_USER &&
		                               (info.st_mode & 07777) == 0640,
		                       "owner or mode lost: " + std::to_string(info.st_uid));
	         }},
	        {"a file with a second hard link", false, nullptr,
	         [](ToolWriteBackTest& test) {
		         link(test.fPath.c_str(), (test.fFolderOfUser + "/second").c_str());
	         },
	         0, nullptr,
	         [](ToolWriteBackTest& test) {
		         // Read through the second name: a save that renamed a new file over doc.html
		         // would leave the old page here.
		         return Expect(Tidied(test.fFolderOfUser + "/second"), "the link was broken");
	         }},
	        {"a file with attributes", false, nullptr,
	         [](ToolWriteBackTest& test) {
		         setxattr(test.fPath.c_str(), "user.Position", "ULNG\1\0\0\0", 8, 0);
	         },
	         0, nullptr,
	         [](ToolWriteBackTest& test) {
		         char value[8] = {};
		         // The value contains zero bytes, so its length is compared as a number and its
		         // bytes with memcmp.
		         return Expect(getxattr(test.fPath.c_str(), "user.Position", value, 8) == 8 &&
		                               memcmp(value, "ULNG\1\0\0\0", 8) == 0,
		                       "the attribute was dropped");
	         }},
	        {"a writable file in a read-only folder", true, nullptr,
	         [](ToolWriteBackTest& test) { chmod(test.fFolderOfUser.c_str(), 0555); }, 0, nullptr,
	         [](ToolWriteBackTest&) { return std::string(); }},
	        {"a 0444 file of the user", true, nullptr,
	         [](ToolWriteBackTest& test) { chmod(test.fPath.c_str(), 0444); }, 1,
	         "Permission denied", [](ToolWriteBackTest&) { return std::string(); }},
	        {"the page swapped for a link to root's file during the run", false,
	         "ln -s \"$SECRET\" doc.tmp && mv -T doc.tmp doc.html", nullptr, 1, "has become a link",
	         [](ToolWriteBackTest&) { return std::string(); }},
	        {"the page swapped for another file during the run", false,
	         "echo theirs > doc.tmp && mv -T doc.tmp doc.html", nullptr, 1, "names another file",
	         [](ToolWriteBackTest&) { return std::string(); }},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		Prepare();
		// A row with nullptr gives an empty std::function, and calling that would throw.
		if (row.prepare)
			row.prepare(*this);
		std::string script = "#!/bin/sh\n";
		if (row.duringRun != nullptr) {
			// The row's command sits in single quotes, so the inner shell expands $SECRET, which
			// setpriv passes on in the environment. Exit 9 keeps tidy from running if the swap
			// itself fails.
			script += "SECRET='" + fSecret +
			          "' setpriv --reuid=65534 --regid=65534 "
			          "--clear-groups sh -c 'cd \"" +
			          fFolderOfUser + "\" && " + row.duringRun + "' || exit 9\n";
		}
		// After the swap the real tidy takes over with the same arguments, and its exit status
		// reaches the tool unchanged.
		script += "exec '" + std::string(TIDY_PROGRAM) + "' \"$@\"\n";
		unlink(fTidy.c_str());
		ASSERT_TRUE(WriteFileText(fTidy, script, 0755));
		std::string before;
		ASSERT_TRUE(ReadFileText(fPath, before));

		std::vector<std::string> arguments = {"tool", "--tools", fTools, "Trimlet", fPath};
		std::string program = QUILLET_PROGRAM;
		if (row.byOtherUser) {
			// Placed in front, so that setpriv changes the user first and then starts quillet with
			// the remaining arguments.
			arguments.insert(arguments.begin(),
			                 {"--reuid=65534", "--regid=65534", "--clear-groups", QUILLET_PROGRAM});
			program = "/usr/bin/setpriv";
		}
		std::string errorPath = fFolder / "errors";
		int status = RunProgramToFiles(program, arguments, "", errorPath);
		std::string errors;
		ReadFileText(errorPath, errors);
		ASSERT_TRUE(WIFEXITED(status)) << status;
		EXPECT_EQ(WEXITSTATUS(status), row.exitStatus) << errors;
		std::string secret;
		ASSERT_TRUE(ReadFileText(fSecret, secret));
		EXPECT_EQ(secret, "root's own");
		if (row.exitStatus == 0) {
			EXPECT_TRUE(Tidied(fPath)) << "not saved";
		} else {
			EXPECT_NE(errors.find(fPath), std::string::npos) << errors;
			EXPECT_NE(errors.find(row.error), std::string::npos) << errors;
			// Rows with a swap change the page themselves, so only the others can be compared with
			// the text from before.
			if (row.duringRun == nullptr) {
				std::string after;
				ASSERT_TRUE(ReadFileText(fPath, after));
				EXPECT_EQ(after, before);
			}
		}
		EXPECT_EQ(row.check(*this), "");
		// The next row starts over in a fresh folder.
		chmod(fFolderOfUser.c_str(), 0755);
		// MakeFolder accepts folders that already exist, so anything left here would slip into the
		// next row.
		RunProgramToFiles("/bin/rm", {"-rf", fFolderOfUser, fFolder / "runtime", fFolder / "host",
		                              fFolder / "config", fSecret});
	}
}

TEST_F(ToolWriteBackTest, TheOldContentsAnUnfinishedSaveLeftAreKeptAndSaid)
{
	// What a save in place killed in the middle leaves: a torn file and the kept copy.
	Prepare();
	std::string second = fFolderOfUser + "/second";
	ASSERT_EQ(link(fPath.c_str(), second.c_str()), 0);
	ASSERT_TRUE(WriteFileText(fPath, "<title>t</title><p>torn", 0644));
	// Part of the kept copy's name is made from this, so it is taken once the torn text is in
	// place.
	struct stat info = {};
	ASSERT_EQ(stat(fPath.c_str(), &info), 0);
	std::string copy = fFolderOfUser + "/" + BPrivate::KeptCopy::Prefix("doc.html", info) + "1a2b";
	ASSERT_TRUE(WriteFileText(copy, PAGE, 0600));
	ASSERT_EQ(symlink(TIDY_PROGRAM, fTidy.c_str()), 0);

	std::string errorPath = fFolder / "errors";
	int status = RunProgramToFiles(QUILLET_PROGRAM, {"tool", "--tools", fTools, "Trimlet", fPath},
	                               "", errorPath);
	std::string errors;
	ReadFileText(errorPath, errors);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << errors;
	std::string recovered = fFolderOfUser + "/doc.html.recovered";
	std::string line = "kit: " + fPath +
	                   ": a save that did not finish may have left it incomplete; its contents "
	                   "from before that save are kept in " +
	                   recovered + "\n";
	EXPECT_NE(errors.find(line), std::string::npos) << errors;
	// Starts after the whole expected line, so a second report in any wording with "kept in" is
	// found.
	EXPECT_EQ(errors.find("kept in", errors.find(line) + line.size()), std::string::npos)
	        << "said more than once: " << errors;
	std::string kept;
	EXPECT_TRUE(ReadFileText(recovered, kept));
	EXPECT_EQ(kept, PAGE);
	// The old contents must move to the .recovered name, not be duplicated there.
	EXPECT_FALSE(PathExists(copy));
	EXPECT_TRUE(Tidied(second)) << "not saved";
}

TEST_F(ToolWriteBackTest, InfoShowsAShortcutOfEightBitsAsText)
{
	Prepare();
	ASSERT_TRUE(WriteFileText(fTidy, "#!/bin/sh\n", 0755));
	struct Case
	{
		const char* name;
		std::string key;
		const char* shown;
	};
	// Bytes 0x80 to 0x9f are the C1 controls and are expected as four visible characters, such as
	// \x80. 0xe9 lies above them and must come out as the raw byte.
	const Case cases[] = {
	        {"0x80, a C1 control alone", "\x80", "shortcut\t\\x80\n"},
	        {"0x9b, the 8-bit CSI", "\x9b", "shortcut\t\\x9b\n"},
	        {"0xe9, no control", "\xe9", "shortcut\t\xe9\n"},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		// The shortcut is set by one process and shown by another, so it has to survive on disk.
		ASSERT_EQ(
		        RunProgramToFiles(QUILLET_PROGRAM,
		                          {"tool", "--tools", fTools, "--set-shortcut", row.key, "Trimlet"},
		                          "", fFolder / "errors"),
		        0);
		std::string outputPath = fFolder / "output";
		ASSERT_EQ(RunProgramToFiles(QUILLET_PROGRAM,
		                            {"tool", "--tools", fTools, "--info", "Trimlet"}, outputPath,
		                            fFolder / "errors"),
		          0);
		std::string output;
		ASSERT_TRUE(ReadFileText(outputPath, output));
		EXPECT_NE(output.find(row.shown), std::string::npos) << testing::PrintToString(output);
	}
}

} // namespace
