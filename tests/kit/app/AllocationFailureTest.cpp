// The end of a program whose allocations fail: one whole line on the error output and status
// 1, however many of its threads fail at once.
#include "AppTestSupport.h"
#include "RowName.h"

#include <app/AllocationFailure.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const EXPECTED_LINE =
        "prog: out of memory: an allocation failed, so nothing more was done\n";

struct Row
{
	const char* name;
	int failingThreads; // each lets its failure end the program
	bool mainReports;   // main catches one too, reports it and returns 1
};

// In a child process of its own: the threads fail together, as soon as all have started.
[[noreturn]] void
FailTogether(const Row& row, const std::string& errorPath)
{
	int errors = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	if (errors < 0 || dup2(errors, STDERR_FILENO) < 0)
		_exit(120);
	exit_on_allocation_failure("prog");
	std::atomic<int> ready{0};
	std::atomic<bool> go{false};
	std::vector<std::thread> threads;
	for (int index = 0; index < row.failingThreads; index++) {
		threads.emplace_back([&] {
			ready++;
			while (!go)
				;
			throw std::bad_alloc();
		});
	}
	while (ready < row.failingThreads)
		;
	go = true;
	if (row.mainReports) {
		try {
			throw std::bad_alloc();
		} catch (const std::bad_alloc&) {
			report_allocation_failure();
		}
		_exit(1);
	}
	for (std::thread& thread : threads)
		thread.join();
	_exit(121);
}

TEST(AllocationFailureTest, ThreadsFailingTogetherEndTheProgramWithOneLine)
{
	ScratchFolder folder;
	ASSERT_FALSE(folder.Path().empty());
	const Row rows[] = {
	        {"one thread", 1, false},
	        {"eight threads at once", 8, false},
	        {"main reports while four threads fail", 4, true},
	};
	for (const Row& row : rows) {
		// Often enough that threads meet in the handler.
		for (int attempt = 0; attempt < 20; attempt++) {
			std::string errorPath = folder / (RowName(row.name) + "-" + std::to_string(attempt));
			pid_t child = fork();
			ASSERT_GE(child, 0);
			if (child == 0)
				FailTogether(row, errorPath);
			int status = 0;
			ASSERT_EQ(waitpid(child, &status, 0), child);
			ASSERT_TRUE(WIFEXITED(status)) << row.name << ": ended by signal " << WTERMSIG(status);
			EXPECT_EQ(WEXITSTATUS(status), 1) << row.name;
			EXPECT_EQ(ReadFileText(errorPath), EXPECTED_LINE)
			        << row.name << ", attempt " << attempt;
		}
	}
}

} // namespace
