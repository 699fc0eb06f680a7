// Pieces made on several threads and taken in order on the calling one: each made once, taken
// in order, never two in one slot, and all of it done on the calling thread when no thread
// can be started.
#include "OrderedWork.h"
#include "CompleteColoring.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <new>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

struct Record
{
	std::vector<size_t> taken;
	std::vector<std::string> faults;
	std::set<pthread_t> makers;
	std::mutex lock;

	void Fault(const std::string& fault)
	{
		std::lock_guard<std::mutex> hold(lock);
		faults.push_back(fault);
	}
};

// Runs count pieces; each slot's mark is set while a piece is in it, from the start of its
// making to the end of its taking. take answers false at stopAt.
void
RunRecorded(Record& record, size_t count, int threads, size_t window, size_t stopAt)
{
	std::unique_ptr<std::atomic<int>[]> inSlot(new std::atomic<int>[window]);
	for (size_t slot = 0; slot < window; slot++)
		inSlot[slot] = -1;
	std::vector<std::atomic<int>> made(count);
	OrderedWork::Run(
	        count, threads, window,
	        [&](size_t index, size_t slot) {
		        int before = -1;
		        if (!inSlot[slot].compare_exchange_strong(before, int(index)))
			        record.Fault("piece " + std::to_string(index) + " made in the slot of piece " +
			                     std::to_string(before));
		        if (slot != index % window)
			        record.Fault("piece " + std::to_string(index) + " in slot " +
			                     std::to_string(slot));
		        if (made[index]++ != 0)
			        record.Fault("piece " + std::to_string(index) + " made twice");
		        std::lock_guard<std::mutex> hold(record.lock);
		        record.makers.insert(pthread_self());
	        },
	        [&](size_t index, size_t slot) {
		        if (made[index] != 1)
			        record.Fault("piece " + std::to_string(index) + " taken unmade");
		        record.taken.push_back(index);
		        inSlot[slot] = -1;
		        return index != stopAt;
	        });
	if (stopAt >= count) {
		for (size_t index = 0; index < count; index++) {
			if (made[index] != 1)
				record.Fault("piece " + std::to_string(index) + " never made");
		}
	}
	// Nothing is made more than a window past the piece that stopped the run.
	for (size_t index = stopAt + window + 1; index < count; index++) {
		if (made[index] != 0)
			record.Fault("piece " + std::to_string(index) + " made after the stop");
	}
}

std::vector<size_t>
InOrder(size_t count)
{
	std::vector<size_t> indexes(count);
	for (size_t index = 0; index < count; index++)
		indexes[index] = index;
	return indexes;
}

TEST(OrderedWorkTest, EveryPieceIsMadeOnceAndTakenInOrder)
{
	for (int threads = 1; threads <= 8; threads++) {
		for (size_t window : {1, 2, 3, 16}) {
			for (size_t count : {0, 1, 2, 5, 64}) {
				Record record;
				RunRecorded(record, count, threads, window, count);
				std::string row = std::to_string(threads) + " threads, window " +
				                  std::to_string(window) + ", " + std::to_string(count) + " pieces";
				EXPECT_EQ(record.faults, std::vector<std::string>{}) << row;
				EXPECT_EQ(record.taken, InOrder(count)) << row;
			}
		}
	}
}

TEST(OrderedWorkTest, ATakeThatAnswersFalseEndsTheRun)
{
	for (int threads : {1, 2, 4, 8}) {
		Record record;
		RunRecorded(record, 200, threads, 4, 10);
		EXPECT_EQ(record.faults, std::vector<std::string>{}) << threads << " threads";
		EXPECT_EQ(record.taken, InOrder(11)) << threads << " threads";
	}
}

TEST(OrderedWorkTest, TwoPiecesAreMadeAtOnce)
{
	// Whichever thread makes the first piece waits for the second to begin: only a run on
	// several threads gets past it.
	std::atomic<bool> secondBegun = false;
	std::atomic<bool> firstSawIt = false;
	OrderedWork::Run(
	        2, 3, 2,
	        [&](size_t index, size_t) {
		        if (index == 1)
			        secondBegun = true;
		        else
			        firstSawIt = WaitUntil([&]() { return secondBegun.load(); });
	        },
	        [](size_t, size_t) { return true; });
	EXPECT_TRUE(firstSawIt);
}

