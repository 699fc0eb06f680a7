// Trimlet when its temporary file cannot be written: the document stays as it was and the
// host is not told that it was replaced.
#include "AppTestSupport.h"
#include "FaultProcess.h"
#include "ProgramRun.h"
#include "ToolAddon.h"

#include <addon/AddOnMessages.h>
#include <addon/ToolEntryPoint.h>
#include <app/Message.h>
#include <app/MessageQueue.h>
#include <interface/TextView.h>
#include <interface/Window.h>
#include <storage/Entry.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <memory>

namespace {

// Runs the loaded tool once over a text view in a window that is never shown, so that a
// notification stays in its queue; answers the text afterwards and the notifications.
std::string
RunTool(const std::string& toolPath, const std::string& text, int32& notifications)
{
	void* image = dlopen(toolPath.c_str(), RTLD_NOW | RTLD_LOCAL);
	// Failures come back as text that matches neither the document nor "cleaned", so both callers
	// report them; notifications then keeps the caller's -1.
	if (image == nullptr)
		return std::string("not loaded: ") + dlerror();
	auto instantiate =
	        reinterpret_cast<instantiate_tool_func>(dlsym(image, INSTANTIATE_TOOL_SYMBOL));
	if (instantiate == nullptr)
		return "no entry point";

	BWindow* window = new BWindow(BRect(0, 0, 399, 299), "Host", B_DOCUMENT_WINDOW, 0);
	// Held until Quit, which the kit requires to be called with the window locked.
	window->Lock();
	BRect bounds = window->Bounds();
	BTextView* view = new BTextView(bounds, "text", bounds, B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	window->AddChild(view);
	view->SetText(text.data(), int32(text.size()));
	std::unique_ptr<ToolAddOn> tool(instantiate(window, toolPath.c_str()));
	// The tool has to be given the view before the click that works on its text.
	tool->TextViewChanged(view, BEntry());
	tool->MenuClicked();
	std::string after(view->Text(), size_t(view->TextLength()));
	// The add-on's destructor is code inside the image, so it must run before dlclose.
	tool.reset();

	BMessageQueue* queue = window->MessageQueue();
	queue->Lock();
	notifications = 0;
	// FindMessage takes the index of the match wanted. With one notification queued, index 0 finds
	// it, index 1 answers null and the count stays at 1.
	while (queue->FindMessage(uint32(TOOL_TEXT_REPLACED), notifications) != nullptr)
		notifications++;
	queue->Unlock();
	// Quit deletes the window together with its view, which is why the text was copied out
	// earlier.
	window->Quit();
	dlclose(image);
	return after;
}

class TrimletFaultTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(fFolder.Path().empty());
		std::string image;
		ASSERT_TRUE(ReadFileText(TRIMLET_IMAGE, image)) << TRIMLET_IMAGE;
		fToolPath = fFolder.MakeFolder("host/Tools") + "/Trimlet";
		ASSERT_TRUE(WriteFileText(fToolPath, image, 0755));
		// Any run that gets this far replaces the text and leaves a mark.
		fRanMark = fFolder / "ran";
		// The script takes its third argument as the file to overwrite. The mark lies outside the
		// temporary folder, so a read-only or full mount there cannot hide that the script ran.
		ASSERT_TRUE(WriteFileText(fFolder.MakeFolder("host/Support") + "/tidy",
		                          "#!/bin/sh\n: > '" + fRanMark + "'\nprintf cleaned > \"$3\"\n",
		                          0755));
		fRuntime = fFolder.MakeFolder("runtime");
		ASSERT_EQ(chmod(fRuntime.c_str(), 0700), 0);
		// Made in advance so that a row can mount over it.
		fTemporaryFolder = fFolder.MakeFolder("runtime/quillet");
		ASSERT_EQ(chmod(fTemporaryFolder.c_str(), 0700), 0);
		setenv("XDG_RUNTIME_DIR", fRuntime.c_str(), 1);
		// A value from the environment of whoever runs the tests must not change the tool's
		// behaviour.
		unsetenv("TRIMLET_TIMEOUT_SECONDS");
	}

	ScratchFolder fFolder;
	std::string fToolPath;
	std::string fRanMark;
	std::string fRuntime;
	std::string fTemporaryFolder;
};

