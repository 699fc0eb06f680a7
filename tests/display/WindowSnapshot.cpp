// Loaded into a program (LD_PRELOAD) by the display tests: drives the program's windows to the
// state a table row names and records how the kit shows one of them.
//
// A thread of its own reads the steps from $WINDOW_SNAPSHOT_STEPS once the program runs, one a
// line, and works them through TestDriver, so the same steps bring the program to the same
// state on the headless display and on a real screen:
//   menu TITLE|LABEL|LABEL...    choose a menu item of the window with that title
//   button TITLE|LABEL           click the button with that label in that window
//   open TITLE|LABEL             click the title of a menu of that window's bar: it opens
//   type TITLE|TEXT              type the text into that window, a key a character
//   append TITLE|PATH|TEXT       once that window shows, add the text at the end of the file,
//                                in place, as another program writing it would
//   shot TITLE                   wait for that window and write what it shows
// A shot writes $WINDOW_SNAPSHOT_OUTPUT.png (the pixels, headless only) and
// $WINDOW_SNAPSHOT_OUTPUT.frame ("left top width height" of the window's frame), then
// "done" or "failed: step" into $WINDOW_SNAPSHOT_OUTPUT.status.
#include <interface/Control.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <testing/TestDriver.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const bigtime_t STEP_TIMEOUT = 20000000;

std::vector<std::string>
Split(const std::string& text, char separator)
{
	std::vector<std::string> parts;
	std::stringstream stream(text);
	std::string part;
	while (std::getline(stream, part, separator))
		parts.push_back(part);
	return parts;
}

bool
WriteText(const std::string& path, const std::string& text)
{
	FILE* file = fopen((path + ".tmp").c_str(), "w");
	if (file == nullptr)
		return false;
	bool written = fputs(text.c_str(), file) >= 0;
	written = fclose(file) == 0 && written;
	return written && rename((path + ".tmp").c_str(), path.c_str()) == 0;
}

// Writes in place (as a shell's >> does), not through the kit's saver, which would put a new
// file in the old one's place: the program that has the file open must see the same file
// changed.
bool
AppendText(const std::string& path, const std::string& text)
{
	int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
	if (file < 0)
		return false;
	// A step's few bytes go in one write; one cut short fails the step.
	bool written = write(file, text.data(), text.size()) == ssize_t(text.size());
	return close(file) == 0 && written;
}

// A shown window with the title, once it has drawn everything it was asked to.
BWindow*
ShownWindow(const std::string& title)
{
	BWindow* window = nullptr;
	if (TestDriver::WaitForWindow(title.c_str(), &window, STEP_TIMEOUT) != B_OK)
		return nullptr;
	if (TestDriver::WaitFor([window] { return !window->IsHidden(); }, STEP_TIMEOUT) != B_OK)
		return nullptr;
	if (TestDriver::WaitIdle(window, STEP_TIMEOUT) != B_OK)
		return nullptr;
	return window;
}

// The first view under this one, this one included, that the test accepts.
BView*
FindIn(BView* view, const std::function<bool(BView*)>& test)
{
	if (view == nullptr || test(view))
		return view;
	for (int32 index = 0; BView* child = view->ChildAt(index); index++) {
		if (BView* found = FindIn(child, test))
			return found;
	}
	return nullptr;
}

BView*
FindInWindow(BWindow* window, const std::function<bool(BView*)>& test)
{
	for (int32 index = 0; BView* child = window->ChildAt(index); index++) {
		if (BView* found = FindIn(child, test))
			return found;
	}
	return nullptr;
}

