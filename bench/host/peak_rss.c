/* Runs one command, its output thrown away, and prints the most memory it held resident at
 * any time, in bytes. Usage: peak_rss COMMAND [ARGUMENT]... */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

int
main(int argc, char** argv)
{
	if (argc < 2) {
		fprintf(stderr, "usage: peak_rss COMMAND [ARGUMENT]...\n");
		return 2;
	}
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
	pid_t child;
	int status;
	if (posix_spawn(&child, argv[1], &actions, NULL, argv + 1, environ) != 0) {
		fprintf(stderr, "peak_rss: cannot start %s\n", argv[1]);
		return 1;
	}
	if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
		fprintf(stderr, "peak_rss: %s failed\n", argv[1]);
		return 1;
	}
	/* This process has had no other child: the children's peak is this one's. */
	struct rusage usage;
	getrusage(RUSAGE_CHILDREN, &usage);
	printf("%lld\n", (long long)usage.ru_maxrss * 1024);
	return 0;
}
