// BLooper and BHandler: delivery order, locking across threads, quitting, stale targets.
#include "AppTestSupport.h"

#include <app/Looper.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <app/private/MessagePrivate.h>
#include <kernel/OS.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Records what it receives, and whether its destructor ran.
class RecordingLooper : public BLooper
{
public:
	// The flag is optional. When given, it must outlive the looper, because the destructor writes
	// to it, possibly on the looper's own thread.
	explicit RecordingLooper(std::atomic<bool>* deleted = nullptr)
	    : BLooper("recorder"), fDeleted(deleted)
	{
	}
	~RecordingLooper() override
	{
		// Set in this destructor's body, so after the destructor of any further subclass and
		// before that of BLooper.
		if (fDeleted != nullptr)
			*fDeleted = true;
	}

	void MessageReceived(BMessage* message) override
	{
		// A mutex apart from the looper's own lock, so the test thread can read the records
		// without locking the looper and holding up its dispatch.
		std::lock_guard<std::mutex> guard(fLock);
		// Stays -1 when the message has no "value" field, as with a message posted by its code
		// alone.
		int32 value = -1;
		message->FindInt32("value", &value);
		fValues.push_back(value);
		fWhats.push_back(message->what);
		// Sticks at false once a single dispatch ran without the lock.
		fLockedWhileDispatching = fLockedWhileDispatching && IsLocked();
		// Here Quit() runs on the looper's own thread, inside a dispatch. The object has to
		// survive until this method returns, since the guard still unlocks fLock after the call.
		if (message->what == 'QUIT')
			Quit();
	}

	// Runs on the looper's thread, so the stored id can be compared with the one Run() returned.
	void LoopStarted() override { fStartedOn = find_thread(nullptr); }

	std::vector<int32> Values()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fValues;
	}
	size_t Count()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fWhats.size();
	}

	std::mutex fLock;
	std::vector<int32> fValues;
	std::vector<uint32> fWhats;
	bool fLockedWhileDispatching = true;
	std::atomic<thread_id> fStartedOn{-1};
	std::atomic<bool>* fDeleted;
};

// Counts deliveries and does not call the base class, so a message that reaches it goes no further
// along the handler chain.
class NamedHandler : public BHandler
{
public:
	explicit NamedHandler(std::atomic<int>* received) : BHandler("named"), fReceived(received) {}
	void MessageReceived(BMessage*) override { (*fReceived)++; }
	std::atomic<int>* fReceived;
};

// Locks a looper and quits it from this (a foreign) thread.
void
QuitFromHere(BLooper* looper)
{
	ASSERT_TRUE(looper->Lock());
	// The looper is deleted by this call, so the caller must not use its pointer afterwards and
	// there is no Unlock() to pair with the lock.
	looper->Quit();
}

} // namespace

TEST(Looper, DeliversEachPostersMessagesInOrder)
{
	// Loopers here are made with new because Quit() deletes them; one on the stack would be
	// destroyed twice.
	auto* looper = new RecordingLooper;
	thread_id thread = looper->Run();
	EXPECT_GT(thread, 0);
	EXPECT_EQ(looper->Thread(), thread);
	// A second Run() is refused and starts no other thread.
	EXPECT_EQ(looper->Run(), B_ALREADY_RUNNING);

	const int POSTERS = 4;
	const int PER_POSTER = 500;
	std::vector<std::thread> posters;
	for (int poster = 0; poster < POSTERS; poster++) {
		posters.emplace_back([looper, poster] {
			for (int index = 0; index < PER_POSTER; index++) {
				BMessage message('NUMB');
				// Packs poster and index into one number: poster 2, index 5 gives 2 * 500 + 5 =
				// 1005, and 1005 / 500 gives back poster 2.
				message.AddInt32("value", poster * PER_POSTER + index);
				ASSERT_EQ(looper->PostMessage(&message), B_OK);
			}
		});
	}
	for (std::thread& poster : posters)
		poster.join();
	ASSERT_TRUE(WaitUntil([&] { return looper->Count() == POSTERS * PER_POSTER; }));

	// Messages of one poster come in the order it posted them.
	std::vector<int32> last(POSTERS, -1);
	for (int32 value : looper->Values()) {
		int poster = value / PER_POSTER;
		// Strictly greater, so a message delivered twice fails as well as one out of order. The
		// start value -1 lets poster 0 begin with 0. Nothing is asked about the order between
		// posters.
		EXPECT_GT(value, last[size_t(poster)]) << "poster " << poster;
		last[size_t(poster)] = value;
	}
	// Read without fLock: MessageReceived() updates the flag before it releases the mutex that
	// Count() takes, so a full count means the flag is settled.
	EXPECT_TRUE(looper->fLockedWhileDispatching);
	EXPECT_EQ(looper->fStartedOn.load(), thread);
	QuitFromHere(looper);
}

