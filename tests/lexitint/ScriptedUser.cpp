// Preloaded into a program under test, this plays its user through kit/testing: it answers
// the program's next alert, or closes one of its windows (after choosing one of its menu items),
// and writes down what it saw.
//
// SCRIPTED_USER_ACTION is "answer-alert", "close-window:<title>" or
// "choose-and-close:<title>|<menu>|<item>" (the item chosen, then, once the window is
// idle again, its close box pressed); SCRIPTED_USER_RECORD names the file that receives,
// for an alert, the application's signature, the alert's kind (its number), its title, text
// and buttons, each followed by a zero byte, or "closed" once the window's close box was
// pressed. Nothing is written when the action did not happen within the driver's time limit.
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
#include <vector>

namespace {

const int GAVE_UP_STATUS = 97;
const auto PROGRAM_END_LIMIT = std::chrono::seconds(20);

std::mutex sLock;
std::condition_variable sProgramEnding;
bool sEnding = false;
std::string sRecordPath;

void
Record(const std::string& bytes)
{
	if (sRecordPath.empty())
		return;
	std::ofstream file(sRecordPath, std::ios::binary | std::ios::trunc);
	file << bytes;
}

bool
Act(const std::string& action)
{
	const std::string closePrefix = "close-window:";
	const std::string choosePrefix = "choose-and-close:";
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
	std::string title;
	std::string menu;
	std::string item;
	if (action.compare(0, choosePrefix.size(), choosePrefix) == 0) {
		std::string rest = action.substr(choosePrefix.size());
		size_t first = rest.find('|');
		size_t second = first == std::string::npos ? first : rest.find('|', first + 1);
		if (second == std::string::npos)
			return false;
		title = rest.substr(0, first);
		menu = rest.substr(first + 1, second - first - 1);
		item = rest.substr(second + 1);
	} else if (action.compare(0, closePrefix.size(), closePrefix) == 0) {
		title = action.substr(closePrefix.size());
	} else {
		return false;
	}
	BWindow* window = nullptr;
	if (TestDriver::WaitForWindow(title.c_str(), &window) != B_OK ||
	    TestDriver::WaitIdle(window) != B_OK)
		return false;
	// A window held by an alert that the item opened never gets idle, and is not closed.
	if (!menu.empty() &&
	    (TestDriver::ChooseMenuItem(window, {menu.c_str(), item.c_str()}) != B_OK ||
	     TestDriver::WaitIdle(window) != B_OK))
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
		const char* record = getenv("SCRIPTED_USER_RECORD");
		if (record != nullptr)
			sRecordPath = record;
		std::string played = action != nullptr ? action : "";
		// Only this program is played: the programs it starts (a browser) run unplayed.
		unsetenv("LD_PRELOAD");
		unsetenv("SCRIPTED_USER_ACTION");
		unsetenv("SCRIPTED_USER_RECORD");
		if (!played.empty())
			fThread = std::thread(Play, played);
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
