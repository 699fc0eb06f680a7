#include <stdio.h>
/* A block comment is no line comment here. */
static int count(const char *text)
{
	int n = 0; // counts "int" words
	for (;;) {
		if (!*text) return n;
		n += (*text++ == ' ');
	}
}

int main(void) { return count("a b") > 1 ? EXIT_SUCCESS : 1; }