TEST(Looper, PostMessageCopiesSoTheCallerKeepsItsMessage)
{
	auto* looper = new RecordingLooper;
	looper->Run();
	BMessage message('KEEP');
	message.AddInt32("value", 7);
	ASSERT_EQ(looper->PostMessage(&message), B_OK);
	// Changed after the post: the first delivery must still show 7, which it could not if the
	// looper had been handed the caller's object.
	message.ReplaceInt32("value", 8);
	ASSERT_EQ(looper->PostMessage(&message), B_OK);
	ASSERT_EQ(looper->PostMessage('CODE'), B_OK);
	ASSERT_TRUE(WaitUntil([&] { return looper->Count() == 3; }));
	// The last value is -1 because 'CODE' was posted without any fields.
	EXPECT_EQ(looper->Values(), (std::vector<int32>{7, 8, -1}));
	QuitFromHere(looper);
}

TEST(Looper, LockIsRecursiveAndExcludesOtherThreads)
{
	auto* looper = new RecordingLooper;
	looper->Run();
	thread_id self = find_thread(nullptr);

	ASSERT_TRUE(looper->Lock());
	// The second Lock() by the same thread succeeds at once and raises the count to 2, so two
	// Unlock() calls are needed before another thread gets in.
	ASSERT_TRUE(looper->Lock());
	EXPECT_TRUE(looper->IsLocked());
	EXPECT_EQ(looper->LockingThread(), self);
	EXPECT_EQ(looper->CountLocks(), 2);

	// While this thread holds it, another thread cannot take it, and messages wait.
	std::atomic<status_t> otherTry{B_OK};
	std::atomic<bool> otherLocked{false};
	std::thread other([&] {
		// The timeout is in microseconds, so 20 ms. It has to run out, because the test thread
		// keeps the lock until it has seen the result.
		otherTry = looper->LockWithTimeout(20000);
		// IsLocked() answers for the calling thread: false here although the test thread holds the
		// lock at this moment.
		EXPECT_FALSE(looper->IsLocked());
		// Blocks until the test thread has given back both levels.
		ASSERT_TRUE(looper->Lock());
		otherLocked = true;
		looper->Unlock();
	});
	looper->PostMessage('WAIT');
	// Ends on the timeout. The second condition covers a timed lock that wrongly succeeds:
	// otherTry would then stay B_OK, but otherLocked becomes true and the loop does not hang.
	while (otherTry.load() == B_OK && !otherLocked)
		std::this_thread::yield();
	EXPECT_EQ(otherTry.load(), B_TIMED_OUT);
	EXPECT_EQ(looper->Count(), 0u) << "no dispatch while another thread holds the lock";
	EXPECT_FALSE(otherLocked);

	// Brings the count from 2 to 1, so the other thread stays blocked.
	looper->Unlock();
	EXPECT_TRUE(looper->IsLocked()) << "one level is still held";
	EXPECT_FALSE(otherLocked);
	looper->Unlock();
	// False even if the other thread has taken the lock by now, since only the caller's own hold
	// counts.
	EXPECT_FALSE(looper->IsLocked());
	// Joined before otherLocked is read, so the other thread is certain to have passed its Lock().
	other.join();
	EXPECT_TRUE(otherLocked);
	ASSERT_TRUE(WaitUntil([&] { return looper->Count() == 1; }));
	QuitFromHere(looper);
}

