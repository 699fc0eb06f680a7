// A record of the alerts on screen, so that whoever drives the process can find and answer them.
#ifndef _KIT_ALERT_REGISTRY_H
#define _KIT_ALERT_REGISTRY_H

#include <interface/private/AlertView.h>
#include <support/SupportDefs.h>

#include <string>
#include <vector>

class BView;
class BWindow;

namespace BPrivate {

// AlertRegistry: an alert registers itself once it is shown and its buttons are attached,
// and unregisters before it goes. Safe from any thread.
class AlertRegistry
{
public:
	struct Entry
	{
		BWindow* window = nullptr;
		std::string title;
		std::string text;
		std::vector<std::string> labels;
		// The buttons' views, in button order; they belong to the alert's window.
		std::vector<BView*> buttons;
		alert_type type = B_EMPTY_ALERT;
		// Counts alerts shown in the process, so a waiter can tell a new one from an old one.
		int64 serial = 0;
	};

	static void Register(const Entry& entry);
	static void Unregister(BWindow* window);
	// The oldest alert shown after `afterSerial`, waiting up to timeout for one.
	static status_t WaitForAlert(int64 afterSerial, bigtime_t timeout, Entry* entry);
	static bool IsRegistered(BWindow* window);
	static int64 LastSerial();
};

} // namespace BPrivate

#endif // _KIT_ALERT_REGISTRY_H
