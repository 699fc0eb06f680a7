// Numbered pieces of work made on a few threads and taken up in order on the calling thread.
#ifndef _ORDERED_WORK_H
#define _ORDERED_WORK_H

#include <support/SupportDefs.h>

#include <functional>

// Run() starts its threads and joins them all before it returns; nothing outlives it. Make
// runs on any of them, the calling thread too, for each index from 0 to count - 1, never more
// than window indexes ahead of the last one taken; Take runs on the calling thread only, in
// order of index, so that whatever only that thread may call (a colorer, the output) is
// called there. Both are told the index and its slot, index % window: a piece of memory kept
// per slot is never used by two pieces at once. A thread that cannot be started leaves its
// share to the others and to the calling thread, which alone does everything if need be:
// what comes out is the same.
class OrderedWork
{
public:
	// Documents below this size are done on the calling thread alone: threads cost more
	// than they save below about two mebibytes of text.
	static constexpr size_t SMALL_DOCUMENT = size_t(2) << 20;
	static constexpr int MOST_THREADS = 8;

	// How many threads (the calling one among them) a document of this size is worth: one
	// below SMALL_DOCUMENT, else as many as the processors this process may run on, up to
	// MOST_THREADS.
	static int ThreadsFor(size_t documentBytes);

	typedef std::function<void(size_t index, size_t slot)> Make;
	// Answers false to stop: no later piece is made or taken.
	typedef std::function<bool(size_t index, size_t slot)> Take;

	static void Run(size_t count, int threads, size_t window, const Make& make, const Take& take);
	// Make for every index, in no order, on up to threads threads.
	static void ForEach(size_t count, int threads, const Make& make);
};

#endif // _ORDERED_WORK_H
