// One image, two uses: a shared object that dlopen loads and that also runs as a program.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

TEST(RunnableImage, RunsAsAProgramWithItsConstructorsArgumentsAndExitHandlers)
{
	struct Case
	{
		std::vector<std::string> arguments;
		int status;
		std::string output;
	};
	const Case cases[] = {
	        {{}, 0, "constructed 42, argc 1, environment passed\natexit\ndestroyed\n"},
	        {{"one", "two words"},
	         0,
	         "constructed 42, argc 3, 'one', 'two words', environment passed\natexit\ndestroyed\n"},
	        {{"fail"},
	         7,
	         "constructed 42, argc 2, 'fail', environment passed\natexit\ndestroyed\n"},
	};
	for (const Case& row : cases) {
		ProgramResult result = RunProgram(RUNNABLE_PROBE_IMAGE, row.arguments);
		EXPECT_EQ(result.exitStatus, row.status) << result.errorOutput;
		EXPECT_EQ(result.output, row.output);
	}
}

TEST(RunnableImage, LoadsAsALibraryWithItsConstructorsRun)
{
	void* handle = dlopen(RUNNABLE_PROBE_IMAGE, RTLD_NOW | RTLD_LOCAL);
	ASSERT_NE(handle, nullptr) << dlerror();
	auto probeValue = reinterpret_cast<int (*)()>(dlsym(handle, "probe_value"));
	ASSERT_NE(probeValue, nullptr) << dlerror();
	EXPECT_EQ(probeValue(), 42);
	// The entry point and the program's main stay inside the image.
	EXPECT_EQ(dlsym(handle, "quillet_program_start"), nullptr);
	EXPECT_EQ(dlsym(handle, "quillet_program_main"), nullptr);
	dlclose(handle);
}

} // namespace
