// A small C file for the host's main job: keywords, strings, comments and plain words.
#include <stdio.h>

static const char *greeting = "Hello from the host";

int
main(void)
{
	for (int count = 0; count < 3; count++) {
		// Each line is coloured the way the editor would show it.
		printf("%d: %s\n", count, greeting);
	}
	return 0;
}
