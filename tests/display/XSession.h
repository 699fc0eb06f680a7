// A private X server for a test, with a window manager on it, and the X tools run against it.
#ifndef _DISPLAY_TESTS_X_SESSION_H
#define _DISPLAY_TESTS_X_SESSION_H

#include "ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

// XSession: Start runs Xvfb on a display number the server picks itself (-displayfd), so
// that tests running at once never share one, and then a window manager whose title bars
// carry only a close button. Both are ended by their PIDs when the session goes.
class XSession
{
public:
	static constexpr int32 WIDTH = 1280;
	static constexpr int32 HEIGHT = 1024;

	XSession() = default;
	~XSession();

	// A screen of WIDTH by HEIGHT unless given another size.
	status_t Start(const std::string& windowManagerConfig, int32 width = WIDTH,
	               int32 height = HEIGHT);
	// The variables a program needs to reach this server and nothing else.
	std::vector<std::string> Environment() const;
	const std::string& DisplayName() const { return fDisplay; }

	// Runs an X tool against the server and gives its output; B_ERROR when it fails.
	status_t Run(const std::vector<std::string>& arguments, std::string* output = nullptr,
	             bigtime_t timeout = 30000000) const;

private:
	status_t _WaitForWindowManager(bigtime_t timeout) const;

	ChildProcess fServer;
	ChildProcess fWindowManager;
	std::string fDisplay;
};

#endif // _DISPLAY_TESTS_X_SESSION_H
