// A private X server for a test, with a window manager on it, and the X tools run against it.
#include "XSession.h"

#include "ProgramRun.h"

#include <kernel/OS.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

const bigtime_t START_TIMEOUT = 30000000;

} // namespace

XSession::~XSession()
{
	fWindowManager.Stop();
	fServer.Stop();
}

status_t
XSession::Start(const std::string& windowManagerConfig, int32 width, int32 height)
{
	int fds[2];
	if (pipe2(fds, O_CLOEXEC) != 0)
		return status_from_errno(errno);
	std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
	status_t status = fServer.Start(
	        {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, {},
	        false, fds[1], true);
	close(fds[1]);
	if (status != B_OK) {
		close(fds[0]);
		return status;
	}
	// The server writes its display number once it accepts connections.
	std::string number;
	bigtime_t deadline = system_time() + START_TIMEOUT;
	while (number.find('\n') == std::string::npos) {
		bigtime_t left = deadline - system_time();
		pollfd poller = {fds[0], POLLIN, 0};
		if (left <= 0 || poll(&poller, 1, (int)(left / 1000)) <= 0) {
			close(fds[0]);
			return B_TIMED_OUT;
		}
		char buffer[32];
		ssize_t count = read(fds[0], buffer, sizeof(buffer));
		if (count <= 0) {
			close(fds[0]);
			return B_ERROR;
		}
		number.append(buffer, (size_t)count);
	}
	close(fds[0]);
	fDisplay = ":" + number.substr(0, number.find('\n'));

	// Characters outside the keymap get keys of their own before any program starts. The
	// tool that types would otherwise remap a key for each one and put the map back at once,
	// and a program that reads the key after that sees another character or none.
	status = Run({"xmodmap", "-e", "keycode any = eacute", "-e", "keycode any = EuroSign", "-e",
	              "keycode any = U6F22"});
	if (status != B_OK)
		return status;
	// The server repeats a key held past its delay. A loaded machine can hold up the typing
	// tool between a press and its release that long, and a shortcut would then run twice.
	status = Run({"xset", "r", "off"});
	if (status != B_OK)
		return status;

	status = fWindowManager.Start({"openbox", "--sm-disable", "--config-file", windowManagerConfig},
	                              Environment(), false, -1, true);
	if (status != B_OK)
		return status;
	return _WaitForWindowManager(START_TIMEOUT);
}

std::vector<std::string>
XSession::Environment() const
{
	return {"DISPLAY=" + fDisplay, "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11"};
}

status_t
XSession::Run(const std::vector<std::string>& arguments, std::string* output,
              bigtime_t timeout) const
{
	RunOptions options;
	options.environment = Environment();
	options.limit = std::chrono::milliseconds(timeout / 1000);
	ProgramResult result =
	        RunProgram(arguments.front(),
	                   std::vector<std::string>(arguments.begin() + 1, arguments.end()), options);
	if (result.timedOut)
		return B_TIMED_OUT;
	if (output != nullptr)
		*output = result.output;
	return result.exitStatus == 0 ? B_OK : B_ERROR;
}

// The manager announces itself on the root window once it manages the screen.
status_t
XSession::_WaitForWindowManager(bigtime_t timeout) const
{
	bigtime_t deadline = system_time() + timeout;
	for (;;) {
		std::string output;
		if (Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, &output) == B_OK &&
		    output.find("window id") != std::string::npos)
			return B_OK;
		if (system_time() >= deadline)
			return B_TIMED_OUT;
		snooze(20000);
	}
}