TEST(Looper, QuitFromAnotherThreadEndsAndDeletesIt)
{
	std::atomic<bool> deleted{false};
	auto* looper = new RecordingLooper(&deleted);
	looper->Run();
	// Messages still queued at the quit are freed with the looper (the leak check sees it).
	ASSERT_TRUE(looper->Lock());
	// Posted while this thread holds the lock, which keeps the looper from dispatching any of them
	// before the Quit().
	for (int index = 0; index < 50; index++)
		looper->PostMessage('LEFT');
	looper->Quit();
	EXPECT_TRUE(deleted) << "Quit from another thread returns once the looper is gone";
}

TEST(Looper, QuitWithoutTheLockIsRefused)
{
	std::atomic<bool> deleted{false};
	auto* looper = new RecordingLooper(&deleted);
	looper->Run();
	// Called without the lock, it leaves the looper alive and running, so the proper quit below
	// still works on the same pointer.
	looper->Quit();
	EXPECT_FALSE(deleted);
	QuitFromHere(looper);
	EXPECT_TRUE(deleted);
}

TEST(Looper, QuitFromItsOwnThreadDeletesItAfterTheDispatch)
{
	std::atomic<bool> deleted{false};
	auto* looper = new RecordingLooper(&deleted);
	looper->Run();
	// Must be made while the looper is alive; afterwards only the messenger may be used, not the
	// looper pointer.
	BMessenger messenger(looper);
	ASSERT_EQ(messenger.SendMessage('QUIT'), B_OK);
	// A wait is needed because the deletion happens on the looper's thread at some time after
	// SendMessage() has returned.
	ASSERT_TRUE(WaitUntil([&] { return deleted.load(); }));
	// The messenger outlives the looper and fails cleanly.
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_EQ(messenger.SendMessage('LATE'), B_BAD_PORT_ID);
	EXPECT_FALSE(messenger.LockTarget());
}

TEST(Looper, EveryQuitPutsTheLooperOutOfReachBeforeItsSubclassIsDestroyed)
{
	// What a subclass's destructor finds when it sends to its own looper.
	class ReachRecording : public RecordingLooper
	{
	public:
		using RecordingLooper::RecordingLooper;
		// Runs before ~RecordingLooper() sets the deleted flag. Both answers are therefore stored
		// by the time the test sees that flag, which is why plain fields are enough for them.
		~ReachRecording() override
		{
			fReachable->valid = fSelf.IsValid();
			fReachable->sent = fSelf.SendMessage('LATE');
		}
		// Starts with the answers of a looper that can still be reached, so the checks also fail
		// if the destructor stored nothing.
		struct Reach
		{
			bool valid = true;
			status_t sent = B_OK;
		};
		BMessenger fSelf;
		// Dereferenced in the destructor without a test for null, so it has to be set before any
		// quit.
		Reach* fReachable = nullptr;
	};
	enum quit_from { OWN_THREAD, ANOTHER_THREAD, NEVER_RAN };
	struct Case
	{
		const char* name;
		quit_from from;
	};
	const Case cases[] = {
	        {"quit by a handler on its own thread", OWN_THREAD},
	        {"quit from another thread", ANOTHER_THREAD},
	        {"quit before it ever ran", NEVER_RAN},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		std::atomic<bool> deleted{false};
		ReachRecording::Reach reach;
		auto* looper = new ReachRecording(&deleted);
		// Set after construction, since the messenger needs the finished looper, and before Run(),
		// so the looper's thread does not race with the assignment.
		looper->fSelf = BMessenger(looper);
		looper->fReachable = &reach;
		if (row.from != NEVER_RAN)
			looper->Run();
		// RecordingLooper::MessageReceived() answers 'QUIT' by calling Quit() on the looper's own
		// thread. The other two cases quit from the test thread, with or without a running loop.
		if (row.from == OWN_THREAD)
			ASSERT_EQ(looper->PostMessage('QUIT'), B_OK);
		else
			QuitFromHere(looper);
		ASSERT_TRUE(WaitUntil([&] { return deleted.load(); }));
		EXPECT_FALSE(reach.valid) << "a messenger still reached the looper";
		EXPECT_EQ(reach.sent, B_BAD_PORT_ID);
	}
}

