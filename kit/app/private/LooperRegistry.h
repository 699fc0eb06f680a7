// LooperRegistry: the process's live loopers by token, so stale addresses fail cleanly.
#ifndef _LOOPER_REGISTRY_H
#define _LOOPER_REGISTRY_H

#include <support/SupportDefs.h>

#include <mutex>
#include <unordered_map>

class BLooper;

namespace BPrivate {

// Kit-internal. A looper registers when it is created and unregisters just before Quit
// deletes it, or first thing when it is deleted directly; whoever wants to reach a looper by
// token does so inside Use(), under the registry's lock, so the looper cannot be deleted
// meanwhile. Tokens are never reused.
class LooperRegistry
{
public:
	static LooperRegistry& Default();

	int32 Register(BLooper* looper);
	void Unregister(int32 token);

	// Calls function with the live looper of token and returns its result, or
	// B_BAD_PORT_ID when that looper is gone. function must not block for long: it runs
	// under the registry's lock.
	template <typename Function> status_t Use(int32 token, Function function)
	{
		std::lock_guard<std::mutex> guard(fLock);
		auto found = fLoopers.find(token);
		if (found == fLoopers.end())
			return B_BAD_PORT_ID;
		return function(found->second);
	}

	BLooper* LooperForThread(int32 thread);

	// Process-wide unique tokens for handlers.
	static int32 NextHandlerToken();

private:
	std::mutex fLock;
	std::unordered_map<int32, BLooper*> fLoopers;
	int32 fNextToken = 1;
};

} // namespace BPrivate

#endif // _LOOPER_REGISTRY_H
