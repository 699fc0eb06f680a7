// kitdemo: shows the kit at work without windows, in a few plain lines.
#include <app/Looper.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <storage/File.h>
#include <storage/Path.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Runs two checks and exits with 0 only when both succeed. The first posts numbers from a second
// thread to a looper and waits for their sum; the second writes a nested message to a file in a
// fresh temporary folder and compares what it reads back.
const int MESSAGE_COUNT = 5;

// Counts what it receives and adds the values up, on its own thread.
class SummingLooper : public BLooper
{
public:
	SummingLooper() : BLooper("summer") {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != 'ADD ') {
			BLooper::MessageReceived(message);
			return;
		}
		// Stays 0 when the field is missing, so such a message still counts but adds nothing.
		int32 value = 0;
		message->FindInt32("value", &value);
		std::lock_guard<std::mutex> guard(fLock);
		fSum += value;
		fCount++;
		fChanged.notify_all();
	}

	// Waits, with a bound, until count messages have arrived; the sum, or -1 on time-out.
	int64 WaitForSum(int count)
	{
		// The condition is tested before sleeping, so messages handled earlier are not missed;
		// waiting releases fLock, which MessageReceived needs.
		std::unique_lock<std::mutex> guard(fLock);
		if (!fChanged.wait_for(guard, std::chrono::seconds(10), [&] { return fCount >= count; }))
			return -1;
		return fSum;
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	int64 fSum = 0;
	int fCount = 0;
};

bool
ShowLooper()
{
	auto* looper = new SummingLooper;
	looper->Run();
	BMessenger messenger(looper);
	std::thread poster([&messenger] {
		for (int32 value = 1; value <= MESSAGE_COUNT; value++) {
			BMessage message('ADD ');
			message.AddInt32("value", value);
			messenger.SendMessage(&message);
		}
	});
	// Joining shows only that everything was posted, not handled, hence the wait for the sum. It
	// also keeps messenger alive while the thread uses it by reference.
	poster.join();
	int64 sum = looper->WaitForSum(MESSAGE_COUNT);
	printf("looper: received %d messages from another thread, sum %lld\n", MESSAGE_COUNT,
	       (long long)sum);
	// Quit deletes the looper, so the sum is fetched first and the pointer is not used afterwards.
	if (looper->Lock())
		looper->Quit();
	// For 5 messages this expects 5 * 6 / 2 = 15; the -1 of a time-out fails too.
	return sum == MESSAGE_COUNT * (MESSAGE_COUNT + 1) / 2;
}

bool
ShowFlattening(const std::string& folder)
{
	BPath path(folder.c_str());
	path.Append("demo_prefs");

	BMessage colours('PSTE');
	rgb_color comment = make_color(255, 0, 0, 255);
	colours.AddData("Comment", B_RGB_COLOR_TYPE, &comment, sizeof(comment));
	BMessage settings('pref');
	settings.AddMessage("Colors", &colours);
	settings.AddString("Greeting", "hello, kit");

	ssize_t written = 0;
	{
		// The inner block closes the file before it is opened again for reading.
		BFile file(path.Path(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
		if (file.InitCheck() != B_OK || settings.Flatten(&file, &written) != B_OK) {
			printf("message: cannot write %s\n", path.Path());
			return false;
		}
	}
	printf("message: flattened %zd bytes to %s\n", written, path.Path());

	BFile file(path.Path(), B_READ_ONLY);
	BMessage read;
	status_t status = file.InitCheck() == B_OK ? read.Unflatten(&file) : file.InitCheck();
	const char* greeting = "";
	BMessage readColours;
	const void* data = nullptr;
	ssize_t size = 0;
	if (status == B_OK)
		status = read.FindString("Greeting", &greeting);
	if (status == B_OK)
		status = read.FindMessage("Colors", &readColours);
	if (status == B_OK)
		status = readColours.FindData("Comment", B_RGB_COLOR_TYPE, &data, &size);
	// The size is checked before the bytes are read as an rgb_color.
	if (status != B_OK || size != 4) {
		printf("message: reading back failed: %s\n", strerror_status(status));
		return false;
	}
	const rgb_color* colour = static_cast<const rgb_color*>(data);
	printf("message: read back \"%s\" and the comment colour %d,%d,%d\n", greeting, colour->red,
	       colour->green, colour->blue);
	return *colour == comment && std::string(greeting) == "hello, kit";
}

} // namespace

int
main()
{
	const char* base = getenv("TMPDIR");
	std::string pattern =
	        std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/kitdemo-XXXXXX";
	// mkdtemp replaces the X characters in place, so pattern then holds the real folder's path.
	if (mkdtemp(pattern.data()) == nullptr) {
		perror("kitdemo: cannot make a temporary folder");
		return 1;
	}

	// Separate variables let the second check run even when the first fails.
	bool looperWorked = ShowLooper();
	bool flatteningWorked = ShowFlattening(pattern);

	// rmdir removes only an empty folder, so the file goes first.
	unlink((pattern + "/demo_prefs").c_str());
	rmdir(pattern.c_str());

	bool worked = looperWorked && flatteningWorked;
	printf("kit demo: %s\n", worked ? "all went well" : "something failed");
	return worked ? 0 : 1;
}