TEST(Looper, QuitRequestedDecidesTheDefaultQuitHandling)
{
	// Refuses to quit until fAgree is set. The field is atomic because the test thread writes it
	// while the looper's thread reads it.
	class Reluctant : public RecordingLooper
	{
	public:
		using RecordingLooper::RecordingLooper;
		bool QuitRequested() override { return fAgree; }
		std::atomic<bool> fAgree{false};
	};
	std::atomic<bool> deleted{false};
	auto* looper = new Reluctant(&deleted);
	looper->Run();
	BMessenger messenger(looper);
	messenger.SendMessage(B_QUIT_REQUESTED);
	// Queued behind the quit request, so its arrival proves that the request was handled and
	// refused. The count is 1, not 2, because B_QUIT_REQUESTED does not reach MessageReceived().
	messenger.SendMessage('ALIV');
	ASSERT_TRUE(WaitUntil([&] { return looper->Count() == 1; }));
	EXPECT_FALSE(deleted);
	looper->fAgree = true;
	messenger.SendMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(WaitUntil([&] { return deleted.load(); }));
}

TEST(Looper, AQuitLooperThatNeverRanIsDeletedAtOnce)
{
	std::atomic<bool> deleted{false};
	auto* looper = new RecordingLooper(&deleted);
	looper->PostMessage('NEVR');
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	// Checked without a wait: no looper thread exists, so the deletion has to happen inside Quit()
	// itself. The queued 'NEVR' is not dispatched.
	EXPECT_TRUE(deleted);
}

TEST(Looper, ALooperThatQuitsAsSoonAsItRunsIsDeletedCleanly)
{
	// The new thread may take the quit and delete the looper before Run() has returned;
	// repeating the race gives the address checker many chances to see a late write.
	for (int round = 0; round < 1000; round++) {
		std::atomic<bool> deleted{false};
		auto* looper = new RecordingLooper(&deleted);
		// Queued before Run(), so the quit request is the first thing the new thread finds.
		looper->PostMessage(B_QUIT_REQUESTED);
		// Thread ids are not negative while error codes are. After this call the looper may
		// already be gone, so the test touches only the flag.
		ASSERT_GE(looper->Run(), 0) << "round " << round;
		ASSERT_TRUE(WaitUntil([&] { return deleted.load(); })) << "round " << round;
	}
}

TEST(Looper, MessagesGoToTheirHandlerAndStaleHandlersFailCleanly)
{
	auto* looper = new RecordingLooper;
	looper->Run();
	std::atomic<int> received{0};
	auto* handler = new NamedHandler(&received);
	// Not added to any looper, so it can live on the stack and serves as the handler with no
	// address.
	NamedHandler stranger(&received);

	// The looper is already running, so its handler list is changed only under the lock.
	ASSERT_TRUE(looper->Lock());
	looper->AddHandler(handler);
	// Two, because a looper is itself the first of its handlers.
	EXPECT_EQ(looper->CountHandlers(), 2);
	EXPECT_EQ(handler->Looper(), looper);
	looper->Unlock();

	EXPECT_EQ(looper->PostMessage('HAND', handler), B_OK);
	// Refused at the post, since this handler does not belong to the looper. It shares the counter
	// with the other one, so a stray delivery would show there.
	EXPECT_EQ(looper->PostMessage('HAND', &stranger), B_MISMATCHED_VALUES);
	ASSERT_TRUE(WaitUntil([&] { return received.load() == 1; }));
	EXPECT_EQ(looper->Count(), 0u) << "the looper itself got nothing";

	BMessenger toHandler(handler);
	ASSERT_TRUE(toHandler.IsValid());
	BLooper* found = nullptr;
	EXPECT_EQ(toHandler.Target(&found), handler);
	EXPECT_EQ(found, looper);

	ASSERT_TRUE(looper->Lock());
	// Deleting an attached handler takes it off the looper, and the count falls from 2 to 1. The
	// lock keeps a dispatch to it from running meanwhile.
	delete handler;
	EXPECT_EQ(looper->CountHandlers(), 1);
	looper->Unlock();
	EXPECT_FALSE(toHandler.IsValid());
	// B_BAD_HANDLER and not B_BAD_PORT_ID: the looper still lives, only the handler in it is gone.
	EXPECT_EQ(toHandler.SendMessage('GONE'), B_BAD_HANDLER);

	status_t result;
	BMessenger lonely(&stranger, nullptr, &result);
	EXPECT_EQ(result, B_BAD_HANDLER) << "a handler without a looper has no address";
	EXPECT_FALSE(lonely.IsValid());
	QuitFromHere(looper);
}

