// Running part of a storage test in a child process, as this user or as another one.
#include "ChildRun.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// The child sends its answer through a pipe and the parent collects it until end of file. _exit
// ends the child without running the exit handlers or flushing the buffers inherited from the test
// process.
std::string
RunChild(bool asUser, const std::function<std::string()>& body)
{
	int channel[2];
	if (pipe(channel) != 0)
		return "no pipe";
	pid_t child = fork();
	if (child == 0) {
		close(channel[0]);
		std::string answer;
		// Groups go first: once the user ID is given up, the process may no longer change them.
		if (asUser &&
		    (setgroups(0, nullptr) != 0 || setresgid(OTHER_GROUP, OTHER_GROUP, OTHER_GROUP) != 0 ||
		     setresuid(OTHER_USER, OTHER_USER, OTHER_USER) != 0))
			answer = "could not become the other user";
		else
			answer = body();
		if (write(channel[1], answer.data(), answer.size()) < 0)
			_exit(2);
		_exit(0);
	}
	// The parent's own write end must be closed, or the read loop would never see end of file.
	close(channel[1]);
	std::string answer;
	char buffer[256];
	ssize_t count;
	// Reading comes before waitpid, since a child blocked on a full pipe would never exit.
	while ((count = read(channel[0], buffer, sizeof(buffer))) > 0)
		answer.append(buffer, size_t(count));
	close(channel[0]);
	int status = 0;
	waitpid(child, &status, 0);
	if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
		return "the child ended abnormally: " + std::to_string(status);
	return answer;
}

std::string
Expect(bool condition, const std::string& failure)
{
	return condition ? "" : failure;
}
