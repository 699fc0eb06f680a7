/* Times short programs without a shell in the way: runs each command given (separated by
 * "--") once per round, alternating, and prints each one's median wall time in nanoseconds,
 * one line per command. Usage: spawn_time ROUNDS -- COMMAND... [-- COMMAND...]... */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static int
compare(const void* a, const void* b)
{
	long long x = *(const long long*)a, y = *(const long long*)b;
	/* Comparing instead of subtracting keeps the sign right where a long long difference would not
	   fit the int that qsort expects. */
	return (x > y) - (x < y);
}

int
main(int argc, char** argv)
{
	if (argc < 4 || strcmp(argv[2], "--") != 0) {
		fprintf(stderr, "usage: spawn_time ROUNDS -- COMMAND... [-- COMMAND...]...\n");
		return 2;
	}
	int rounds = atoi(argv[1]);
	char** commands[16];
	int count = 0;
	for (int i = 2; i < argc && count < 16; i++) {
		if (strcmp(argv[i], "--") == 0) {
			/* The NULL ends the argument list of the command before it, as posix_spawn requires;
			   the last list ends at argv[argc], which is NULL already. With "5 -- a b -- c", slots
			   2 and 5 become NULL and the commands start at slots 3 and 6. */
			argv[i] = NULL;
			if (i + 1 < argc)
				commands[count++] = &argv[i + 1];
		}
	}
	if (rounds < 1 || count == 0)
		return 2;
	long long* times = calloc((size_t)rounds * count, sizeof(long long));
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
	for (int round = 0; round < rounds; round++) {
		for (int command = 0; command < count; command++) {
			struct timespec start, end;
			pid_t child;
			int status;
			clock_gettime(CLOCK_MONOTONIC, &start);
			/* PATH is not searched, so each command must be given as a path. */
			if (posix_spawn(&child, commands[command][0], &actions, NULL, commands[command],
			                environ) != 0) {
				fprintf(stderr, "spawn_time: cannot start %s\n", commands[command][0]);
				return 1;
			}
			waitpid(child, &status, 0);
			clock_gettime(CLOCK_MONOTONIC, &end);
			if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
				fprintf(stderr, "spawn_time: %s failed\n", commands[command][0]);
				return 1;
			}
			/* Each command owns a run of rounds slots, so that its times can be sorted in place:
			   with 5 rounds, command 1 in round 2 writes slot 7. */
			times[command * rounds + round] =
			        (end.tv_sec - start.tv_sec) * 1000000000LL + (end.tv_nsec - start.tv_nsec);
		}
	}
	for (int command = 0; command < count; command++) {
		long long* mine = times + command * rounds;
		qsort(mine, (size_t)rounds, sizeof(long long), compare);
		/* An even number of rounds gives the upper of the two middle times: of 4, the third
		   smallest. */
		printf("%lld\n", mine[rounds / 2]);
	}
	return 0;
}