TEST_F(TrimletFaultTest, TemporaryFileThatCannotBeWrittenLeavesTheDocument)
{
	// Larger than any of the limits below, and whole lines of it, so a cut shows.
	std::string document;
	// Each line carries its own offset: the first is 26 bytes long and says 0, the second says 26.
	// A cut or a shifted piece therefore never equals the original.
	while (document.size() < 256 * 1024)
		document += "<p>line " + std::to_string(document.size()) + " of the document\n";

	struct Case
	{
		const char* name;
		// Puts the fault in place and answers "", or says why it could not.
		std::function<std::string(const std::string& temporaryFolder)> strike;
	} cases[] = {
	        {"temporary folder read-only",
	         [](const std::string& folder) { return MountReadOnly(folder); }},
	        {"disk full while writing",
	         [](const std::string& folder) {
		         return MountSmallFileSystem(folder, 32 * 1024, 0700);
	         }},
	        {"file-size limit while writing",
	         [](const std::string&) { return LimitFileSize(64 * 1024); }},
	        {"file-size limit with its signal at the default, which would end the host",
	         [](const std::string&) {
		         std::string failure = LimitFileSize(64 * 1024);
		         // Set last, so the run starts with the default action whatever LimitFileSize did.
		         // That action ends the process, and here the tool is loaded into the very process
		         // that would end.
		         signal(SIGXFSZ, SIG_DFL);
		         return failure;
	         }},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		std::string answer = RunIsolated([&]() -> std::string {
			std::string failure = EnterPrivateMounts();
			// The private mounts come first, so that what the row mounts stays out of the system's
			// own view.
			if (failure.empty())
				failure = row.strike(fTemporaryFolder);
			if (!failure.empty())
				return failure;
			// Starts at -1 so that a run which never reached the count cannot pass for one without
			// notifications.
			int32 notifications = -1;
			std::string after = RunTool(fToolPath, document, notifications);
			if (after != document)
				return "the document changed to " + std::to_string(after.size()) + " bytes";
			if (notifications != 0)
				return "the host was told the text was replaced";
			if (PathExists(fRanMark))
				return "the program ran on a file that was not written in full";
			if (PathExists(fTemporaryFolder + "/Quillet.tmp"))
				return "the temporary file is left behind";
			return "";
		});
		// Skipping returns from the test, so the rows after this one do not run either.
		if (IsUnavailable(answer))
			GTEST_SKIP() << row.name << ": " << answer;
		EXPECT_EQ(answer, "");
	}
}

TEST_F(TrimletFaultTest, TheSameRunWithoutAFaultReplacesTheDocument)
{
	// Shows that the fault above, and nothing else, kept the document.
	std::string answer = RunIsolated([&]() -> std::string {
		int32 notifications = -1;
		std::string after = RunTool(fToolPath, std::string(256 * 1024, 'x'), notifications);
		// "cleaned" is what the script from SetUp writes, and a single replacement must be
		// announced exactly once.
		if (after != "cleaned" || notifications != 1)
			return "the run did not replace the document";
		return "";
	});
	EXPECT_EQ(answer, "");
}

// The real program and the real tidy, with the fault striking tidy's own write of its
// result: the input fits, the output does not.
class TrimletResultFaultTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(fFolder.Path().empty());
		std::string image;
		ASSERT_TRUE(ReadFileText(TRIMLET_IMAGE, image)) << TRIMLET_IMAGE;
		fTools = fFolder.MakeFolder("host/Tools");
		ASSERT_TRUE(WriteFileText(fTools + "/Trimlet", image, 0755));
		std::string program = fFolder.MakeFolder("host/Support") + "/tidy";
		ASSERT_EQ(symlink(TIDY_PROGRAM, program.c_str()), 0);
		fRuntime = fFolder.MakeFolder("runtime");
		ASSERT_EQ(chmod(fRuntime.c_str(), 0700), 0);
		fPrivate = fFolder.MakeFolder("runtime/quillet");
		ASSERT_EQ(chmod(fPrivate.c_str(), 0700), 0);
		setenv("XDG_RUNTIME_DIR", fRuntime.c_str(), 1);
		setenv("XDG_CONFIG_HOME", fFolder.MakeFolder("config").c_str(), 1);
		unsetenv("TRIMLET_TIMEOUT_SECONDS");

		// tidy closes every paragraph and adds a head: its result is nearly twice the page.
		for (int line = 0; line < 9000; line++)
			fPage += "<p>a\n";
		fDocument = fFolder / "page.html";
		std::string copy = fFolder / "copy.html";
		ASSERT_TRUE(WriteFileText(copy, fPage));
		// The status is not checked, because tidy exits with 1 for mere warnings. The expected
		// text is read back from the copy it changed in place.
		RunProgramToFiles(TIDY_PROGRAM, {"-q", "-m", copy}, "", "/dev/null");
		ASSERT_TRUE(ReadFileText(copy, fTidied));
		// The page is 9000 lines of 5 bytes, 45000 in all, so the result exceeds 67500. That is
		// over both the 65536-byte disk and the limit of 45000 + 8192 = 53192 bytes, while the
		// page itself fits under each.
		ASSERT_GT(fTidied.size(), fPage.size() * 3 / 2);
	}

	ScratchFolder fFolder;
	std::string fTools;
	std::string fRuntime;
	std::string fPrivate;
	std::string fPage;
	std::string fTidied;
	std::string fDocument;
};

