// Records the documents handed to the roster by pointing $KIT_OPEN at a recording program.
#include <testing/TestDriver.h>

#include <kernel/OS.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

LaunchRecorder::LaunchRecorder() : fHadPreviousOpen(false), fStatus(B_NO_INIT)
{
	const char* tmp = getenv("TMPDIR");
	std::string pattern =
	        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kit-launches-XXXXXX";
	std::vector<char> buffer(pattern.begin(), pattern.end());
	buffer.push_back('\0');
	if (mkdtemp(buffer.data()) == nullptr) {
		fStatus = status_from_errno(errno);
		return;
	}
	fFolder = buffer.data();
	fLog = fFolder + "/launches";
	std::string script = fFolder + "/record";
	{
		// Each launch is its argument count and then its arguments, each ended by a NUL,
		// written by one printf so that launches do not interleave.
		// The log's path is quoted for the shell, so a $TMPDIR with quotes stays one word.
		std::string quoted;
		for (char character : fLog)
			quoted += character == '\'' ? std::string("'\\''") : std::string(1, character);
		std::ofstream out(script);
		out << "#!/bin/sh\n"
		    << "printf '%s\\0' \"$#\" \"$@\" >> '" << quoted << "'\n";
		if (!out) {
			fStatus = B_IO_ERROR;
			return;
		}
	}
	chmod(script.c_str(), 0700);
	if (const char* previous = getenv("KIT_OPEN")) {
		fHadPreviousOpen = true;
		fPreviousOpen = previous;
	}
	setenv("KIT_OPEN", script.c_str(), 1);
	fStatus = B_OK;
}

LaunchRecorder::~LaunchRecorder()
{
	if (fStatus == B_OK) {
		if (fHadPreviousOpen)
			setenv("KIT_OPEN", fPreviousOpen.c_str(), 1);
		else
			unsetenv("KIT_OPEN");
	}
	if (!fFolder.empty()) {
		unlink(fLog.c_str());
		unlink((fFolder + "/record").c_str());
		rmdir(fFolder.c_str());
	}
}

status_t
LaunchRecorder::InitCheck() const
{
	return fStatus;
}

std::vector<std::vector<std::string>>
LaunchRecorder::Launches() const
{
	std::vector<std::vector<std::string>> launches;
	std::ifstream in(fLog, std::ios::binary);
	std::string field;
	while (std::getline(in, field, '\0')) {
		int count = atoi(field.c_str());
		std::vector<std::string> arguments;
		for (int i = 0; i < count && std::getline(in, field, '\0'); i++)
			arguments.push_back(field);
		// A launch still being written is not complete yet.
		if ((int)arguments.size() < count)
			break;
		launches.push_back(arguments);
	}
	return launches;
}

status_t
LaunchRecorder::WaitForLaunches(size_t count, bigtime_t timeout) const
{
	return TestDriver::WaitFor([&] { return Launches().size() >= count; }, timeout);
}