bool
RunStep(const std::string& step, const std::string& output, bool headless)
{
	size_t space = step.find(' ');
	std::string verb = step.substr(0, space);
	std::vector<std::string> arguments =
	        Split(space == std::string::npos ? "" : step.substr(space + 1), '|');
	if (arguments.empty())
		arguments.push_back("");
	BWindow* window = ShownWindow(arguments[0]);
	if (window == nullptr)
		return false;
	if (verb == "menu") {
		std::vector<const char*> labels;
		for (size_t index = 1; index < arguments.size(); index++)
			labels.push_back(arguments[index].c_str());
		if (labels.size() == 1)
			return TestDriver::ChooseMenuItem(window, {labels[0]}) == B_OK;
		if (labels.size() == 2)
			return TestDriver::ChooseMenuItem(window, {labels[0], labels[1]}) == B_OK;
		return false;
	}
	if (verb == "click") {
		if (arguments.size() != 2 || !window->Lock())
			return false;
		BView* view = window->FindView(arguments[1].c_str());
		window->Unlock();
		if (view == nullptr)
			return false;
		TestDriver::ClickView(view);
		return TestDriver::WaitIdle(window, STEP_TIMEOUT) == B_OK;
	}
	if (verb == "button" || verb == "open") {
		if (arguments.size() != 2 || !window->Lock())
			return false;
		std::string label = arguments[1];
		BView* view = nullptr;
		BPoint point;
		if (verb == "button") {
			view = FindInWindow(window, [&label](BView* candidate) {
				BControl* control = dynamic_cast<BControl*>(candidate);
				return control != nullptr && control->Label() != nullptr &&
				       label == control->Label();
			});
			if (view != nullptr)
				point = view->Bounds().LeftTop() +
				        BPoint(view->Bounds().Width() / 2, view->Bounds().Height() / 2);
		} else {
			BMenuBar* bar = dynamic_cast<BMenuBar*>(FindInWindow(
			        window, [](BView* candidate) { return dynamic_cast<BMenuBar*>(candidate); }));
			BMenuItem* item = bar != nullptr ? bar->FindItem(label.c_str()) : nullptr;
			if (item != nullptr) {
				view = bar;
				BRect frame = item->Frame();
				point = BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
			}
		}
		window->Unlock();
		if (view == nullptr)
			return false;
		TestDriver::ClickView(view, point);
		return TestDriver::WaitIdle(window, STEP_TIMEOUT) == B_OK;
	}
	if (verb == "type") {
		if (arguments.size() != 2)
			return false;
		TestDriver::ActivateWindow(window);
		TestDriver::TypeText(arguments[1].c_str());
		return TestDriver::WaitIdle(window, STEP_TIMEOUT) == B_OK;
	}
	if (verb == "append")
		return arguments.size() == 3 && AppendText(arguments[1], arguments[2]);
	if (verb == "shot") {
		BRect frame = window->Frame();
		char text[96];
		snprintf(text, sizeof(text), "%d %d %d %d\n", (int)frame.left, (int)frame.top,
		         frame.IntegerWidth() + 1, frame.IntegerHeight() + 1);
		if (!WriteText(output + ".frame", text))
			return false;
		if (!headless)
			return true;
		PixelImage image;
		return TestDriver::ReadWindowPixels(window, &image) == B_OK &&
		       image.WritePng((output + ".png").c_str()) == B_OK;
	}
	return false;
}

void
RunSteps(std::string steps, std::string output, bool headless)
{
	std::string status = "done\n";
	for (const std::string& step : Split(steps, '\n')) {
		if (step.empty())
			continue;
		if (!RunStep(step, output, headless)) {
			status = "failed: " + step + "\n";
			break;
		}
	}
	WriteText(output + ".status", status);
}

__attribute__((constructor)) void
StartSnapshot()
{
	const char* steps = getenv("WINDOW_SNAPSHOT_STEPS");
	const char* output = getenv("WINDOW_SNAPSHOT_OUTPUT");
	if (steps == nullptr || output == nullptr)
		return;
	const char* display = getenv("KIT_DISPLAY");
	bool headless = display != nullptr && std::string(display) == "headless";
	// Programs started by this one must not run the steps again.
	std::string copiedSteps = steps, copiedOutput = output;
	unsetenv("WINDOW_SNAPSHOT_STEPS");
	unsetenv("LD_PRELOAD");
	std::thread(RunSteps, copiedSteps, copiedOutput, headless).detach();
}

} // namespace
