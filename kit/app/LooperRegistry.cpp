// LooperRegistry: the process's live loopers by token.
#include <app/private/LooperRegistry.h>

#include <app/Looper.h>

#include <atomic>

namespace BPrivate {

LooperRegistry&
LooperRegistry::Default()
{
	// Never destroyed, so that loopers outliving static destruction still find it.
	static LooperRegistry* registry = new LooperRegistry;
	return *registry;
}

int32
LooperRegistry::Register(BLooper* looper)
{
	std::lock_guard<std::mutex> guard(fLock);
	int32 token = fNextToken++;
	fLoopers[token] = looper;
	return token;
}

void
LooperRegistry::Unregister(int32 token)
{
	std::lock_guard<std::mutex> guard(fLock);
	fLoopers.erase(token);
}

BLooper*
LooperRegistry::LooperForThread(int32 thread)
{
	std::lock_guard<std::mutex> guard(fLock);
	for (const auto& entry : fLoopers) {
		if (entry.second->Thread() == thread)
			return entry.second;
	}
	return nullptr;
}

int32
LooperRegistry::NextHandlerToken()
{
	static std::atomic<int32> nextToken{1};
	return nextToken.fetch_add(1);
}

} // namespace BPrivate