TEST(Looper, CurrentMessageCanBeDetached)
{
	class Keeper : public BLooper
	{
	public:
		void MessageReceived(BMessage* message) override
		{
			// Detaching makes this class the owner, so the looper does not delete the message
			// after the dispatch. Without it, fKept would point to freed memory.
			if (CurrentMessage() == message)
				fKept.reset(DetachCurrentMessage());
		}
		std::unique_ptr<BMessage> fKept;
	};
	auto* looper = new Keeper;
	looper->Run();
	BMessage message('DTCH');
	message.AddString("text", "kept");
	looper->PostMessage(&message);
	// fKept is a plain field written during a dispatch, that is with the looper locked, so each
	// poll takes the same lock before it looks. LockTarget() leaves the looper locked, hence the
	// Unlock() on the looper itself.
	ASSERT_TRUE(WaitUntil([&] {
		BMessenger messenger(looper);
		if (!messenger.LockTarget())
			return false;
		bool kept = looper->fKept != nullptr;
		looper->Unlock();
		return kept;
	}));
	ASSERT_TRUE(looper->Lock());
	// Will point into the kept message, which dies with the looper, so the text is compared before
	// the Quit().
	const char* text;
	ASSERT_EQ(looper->fKept->FindString("text", &text), B_OK);
	EXPECT_STREQ(text, "kept");
	looper->Quit();
}

TEST(Looper, QueueShowsWaitingMessagesByWhat)
{
	auto* looper = new RecordingLooper;
	// Not running yet, so posted messages stay queued.
	looper->PostMessage('MOVE');
	looper->PostMessage('DOWN');
	looper->PostMessage('MOVE');
	BMessageQueue* queue = looper->MessageQueue();
	EXPECT_EQ(queue->CountMessages(), 3);
	// The second argument counts matches from 0, not queue positions: 'MOVE' number 1 is the
	// message at position 2, and there is no number 2.
	EXPECT_EQ(queue->FindMessage('MOVE', 1), queue->MessageAt(2));
	EXPECT_EQ(queue->FindMessage('MOVE', 2), nullptr);
	BMessage* down = queue->FindMessage('DOWN');
	ASSERT_NE(down, nullptr);
	// Only takes the message off the queue; the caller then owns it and has to delete it.
	queue->RemoveMessage(down);
	delete down;

	looper->Run();
	ASSERT_TRUE(WaitUntil([&] { return looper->Count() == 2; }));
	EXPECT_EQ(looper->fWhats, (std::vector<uint32>{'MOVE', 'MOVE'}));
	QuitFromHere(looper);
}

