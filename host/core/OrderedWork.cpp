// The threads of an ordered run, and who makes which piece.
#include "OrderedWork.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <vector>

namespace {

// Everything the threads share, under the one lock. The makers wait for room in the window,
// the calling thread for the piece it takes next; each is woken only for that.
struct SharedRun
{
	pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
	pthread_cond_t room = PTHREAD_COND_INITIALIZER;
	pthread_cond_t made = PTHREAD_COND_INITIALIZER;
	size_t count = 0;
	size_t window = 0;
	size_t nextToMake = 0;
	size_t taken = 0;
	bool stopped = false;
	std::vector<uint8> done;
	const OrderedWork::Make* make = nullptr;

	~SharedRun()
	{
		pthread_cond_destroy(&made);
		pthread_cond_destroy(&room);
		pthread_mutex_destroy(&lock);
	}

	// With the lock held: whether no piece is left to make.
	bool Finished() const { return stopped || nextToMake >= count; }
	// With the lock held: whether the next piece may be made now.
	bool MayMake() const { return !Finished() && nextToMake < taken + window; }
	// With the lock held, given up while the piece is made.
	void MakeNext()
	{
		size_t index = nextToMake++;
		// The makers that wait for room would otherwise never hear that none is left.
		if (Finished())
			pthread_cond_broadcast(&room);
		pthread_mutex_unlock(&lock);
		(*make)(index, index % window);
		pthread_mutex_lock(&lock);
		done[index] = 1;
		pthread_cond_signal(&made);
	}
};

void*
MakePieces(void* data)
{
	SharedRun& run = *static_cast<SharedRun*>(data);
	pthread_mutex_lock(&run.lock);
	while (!run.Finished()) {
		if (run.MayMake())
			run.MakeNext();
		else
			pthread_cond_wait(&run.room, &run.lock);
	}
	pthread_mutex_unlock(&run.lock);
	return nullptr;
}

// The threads of one run, stopped and joined however Run is left, an allocation that fails
// on the calling thread included: no thread outlives the run it shares.
class RunThreads
{
public:
	RunThreads(SharedRun& run, size_t count) : fRun(run) { fThreads.reserve(count); }
	~RunThreads()
	{
		pthread_mutex_lock(&fRun.lock);
		fRun.stopped = true;
		pthread_cond_broadcast(&fRun.room);
		pthread_mutex_unlock(&fRun.lock);
		for (pthread_t thread : fThreads)
			pthread_join(thread, nullptr);
	}

	// Whether one more thread was started; the list never grows past its reserve, so nothing
	// is allocated once one runs.
	bool Start()
	{
		pthread_t thread;
		if (fThreads.size() == fThreads.capacity() ||
		    pthread_create(&thread, nullptr, MakePieces, &fRun) != 0)
			return false;
		fThreads.push_back(thread);
		return true;
	}

private:
	SharedRun& fRun;
	std::vector<pthread_t> fThreads;
};

} // namespace

int
OrderedWork::ThreadsFor(size_t documentBytes)
{
	if (documentBytes < SMALL_DOCUMENT)
		return 1;
	cpu_set_t processors;
	int count =
	        sched_getaffinity(0, sizeof(processors), &processors) == 0 ? CPU_COUNT(&processors) : 1;
	return std::clamp(count, 1, MOST_THREADS);
}

void
OrderedWork::Run(size_t count, int threads, size_t window, const Make& make, const Take& take)
{
	window = std::max<size_t>(window, 1);
	if (threads <= 1 || count <= 1) {
		for (size_t index = 0; index < count; index++) {
			make(index, index % window);
			if (!take(index, index % window))
				break;
		}
		return;
	}

	SharedRun run;
	run.count = count;
	run.window = window;
	run.done.assign(count, 0);
	run.make = &make;
	RunThreads started(run, std::min<size_t>(size_t(threads) - 1, count));
	while (started.Start()) {
	}

	pthread_mutex_lock(&run.lock);
	for (size_t index = 0; index < count; index++) {
		// While the piece taken next is being made elsewhere, this thread makes a later one.
		while (!run.done[index]) {
			if (run.MayMake())
				run.MakeNext();
			else
				pthread_cond_wait(&run.made, &run.lock);
		}
		pthread_mutex_unlock(&run.lock);
		bool goOn = take(index, index % window);
		pthread_mutex_lock(&run.lock);
		run.taken = index + 1;
		if (!goOn) {
			run.stopped = true;
			pthread_cond_broadcast(&run.room);
			break;
		}
		pthread_cond_signal(&run.room);
	}
	pthread_mutex_unlock(&run.lock);
}

void
OrderedWork::ForEach(size_t count, int threads, const Make& make)
{
	Run(count, threads, count, make, [](size_t, size_t) { return true; });
}
