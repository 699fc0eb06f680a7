// The alerts on screen.
#include <interface/private/AlertRegistry.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace BPrivate {

namespace {

// Keeps one process-wide list of registered alert windows behind a single lock, so that a thread
// can wait for an alert to appear. Register stamps a copy of each entry with a growing serial and
// wakes the waiters, and WaitForAlert copies out the first entry newer than a given serial. A
// serial taken from LastSerial beforehand makes it pass over alerts registered earlier.
struct Alerts
{
	std::mutex lock;
	std::condition_variable changed;
	std::vector<AlertRegistry::Entry> entries;
	int64 lastSerial = 0;
};

Alerts&
TheAlerts()
{
	// Never deleted, so a window closing during static destruction still finds a live lock.
	static Alerts* alerts = new Alerts;
	return *alerts;
}

} // namespace

void
AlertRegistry::Register(const Entry& entry)
{
	Alerts& alerts = TheAlerts();
	std::lock_guard<std::mutex> guard(alerts.lock);
	Entry copy = entry;
	copy.serial = ++alerts.lastSerial;
	alerts.entries.push_back(copy);
	alerts.changed.notify_all();
}

void
AlertRegistry::Unregister(BWindow* window)
{
	Alerts& alerts = TheAlerts();
	std::lock_guard<std::mutex> guard(alerts.lock);
	// Removing an unlisted window is harmless: BAlert unregisters after a press and again in its
	// destructor.
	alerts.entries.erase(
	        std::remove_if(alerts.entries.begin(), alerts.entries.end(),
	                       [window](const Entry& entry) { return entry.window == window; }),
	        alerts.entries.end());
	alerts.changed.notify_all();
}

status_t
AlertRegistry::WaitForAlert(int64 afterSerial, bigtime_t timeout, Entry* entry)
{
	Alerts& alerts = TheAlerts();
	std::unique_lock<std::mutex> guard(alerts.lock);
	const Entry* found = nullptr;
	bool ready = alerts.changed.wait_for(guard, std::chrono::microseconds(timeout), [&] {
		for (const Entry& candidate : alerts.entries) {
			// Entries stand in serial order: with 3, 5 and 6 listed and afterSerial 3, this picks
			// 5.
			if (candidate.serial > afterSerial) {
				found = &candidate;
				return true;
			}
		}
		return false;
	});
	// The lock is held again here, so found stays valid until it is copied.
	if (!ready || found == nullptr)
		return B_TIMED_OUT;
	*entry = *found;
	return B_OK;
}

bool
AlertRegistry::IsRegistered(BWindow* window)
{
	Alerts& alerts = TheAlerts();
	std::lock_guard<std::mutex> guard(alerts.lock);
	return std::any_of(alerts.entries.begin(), alerts.entries.end(),
	                   [window](const Entry& entry) { return entry.window == window; });
}

int64
AlertRegistry::LastSerial()
{
	Alerts& alerts = TheAlerts();
	std::lock_guard<std::mutex> guard(alerts.lock);
	return alerts.lastSerial;
}

} // namespace BPrivate
