// A small image that is both loadable and runnable, to watch the program entry at work.
#include <app/ProgramEntry.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Set by a global constructor: zero would show that the constructors never ran.
struct Constructed
{
	Constructed() : value(42) {}
	~Constructed() { printf("destroyed\n"); }
	int value;
};

Constructed sConstructed;

void
AtExit()
{
	printf("atexit\n");
}

int
ProbeMain(int argc, char** argv)
{
	atexit(AtExit);
	printf("constructed %d, argc %d", sConstructed.value, argc);
	for (int index = 1; index < argc; index++)
		printf(", '%s'", argv[index]);
	printf(", environment %s\n", getenv("LSAN_OPTIONS") != nullptr ? "passed" : "lost");
	return argc > 1 && strcmp(argv[1], "fail") == 0 ? 7 : 0;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
probe_value()
{
	return sConstructed.value;
}

QUILLET_PROGRAM_ENTRY(ProbeMain);
