// Preloaded into a program under test, this plays its user through kit/testing: it answers
// the program's next alert or closes one of its windows, and writes down what it saw.
//
// SCRIPTED_USER_ACTION is "answer-alert" or "close-window:<title>"; SCRIPTED_USER_RECORD
// names the file that receives, for an alert, the application's signature, the alert's kind
// (its number), its title, text and buttons, each followed by a zero byte, or "closed" once
// the window's close box was pressed. Nothing is written when
// the action did not happen within the driver's time limit.
//
// A program under test never hangs its test: when the action cannot be done, or the program
// has not ended within PROGRAM_END_LIMIT after it, the process ends with GAVE_UP_STATUS. A
// program that ends by itself before the action ends with its own status.
#include <app/Application.h>
#include <testing/TestDriver.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

const int GAVE_UP_STATUS = 97;
const auto PROGRAM_END_LIMIT = std::chrono::seconds(20);

std::mutex sLock;
std::condition_variable sProgramEnding;
bool sEnding = false;

void
Record(const std::string& bytes)
{
	const char* path = getenv("SCRIPTED_USER_RECORD");
	if (path == nullptr)
		return;
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file << bytes;
}

bool
Act(const std::string& action)
{
	const std::string closePrefix = "close-window:";
	if (action == "answer-alert") {
		// The application is read once a window is up and before the alert is answered,
		// while the program is held in the alert's Go().
		if (TestDriver::WaitFor([] { return !TestDriver::Windows().empty(); }) != B_OK)
			return false;
		std::string signature = be_app != nullptr ? be_app->Signature() : "";
		AlertRecord alert;
		if (TestDriver::AnswerNextAlert(0, &alert) != B_OK)
			return false;
		std::string bytes = signature + '\0' + std::to_string(int(alert.type)) + '\0' +
		                    alert.title + '\0' + alert.text + '\0';
		for (const std::string& button : alert.buttons)
			bytes += button + '\0';
		Record(bytes);
		return true;
	}
	if (action.compare(0, closePrefix.size(), closePrefix) != 0)
		return false;
	BWindow* window = nullptr;
	if (TestDriver::WaitForWindow(action.c_str() + closePrefix.size(), &window) != B_OK ||
	    TestDriver::WaitIdle(window) != B_OK)
		return false;
	TestDriver::PressCloseBox(window);
	Record("closed");
	return true;
}

void
Play(std::string action)
{
	bool acted = Act(action);
	std::unique_lock<std::mutex> guard(sLock);
	// A program that ended before there was anything to do keeps its own exit status.
	if (sEnding)
		return;
	if (!acted || !sProgramEnding.wait_for(guard, PROGRAM_END_LIMIT, [] { return sEnding; }))
		_exit(GAVE_UP_STATUS);
}

// Started before the program's main and joined when the program exits, so that a program
// that ends on its own never leaves the user's thread running.
class ScriptedUser
{
public:
	ScriptedUser()
	{
		const char* action = getenv("SCRIPTED_USER_ACTION");
		if (action != nullptr)
			fThread = std::thread(Play, std::string(action));
	}

	~ScriptedUser()
	{
		{
			std::lock_guard<std::mutex> guard(sLock);
			sEnding = true;
		}
		sProgramEnding.notify_all();
		if (fThread.joinable())
			fThread.join();
	}

private:
	std::thread fThread;
};

ScriptedUser sUser;

} // namespace
