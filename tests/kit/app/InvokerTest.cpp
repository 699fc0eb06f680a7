// BInvoker: targets given as handler and looper, and the copies that Invoke posts.
#include "AppTestSupport.h"

#include <app/Invoker.h>
#include <app/Looper.h>
#include <app/Message.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

// Remembers the messages each of its handlers received, by handler name.
struct Received
{
	// Guards both vectors: looper threads append to them while the test thread reads.
	std::mutex lock;
	std::vector<std::string> handlers;
	std::vector<BMessage> messages;

	size_t Count()
	{
		std::lock_guard<std::mutex> guard(lock);
		return messages.size();
	}
};

// Stores its name and a copy of the message under one lock, so entry n of handlers and entry n of
// messages belong to the same delivery.
class Recorder : public BHandler
{
public:
	Recorder(const char* name, Received* received) : BHandler(name), fReceived(received) {}
	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> guard(fReceived->lock);
		fReceived->handlers.push_back(Name());
		fReceived->messages.push_back(*message);
	}
	Received* fReceived;
};

class RecordingLooper : public BLooper
{
public:
	explicit RecordingLooper(Received* received) : BLooper("looper"), fRecorder("looper", received)
	{
	}
	// fRecorder is not attached to the looper. It is called directly, so both loopers of the
	// fixture record themselves under the name "looper".
	void MessageReceived(BMessage* message) override { fRecorder.MessageReceived(message); }
	Recorder fRecorder;
};

class InvokerTest : public testing::Test
{
protected:
	void SetUp() override
	{
		fLooper = new RecordingLooper(&fReceived);
		fHandler = new Recorder("handler", &fReceived);
		fOther = new RecordingLooper(&fReceived);
		// Attached before Run(), so the handler is in place before the first message is
		// dispatched.
		fLooper->AddHandler(fHandler);
		fLooper->Run();
		fOther->Run();
	}
	void TearDown() override
	{
		// Quit() needs the lock. A test that quits one of the loopers itself must set its pointer
		// to null, or this loop would call Lock() on a deleted object.
		for (BLooper* looper : {fLooper, fOther}) {
			if (looper != nullptr && looper->Lock())
				looper->Quit();
		}
		// Loopers do not own their handlers; once its looper is gone it goes alone.
		delete fHandler;
	}

	// Loopers and handler hold its address, so TearDown() has to end them before the fixture's
	// members are destroyed.
	Received fReceived;
	RecordingLooper* fLooper = nullptr;
	Recorder* fHandler = nullptr;
	RecordingLooper* fOther = nullptr;
};

} // namespace

TEST_F(InvokerTest, TargetsAreSetAsHandlerLooperOrBoth)
{
	// Built inside the test because the pointers exist only after SetUp(). Status and receiver are
	// separate columns: "neither" is accepted with B_OK and still leaves no target.
	struct Row
	{
		const char* label;
		const BHandler* handler;
		const BLooper* looper;
		status_t expected;
		const char* receiver; // null: no target
	} rows[] = {
	        {"handler alone", fHandler, nullptr, B_OK, "handler"},
	        {"handler in its looper", fHandler, fLooper, B_OK, "handler"},
	        {"looper alone", nullptr, fLooper, B_OK, "looper"},
	        {"looper as handler", fLooper, nullptr, B_OK, "looper"},
	        {"handler in another looper", fHandler, fOther, B_MISMATCHED_VALUES, nullptr},
	        {"neither", nullptr, nullptr, B_OK, nullptr},
	};
	for (const Row& row : rows) {
		// A fresh invoker without a target for each row, so a refused SetTarget() leaves Target()
		// null instead of an earlier row's handler.
		BInvoker invoker(new BMessage('INVK'), nullptr);
		EXPECT_EQ(invoker.SetTarget(row.handler, row.looper), row.expected) << row.label;
		// The rows share fReceived, so each one counts from what is already there: the third
		// starts at 2 and waits for 3.
		size_t before = fReceived.Count();
		status_t invoked = invoker.Invoke();
		if (row.receiver == nullptr) {
			EXPECT_EQ(invoked, B_BAD_PORT_ID) << row.label;
			EXPECT_EQ(invoker.Target(), nullptr) << row.label;
			continue;
		}
		ASSERT_EQ(invoked, B_OK) << row.label;
		ASSERT_TRUE(WaitUntil([&] { return fReceived.Count() == before + 1; })) << row.label;
		// Taken only after the wait, because Count() locks the same mutex and std::mutex is not
		// recursive.
		std::lock_guard<std::mutex> guard(fReceived.lock);
		EXPECT_EQ(fReceived.handlers.back(), row.receiver) << row.label;
		EXPECT_EQ(fReceived.messages.back().what, uint32('INVK')) << row.label;
	}
}

