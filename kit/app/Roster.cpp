// BRoster: opening documents with their program, started directly without a shell.
#include <app/Roster.h>

#include <app/Application.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// How long Launch waits to see whether the program gives up at once. A program that is
// still running after this has started; it is reaped in the background when it ends.
const auto STARTUP_WAIT = std::chrono::milliseconds(250);

// Exit statuses with which a program (or the shell of a script) says it could not run.
const int EXIT_CANNOT_EXECUTE = 126;
const int EXIT_NOT_FOUND = 127;

struct ChildWatch
{
	std::mutex lock;
	std::condition_variable ended;
	bool done = false;
	int status = 0;
	bool reaped = false;
};

} // namespace

app_info::app_info() : thread(-1), team(-1), port(-1), flags(0)
{
	signature[0] = '\0';
}

static const BRoster sRoster;
const BRoster* be_roster = &sRoster;

BRoster::BRoster() = default;

status_t
BRoster::Launch(const entry_ref* ref, const BMessage* /*initialMessage*/, team_id* team) const
{
	return Launch(ref, 0, nullptr, team);
}

status_t
BRoster::Launch(const entry_ref* ref, int argc, const char* const* args, team_id* team) const
{
	if (ref == nullptr || ref->Path() == nullptr || (argc > 0 && args == nullptr) || argc < 0)
		return B_BAD_VALUE;
	std::string path = ref->Path();
	struct stat info;
	if (stat(path.c_str(), &info) != 0)
		return status_from_errno(errno);

	const char* program = getenv("KIT_OPEN");
	if (program == nullptr || program[0] == '\0')
		program = "xdg-open";

	// The path is one argument of its own whatever it holds: no shell ever sees it.
	std::vector<char*> argv;
	argv.push_back(const_cast<char*>(program));
	argv.push_back(path.data());
	for (int index = 0; index < argc; index++) {
		if (args[index] != nullptr)
			argv.push_back(const_cast<char*>(args[index]));
	}
	argv.push_back(nullptr);

	// The child starts with no signal blocked and default handlers, whatever this thread
	// had.
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	sigset_t noSignals, allSignals;
	sigemptyset(&noSignals);
	sigfillset(&allSignals);
	posix_spawnattr_setsigmask(&attributes, &noSignals);
	posix_spawnattr_setsigdefault(&attributes, &allSignals);
	posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

	pid_t child;
	int error = posix_spawnp(&child, program, nullptr, &attributes, argv.data(), environ);
	posix_spawnattr_destroy(&attributes);
	if (error != 0)
		return B_LAUNCH_FAILED;

	auto watch = std::make_shared<ChildWatch>();
	std::thread([child, watch] {
		int status = 0;
		pid_t result;
		do
			result = waitpid(child, &status, 0);
		while (result < 0 && errno == EINTR);
		std::lock_guard<std::mutex> guard(watch->lock);
		watch->done = true;
		watch->reaped = result == child;
		watch->status = status;
		watch->ended.notify_all();
	}).detach();

	if (team != nullptr)
		*team = team_id(child);

	std::unique_lock<std::mutex> guard(watch->lock);
	if (!watch->ended.wait_for(guard, STARTUP_WAIT, [&] { return watch->done; }))
		return B_OK;
	// Someone else reaped it (SIGCHLD ignored): all that is known is that it started.
	if (!watch->reaped)
		return B_OK;
	if (WIFEXITED(watch->status)) {
		int code = WEXITSTATUS(watch->status);
		if (code == 0)
			return B_OK;
		if (code == EXIT_NOT_FOUND || code == EXIT_CANNOT_EXECUTE)
			return B_LAUNCH_FAILED;
		return B_LAUNCH_FAILED_NO_PREFERRED_APP;
	}
	return B_LAUNCH_FAILED;
}

status_t
BRoster::GetRunningAppInfo(team_id team, app_info* info) const
{
	if (info == nullptr)
		return B_BAD_VALUE;
	if (team != current_team() || be_app == nullptr)
		return B_BAD_VALUE;
	return be_app->GetAppInfo(info);
}
