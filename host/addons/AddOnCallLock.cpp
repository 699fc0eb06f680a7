// The lock around the editor's calls into add-ons.
#include "AddOnCallLock.h"

std::recursive_mutex&
AddOnCallLock::Get()
{
	static std::recursive_mutex lock;
	return lock;
}
