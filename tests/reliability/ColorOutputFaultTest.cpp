// quillet color writing a large document to an output that fills up: the failure is reported
// and the exit status says so, for a document written on several threads as for a small one.
#include "AppTestSupport.h"
#include "FaultProcess.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

class ColorOutputFaultTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(fFolder.Path().empty());
		setenv("XDG_CONFIG_HOME", fFolder.MakeFolder("config").c_str(), 1);
		fLanguages = std::filesystem::path(QUILLET_PROGRAM).parent_path().string() + "/Languages";
		fOutput = fFolder.MakeFolder("output");
		// Some megabytes of C, far more than the output's room: written in pieces on several
		// threads. And a small one, written on one.
		std::string large;
		while (large.size() < (3u << 20))
			large += "int main(void) { return \"text\" != 0; } // a comment\n";
		fLarge = fFolder / "large.c";
		ASSERT_TRUE(WriteFileText(fLarge, large));
		fSmall = fFolder / "small.c";
		ASSERT_TRUE(WriteFileText(fSmall, large.substr(0, 200000)));
	}

	ScratchFolder fFolder;
	std::string fLanguages;
	std::string fOutput;
	std::string fLarge;
	std::string fSmall;
};

TEST_F(ColorOutputFaultTest, AFullOutputIsReportedAsAFailure)
{
	struct Case
	{
		const char* name;
		// Makes the fault in the child, before the program runs; answers as a body does.
		std::function<std::string(const std::string& output)> strike;
		const char* cause;
	} cases[] = {
	        {"a full disk",
	         [](const std::string& output) {
		         std::string failure = EnterPrivateMounts();
		         return failure.empty() ? MountSmallFileSystem(output, 64 * 1024) : failure;
	         },
	         "cannot write the output: No space left on device"},
	        {"a file-size limit", [](const std::string&) { return LimitFileSize(64 * 1024); },
	         "cannot write the output: File too large"},
	};
	for (const Case& row : cases) {
		for (const std::string& document : {fLarge, fSmall}) {
			for (const char* format : {"html", "ansi"}) {
				std::string name = std::string(row.name) + ", " + format + ", " + document;
				SCOPED_TRACE(name);
				std::string answer = RunIsolated([&]() -> std::string {
					std::string failure = row.strike(fOutput);
					if (!failure.empty())
						return failure;
					std::string errors = fFolder / "errors";
					int status = RunProgramToFiles(
					        QUILLET_PROGRAM,
					        {"color", "--languages", fLanguages, "--format", format, document},
					        fOutput + "/page", errors);
					std::string said = ReadFileText(errors);
					if (!WIFEXITED(status) || WEXITSTATUS(status) != 1)
						return "the program ended with status " + std::to_string(status) +
						       ", saying: " + said;
					if (said.find(row.cause) == std::string::npos)
						return "the program said: " + said;
					return "";
				});
				if (IsUnavailable(answer))
					GTEST_SKIP() << name << ": " << answer;
				EXPECT_EQ(answer, "");
			}
		}
	}
}

TEST_F(ColorOutputFaultTest, TheSameOutputWithRoomForItSucceeds)
{
	// The limit of the row above, raised past what the page needs.
	std::string answer = RunIsolated([&]() -> std::string {
		std::string failure = LimitFileSize(64 << 20);
		if (!failure.empty())
			return failure;
		int status = RunProgramToFiles(
		        QUILLET_PROGRAM, {"color", "--languages", fLanguages, "--format", "html", fLarge},
		        fOutput + "/page", fFolder / "errors");
		if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
			return "the program ended with status " + std::to_string(status) +
			       ", saying: " + ReadFileText(fFolder / "errors");
		std::string page = ReadFileText(fOutput + "/page");
		if (page.size() < (3u << 20) || page.substr(page.size() - 8) != "</html>\n")
			return "the page is not whole: " + std::to_string(page.size()) + " bytes";
		return "";
	});
	if (IsUnavailable(answer))
		GTEST_SKIP() << answer;
	EXPECT_EQ(answer, "");
}

} // namespace
