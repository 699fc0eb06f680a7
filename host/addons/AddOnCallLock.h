// The one lock held around every call the editor makes into add-on code.
#ifndef _ADD_ON_CALL_LOCK_H
#define _ADD_ON_CALL_LOCK_H

#include <mutex>

// The add-ons take no locks and expect one call at a time, but the editor calls them from
// two window threads: the document window's, and the settings window's when a panel is built
// or ended. Either thread holds this lock (recursive, since a tool's call may edit the text
// and so reach the colorer) for the whole call. A thread holding it never waits for another
// window's lock, so the two cannot wait for each other.
class AddOnCallLock
{
public:
	static std::recursive_mutex& Get();
};

typedef std::lock_guard<std::recursive_mutex> AddOnCallGuard;

#endif // _ADD_ON_CALL_LOCK_H