TEST(Looper, ReplyGoesToTheGivenHandler)
{
	class Answerer : public BLooper
	{
	public:
		void MessageReceived(BMessage* message) override
		{
			BMessage reply('ANSR');
			fReplied = message->SendReply(&reply);
		}
		// Starts at 1, which is neither B_OK nor an error code, so "no reply tried yet" can be
		// told from both results.
		std::atomic<status_t> fReplied{1};
	};
	auto* answerer = new Answerer;
	answerer->Run();
	auto* asker = new RecordingLooper;
	asker->Run();

	// The second argument names the handler that is to get the reply; SendReply() in the other
	// looper finds it through the message.
	BMessenger(answerer).SendMessage('ASK?', asker);
	ASSERT_TRUE(WaitUntil([&] { return asker->Count() == 1; }));
	EXPECT_EQ(asker->fWhats.front(), uint32('ANSR'));
	EXPECT_EQ(answerer->fReplied.load(), B_OK);

	// Without a reply target, a reply has nowhere to go.
	answerer->PostMessage('ASK?');
	// Waits for the status of the second reply to take the place of the first one's.
	ASSERT_TRUE(WaitUntil([&] { return answerer->fReplied.load() == B_BAD_PORT_ID; }));
	QuitFromHere(answerer);
	QuitFromHere(asker);
}

TEST(Looper, ADroppedMessageKnowsWhereAndAnswersItsSource)
{
	class DropTarget : public BLooper
	{
	public:
		void MessageReceived(BMessage* message) override
		{
			fDropped = message->WasDropped();
			fPoint = message->DropPoint(&fOffset);
			// The reply goes to the messenger given when the message was sent, so the source
			// learns which action the target chose.
			fReplied = message->SendReply(B_COPY_TARGET);
		}
		std::atomic<bool> fDropped{false};
		// Plain fields, written during the dispatch; the test must hold the looper's lock to read
		// them.
		BPoint fPoint, fOffset;
		std::atomic<status_t> fReplied{1};
	};
	auto* target = new DropTarget;
	target->Run();
	auto* source = new RecordingLooper;
	source->Run();

	BMessage dragged(B_PASTE);
	dragged.AddString("text/plain", "#FF0000");
	EXPECT_FALSE(dragged.WasDropped());
	BMessage copy(dragged);
	// Marks only the copy as dropped. The target has to read back the same two points, first the
	// place of the drop and then the offset.
	BPrivate::MessagePrivate::SetDropped(&copy, BPoint(100, 50), BPoint(3, 4));
	ASSERT_EQ(BMessenger(target).SendMessage(&copy, BMessenger(source)), B_OK);

	ASSERT_TRUE(WaitUntil([&] { return source->Count() == 1; }));
	EXPECT_EQ(source->fWhats.front(), uint32(B_COPY_TARGET));
	EXPECT_EQ(target->fReplied.load(), B_OK);
	// Getting the lock means that no dispatch is under way, so both points are completely written.
	ASSERT_TRUE(target->Lock());
	EXPECT_TRUE(target->fDropped);
	EXPECT_EQ(target->fPoint, BPoint(100, 50));
	EXPECT_EQ(target->fOffset, BPoint(3, 4));
	target->Quit();
	QuitFromHere(source);
}

TEST(Looper, UnhandledMessagesPassToTheNextHandler)
{
	class Passer : public BHandler
	{
	public:
		void MessageReceived(BMessage* message) override
		{
			fSeen++;
			// The base class passes what it does not know to the next handler. Without this call
			// the message would end here.
			BHandler::MessageReceived(message);
		}
		std::atomic<int> fSeen{0};
	};
	auto* looper = new RecordingLooper;
	auto* first = new Passer;
	std::atomic<int> received{0};
	auto* last = new NamedHandler(&received);
	looper->AddHandler(first);
	looper->AddHandler(last);
	// Set after both handlers have joined the looper, so what the first passes on goes to the last
	// and not to the looper.
	first->SetNextHandler(last);
	looper->Run();

	// Locks the looper through one of its handlers, as the next check shows.
	ASSERT_TRUE(first->LockLooper());
	EXPECT_TRUE(looper->IsLocked());
	first->UnlockLooper();
	looper->PostMessage('PASS', first);
	ASSERT_TRUE(WaitUntil([&] { return received.load() == 1; }));
	EXPECT_EQ(first->fSeen.load(), 1);
	QuitFromHere(looper);
	// The handlers outlive their looper and no longer point at it.
	EXPECT_EQ(first->Looper(), nullptr);
	EXPECT_FALSE(first->LockLooper());
	// The looper did not free them when it quit, so the test has to.
	delete first;
	delete last;
}