TEST_F(TrimletResultFaultTest, ResultThatCannotBeWrittenInFullNeverBecomesTheDocument)
{
	struct Case
	{
		const char* name;
		std::function<std::string(const std::string& privateFolder)> strike;
		int exitStatus;
		const char* reason; // in the error output; null when the run succeeds
	} cases[] = {
	        {"a disk that holds the page but not tidy's result",
	         [](const std::string& folder) {
		         return MountSmallFileSystem(folder, 64 * 1024, 0700);
	         },
	         1, "is full"},
	        {"a file-size limit between the page's size and the result's",
	         [this](const std::string&) { return LimitFileSize(fPage.size() + 8192); }, 1,
	         "file-size limit"},
	        {"the same page on a disk with room",
	         [](const std::string& folder) {
		         return MountSmallFileSystem(folder, 1024 * 1024, 0700);
	         },
	         0, nullptr},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		// Written anew for each row, since a successful run replaces it.
		ASSERT_TRUE(WriteFileText(fDocument, fPage));
		// Outside the private folder, so a full disk there cannot cut the messages.
		std::string errorsPath = fFolder / "errors";
		std::string answer = RunIsolated([&]() -> std::string {
			std::string failure = EnterPrivateMounts();
			if (failure.empty())
				failure = row.strike(fPrivate);
			if (!failure.empty())
				return failure;
			// Mounts and the file-size limit are inherited by child processes, so the fault
			// reaches tidy as well as quillet.
			int status = RunProgramToFiles(QUILLET_PROGRAM,
			                               {"tool", "--tools", fTools, "Trimlet", fDocument}, "",
			                               errorsPath);
			if (!WIFEXITED(status) || WEXITSTATUS(status) != row.exitStatus)
				return "quillet ended with " + std::to_string(status);
			// Listed inside the isolated run, because the file system mounted on this folder is
			// visible only there.
			DIR* folder = opendir(fPrivate.c_str());
			if (folder == nullptr)
				return "the private folder is gone";
			std::string left;
			while (dirent* entry = readdir(folder)) {
				// Skips "." and "..", and with them every other name that begins with a dot.
				if (entry->d_name[0] != '.')
					left += std::string(" ") + entry->d_name;
			}
			closedir(folder);
			if (!left.empty())
				return "left in the private folder:" + left;
			return "";
		});
		if (IsUnavailable(answer))
			GTEST_SKIP() << row.name << ": " << answer;
		std::string errors;
		ReadFileText(errorsPath, errors);
		EXPECT_EQ(answer, "") << errors;

		std::string after;
		ASSERT_TRUE(ReadFileText(fDocument, after));
		if (row.reason == nullptr) {
			// Compared as a condition, so that a failure prints the sizes and not two texts of
			// many thousand bytes.
			EXPECT_TRUE(after == fTidied) << "came " << after.size() << " bytes, tidy gives "
			                              << fTidied.size() << "; " << errors;
			continue;
		}
		// Checked on the real document, which lies outside the struck folder and so could have
		// been overwritten with a cut result.
		EXPECT_TRUE(after == fPage) << "the document changed to " << after.size() << " bytes";
		EXPECT_NE(errors.find("ERROR: Trimlet: "), std::string::npos) << errors;
		EXPECT_NE(errors.find(row.reason), std::string::npos) << errors;
		EXPECT_NE(errors.find("was left as it was"), std::string::npos) << errors;
	}
}

} // namespace
