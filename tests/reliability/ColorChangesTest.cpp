// Colour changes made with `quillet colors` while other processes create colorers, which
// read the same colour-set file: no change may be lost.
#include "AppTestSupport.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>

namespace {

TEST(ColorChangesTest, NoneIsLostWhileColorersAreCreated)
{
	ScratchFolder folder;
	ASSERT_FALSE(folder.Path().empty());
	setenv("XDG_CONFIG_HOME", folder.MakeFolder("config").c_str(), 1);
	std::string runtime = folder.MakeFolder("runtime");
	setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
	ASSERT_TRUE(WriteFileText(folder / "doc.c", "int count; // how many\nreturn count;\n"));

	// Four writers change a key each, 25 times, and check after each change that it holds;
	// eight loops create colorers until the writers are done. 100 changes in all.
	std::string script = "Q='" + std::string(QUILLET_PROGRAM) + "'; cd '" + folder.Path() +
	                     "' || exit 9\n"
	                     "for key in 1 2 3 4; do (\n"
	                     "  for value in $(seq 10 34); do\n"
	                     "    \"$Q\" colors C $key=0000${value}ff || exit 1\n"
	                     "    got=$(\"$Q\" colors C | grep \"^$key \")\n"
	                     "    [ \"$got\" = \"$key 0000${value}ff\" ] || { echo \"lost: $key "
	                     "$value, found $got\"; exit 1; }\n"
	                     "  done ) > writer-$key.log 2>&1 &\n"
	                     "done\n"
	                     "writers=$(jobs -p)\n"
	                     "for loop in 1 2 3 4 5 6 7 8; do (\n"
	                     "  while [ ! -e stop ]; do \"$Q\" ranges --count doc.c > /dev/null 2>&1 "
	                     "|| exit 1; done ) &\n"
	                     "done\n"
	                     "failed=0\n"
	                     "for writer in $writers; do wait $writer || failed=1; done\n"
	                     ": > stop; wait\n"
	                     "cat writer-*.log\n"
	                     "exit $failed\n";
	std::string outputPath = folder / "output";
	int status = RunProgramToFiles("/bin/sh", {"-c", script}, outputPath, outputPath);
	std::string output;
	ReadFileText(outputPath, output);
	ASSERT_TRUE(WIFEXITED(status)) << status;
	EXPECT_EQ(WEXITSTATUS(status), 0) << output;

	std::string shownPath = folder / "shown";
	ASSERT_EQ(RunProgramToFiles(QUILLET_PROGRAM, {"colors", "C"}, shownPath), 0);
	std::string shown;
	ASSERT_TRUE(ReadFileText(shownPath, shown));
	for (const char* line : {"\n1 00003", "\n2 00003", "\n3 00003", "\n4 00003"})
		EXPECT_NE(shown.find(std::string(line) + "4ff\n"), std::string::npos) << shown;
}

} // namespace