// Every thread started from here on asks for more stack than the address space holds, so
// that pthread_create fails for real.
class NoThreads
{
public:
	NoThreads()
	{
		pthread_getattr_default_np(&fSaved);
		pthread_attr_t attributes;
		pthread_attr_init(&attributes);
		fRefused = pthread_attr_setstacksize(&attributes, size_t(1) << 50) == 0 &&
		           pthread_setattr_default_np(&attributes) == 0;
		pthread_attr_destroy(&attributes);
		pthread_t thread;
		if (fRefused &&
		    pthread_create(
		            &thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr) == 0) {
			pthread_join(thread, nullptr);
			fRefused = false;
		}
	}
	~NoThreads()
	{
		pthread_setattr_default_np(&fSaved);
		pthread_attr_destroy(&fSaved);
	}
	bool Refused() const { return fRefused; }

private:
	pthread_attr_t fSaved;
	bool fRefused;
};

TEST(OrderedWorkTest, WithoutThreadsTheCallingThreadDoesEverything)
{
	Record record;
	{
		NoThreads noThreads;
		if (!noThreads.Refused())
			GTEST_SKIP() << "threads start here whatever stack they ask for";
		RunRecorded(record, 50, 8, 4, 50);
	}
	EXPECT_EQ(record.faults, std::vector<std::string>{});
	EXPECT_EQ(record.taken, InOrder(50));
	EXPECT_EQ(record.makers, std::set<pthread_t>{pthread_self()});
}

// An allocation that fails while the calling thread takes a piece leaves Run by an exception;
// the threads still making later pieces must be joined before it is left, since they share
// what Run holds. Each piece goes on a while after the failure, so that a thread left behind
// is still making one when Run has been left.
TEST(OrderedWorkTest, AFailureWhileTakingLeavesNoThreadBehind)
{
	const pthread_t caller = pthread_self();
	std::atomic<bool> failed = false;
	std::atomic<int> making = 0;
	bool caught = false;
	try {
		OrderedWork::Run(
		        64, 4, 8,
		        [&](size_t index, size_t) {
			        if (index < 2 || pthread_equal(pthread_self(), caller))
				        return;
			        making++;
			        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
			        while (!failed && std::chrono::steady_clock::now() < until) {
			        }
			        auto after = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
			        while (std::chrono::steady_clock::now() < after) {
			        }
			        making--;
		        },
		        [&](size_t index, size_t) {
			        if (index == 1) {
				        failed = true;
				        throw std::bad_alloc();
			        }
			        return true;
		        });
	} catch (const std::bad_alloc&) {
		caught = true;
	}
	EXPECT_TRUE(caught);
	EXPECT_EQ(making.load(), 0) << "a thread was still making a piece after Run was left";
}

// Delivers nothing and notes where each word was offered, and on which thread.
class OfferedWords : public SyntaxColorer
{
public:
	void ReparseAll(const char*) override {}
	void TextInserted(int position, int, const char*) override
	{
		fOffered.push_back(position);
		fThreads.insert(pthread_self());
	}
	void TextDeleted(int, int, const char*) override {}
	void InitColorGet() override {}
	bool GetColorRange(int&, int&, rgb_color&) override { return false; }

	std::vector<int> fOffered;
	std::set<pthread_t> fThreads;
};

TEST(OrderedWorkTest, MissedWordsFoundOnSeveralThreadsAreOfferedInOrderOnTheCallingOne)
{
	// Words and delimiters at random, some coloured: pieces of every size cut through words,
	// through coloured stretches and through runs of delimiters.
	std::mt19937 random(19);
	std::string text;
	while (text.size() < 20000)
		text += std::string(random() % 9 + 1, 'w') + std::string(random() % 3 + 1, ' ');
	RangePainter painter(text.size(), text.size());
	for (size_t start = 0; start < text.size(); start += random() % 40 + 1)
		painter.Add(int32(start), int32(start + random() % 12), rgb_color{1, 2, 3, 0});
	painter.Resolve();
	OfferedWords alone;
	int32 offered = CompleteColoring::OfferMissedWords(alone, text.c_str(), int32(text.size()),
	                                                   RangeRule(), painter, 1);
	ASSERT_GT(offered, 100);
	for (int threads : {2, 3, 8}) {
		for (size_t pieceBytes : {64, 128, 640, 4096}) {
			OfferedWords shared;
			EXPECT_EQ(CompleteColoring::OfferMissedWords(shared, text.c_str(), int32(text.size()),
			                                             RangeRule(), painter, threads, pieceBytes),
			          offered);
			EXPECT_EQ(shared.fOffered, alone.fOffered)
			        << threads << " threads, pieces of " << pieceBytes << " bytes";
			EXPECT_EQ(shared.fThreads, std::set<pthread_t>{pthread_self()});
		}
	}
}

} // namespace
