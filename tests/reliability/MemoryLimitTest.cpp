// The programs under a real limit on their address space: an allocation that fails ends
// them with a message and status 1, not with the abort of an uncaught exception.
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SANITIZED_BUILD 1
#endif
#endif

namespace {

#ifndef SANITIZED_BUILD
struct Outcome
{
	bool exited = false;
	int status = -1; // the exit status, or the signal
	std::string errors;
};

// Starts the program with the limit set in the child between fork and exec.
Outcome
RunLimited(const std::vector<std::string>& words, rlim_t limit, const std::string& input,
           const std::string& errorPath)
{
	std::vector<char*> arguments;
	std::vector<std::string> copies = words;
	for (std::string& word : copies)
		arguments.push_back(word.data());
	arguments.push_back(nullptr);
	pid_t child = fork();
	if (child == 0) {
		struct rlimit memory = {limit, limit};
		int in = open(input.c_str(), O_RDONLY);
		int out = open("/dev/null", O_WRONLY);
		int err = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		if (setrlimit(RLIMIT_AS, &memory) != 0 || in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 ||
		    dup2(out, 1) < 0 || dup2(err, 2) < 0)
			_exit(120);
		execv(arguments[0], arguments.data());
		_exit(121);
	}
	Outcome outcome;
	int waitStatus = 0;
	if (child < 0 || waitpid(child, &waitStatus, 0) != child)
		return outcome;
	outcome.exited = WIFEXITED(waitStatus);
	outcome.status = outcome.exited ? WEXITSTATUS(waitStatus) : WTERMSIG(waitStatus);
	ReadFileText(errorPath, outcome.errors);
	return outcome;
}
#endif

TEST(MemoryLimitTest, AnAllocationThatFailsEndsTheProgramWithAMessage)
{
#ifdef SANITIZED_BUILD
	GTEST_SKIP() << "AddressSanitizer cannot run under RLIMIT_AS; run this in a plain build";
#else
	ScratchFolder folder;
	ASSERT_FALSE(folder.Path().empty());
	setenv("XDG_CONFIG_HOME", folder.MakeFolder("config").c_str(), 1);
	std::string runtime = folder.MakeFolder("runtime");
	ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
	setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
	setenv("KIT_DISPLAY", "headless", 1);

	// A page of 40 MB: more than a tool or a colouring can copy under these limits, less
	// than a document may be.
	std::string line = "<p>";
	for (int word = 0; word < 20; word++)
		line += "word ";
	line += "\n";
	std::string page;
	page.reserve(40 << 20);
	while (page.size() < size_t(40 << 20))
		page += line;
	std::string pagePath = folder / "page.html";
	ASSERT_TRUE(WriteFileText(pagePath, page));
	page.clear();
	page.shrink_to_fit();

	std::string installed = std::filesystem::path(QUILLET_PROGRAM).parent_path().string();
	struct Row
	{
		const char* name;
		std::vector<std::string> words;
		rlim_t limit;
		const char* input;
		const char* program; // how the message starts
	};
	std::vector<Row> rows = {
	        {"quillet tool over a large page",
	         {QUILLET_PROGRAM, "tool", "--stdout", "Trimlet", pagePath},
	         rlim_t(150) << 20,
	         "/dev/null",
	         "quillet: "},
	        // The page is read whole under this limit; colouring it takes more.
	        {"quillet color of a large page",
	         {QUILLET_PROGRAM, "color", "--languages", installed + "/Languages", pagePath},
	         rlim_t(60) << 20,
	         "/dev/null",
	         "quillet: "},
#ifdef HUEWAVE_PROGRAM
	        {"Huewave --html of an endless text",
	         {HUEWAVE_PROGRAM, "--html", "-"},
	         rlim_t(300) << 20,
	         "/dev/zero",
	         "Huewave: "},
	        {"Huewave --page of an endless text",
	         {HUEWAVE_PROGRAM, "--page", "-"},
	         rlim_t(300) << 20,
	         "/dev/zero",
	         "Huewave: "},
#endif
	};
	for (const Row& row : rows) {
		Outcome outcome = RunLimited(row.words, row.limit, row.input, folder / "errors");
		EXPECT_TRUE(outcome.exited) << row.name << ": ended by signal " << outcome.status << "\n"
		                            << outcome.errors;
		EXPECT_EQ(outcome.status, 1) << row.name << "\n" << outcome.errors;
		// The last line is the program's own, and says why.
		std::string last = outcome.errors.substr(0, outcome.errors.size() - 1);
		last = last.substr(last.rfind('\n') + 1);
		EXPECT_EQ(last.rfind(row.program, 0), 0u) << row.name << "\n" << outcome.errors;
		EXPECT_NE(last.find("memory"), std::string::npos) << row.name << "\n" << outcome.errors;
	}
#endif
}

} // namespace