TEST_F(InvokerTest, InvokePostsACopyThatTellsItsSource)
{
	BMessage* message = new BMessage('BTTN');
	message->AddInt32("value", 3);
	BInvoker invoker(message, fHandler, fLooper);
	// Same pointer, not a copy: the invoker keeps the message it was given and frees it, so the
	// test does not delete it.
	EXPECT_EQ(invoker.Message(), message);
	EXPECT_EQ(invoker.Command(), uint32('BTTN'));
	BLooper* looper = nullptr;
	EXPECT_EQ(invoker.Target(&looper), fHandler);
	EXPECT_EQ(looper, fLooper);

	ASSERT_EQ(invoker.Invoke(), B_OK);
	ASSERT_EQ(invoker.Invoke(), B_OK);
	BMessage other('OTHR');
	// A message passed to Invoke() is sent in place of the invoker's own. It lives on the stack
	// and stays the caller's.
	ASSERT_EQ(invoker.Invoke(&other), B_OK);
	ASSERT_TRUE(WaitUntil([&] { return fReceived.Count() == 3; }));
	EXPECT_FALSE(message->HasPointer("source")) << "the invoker's own message is not changed";

	std::lock_guard<std::mutex> guard(fReceived.lock);
	const uint32 whats[] = {'BTTN', 'BTTN', 'OTHR'};
	for (size_t index = 0; index < 3; index++) {
		const BMessage& received = fReceived.messages[index];
		EXPECT_EQ(received.what, whats[index]);
		void* source = nullptr;
		int32 count = 0;
		type_code type;
		ASSERT_EQ(received.FindPointer("source", &source), B_OK);
		EXPECT_EQ(source, &invoker);
		// Checked on the second 'BTTN' as well: if Invoke() stamped its own message instead of a
		// copy, the second delivery would carry two "when" items.
		ASSERT_EQ(received.GetInfo("when", &type, &count), B_OK);
		EXPECT_EQ(count, 1) << "one time stamp per copy";
	}
}

TEST_F(InvokerTest, WithoutAMessageOrALiveTargetInvokeFails)
{
	BInvoker empty;
	EXPECT_EQ(empty.Invoke(), B_BAD_VALUE);
	EXPECT_EQ(empty.Command(), 0u);

	// Only a looper is given, so the looper itself is the target that goes away below.
	BInvoker invoker(new BMessage('GONE'), fOther);
	ASSERT_TRUE(fOther->Lock());
	fOther->Quit();
	// Quit() has deleted the looper; null makes TearDown() skip it.
	fOther = nullptr;
	EXPECT_EQ(invoker.Invoke(), B_BAD_PORT_ID);
	EXPECT_EQ(invoker.Target(), nullptr);

	// Replacing the message deletes the old one (the leak check sees it otherwise).
	invoker.SetMessage(new BMessage('NEW1'));
	// Null is a valid argument too: it leaves the invoker without a message.
	invoker.SetMessage(nullptr);
	EXPECT_EQ(invoker.Message(), nullptr);
}
