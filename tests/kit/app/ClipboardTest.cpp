// BClipboard: committing and reverting typed data, counting changes, locking, the bridge.
#include "AppTestSupport.h"

#include <app/Clipboard.h>
#include <kernel/OS.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string
TextOf(BMessage* data)
{
	const void* text;
	ssize_t length;
	if (data == nullptr || data->FindData("text/plain", B_MIME_TYPE, &text, &length) != B_OK)
		return "<none>";
	return std::string(static_cast<const char*>(text), size_t(length));
}

void
PutText(BClipboard& clipboard, const std::string& text)
{
	ASSERT_TRUE(clipboard.Lock());
	clipboard.Clear();
	clipboard.Data()->AddData("text/plain", B_MIME_TYPE, text.data(), ssize_t(text.size()));
	clipboard.Commit();
	clipboard.Unlock();
}

// Stands in for a display's system clipboard.
class FakeSystem : public ClipboardTextBridge
{
public:
	bool ReadText(std::string* text) override
	{
		if (!fHasText)
			return false;
		*text = fText;
		return true;
	}
	void WriteText(const char* text, size_t length) override
	{
		fText.assign(text, length);
		fHasText = true;
		fWrites++;
	}

	std::string fText;
	bool fHasText = false;
	int fWrites = 0;
};

// A system clipboard whose ReadText holds the locking thread until the test lets it go.
class HoldingSystem : public ClipboardTextBridge
{
public:
	bool ReadText(std::string*) override
	{
		fInside = true;
		WaitUntil([this] { return fRelease.load(); });
		return false;
	}
	void WriteText(const char*, size_t) override {}

	std::atomic<bool> fInside{false};
	std::atomic<bool> fRelease{false};
};

// Whether the thread sleeps in the kernel, as one waiting for a lock does.
bool
IsSleeping(thread_id thread)
{
	std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
	std::string line;
	std::getline(stat, line);
	size_t end = line.rfind(')');
	return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'S';
}

} // namespace

TEST(Clipboard, CommittedDataIsWhatTheNextLockSees)
{
	BClipboard clipboard("test");
	uint32 count = clipboard.LocalCount();
	PutText(clipboard, "<font color=#ff0000>a</font>");
	EXPECT_EQ(clipboard.LocalCount(), count + 1);

	ASSERT_TRUE(clipboard.Lock());
	EXPECT_EQ(TextOf(clipboard.Data()), "<font color=#ff0000>a</font>");
	// Uncommitted changes go back with Revert, and are not seen by the next lock.
	clipboard.Clear();
	EXPECT_EQ(TextOf(clipboard.Data()), "<none>");
	clipboard.Revert();
	EXPECT_EQ(TextOf(clipboard.Data()), "<font color=#ff0000>a</font>");
	clipboard.Clear();
	clipboard.Unlock();

	ASSERT_TRUE(clipboard.Lock());
	EXPECT_EQ(TextOf(clipboard.Data()), "<font color=#ff0000>a</font>");
	clipboard.Unlock();
	EXPECT_EQ(clipboard.LocalCount(), count + 1);
}

TEST(Clipboard, WithoutTheLockNothingIsReachable)
{
	BClipboard clipboard("test");
	EXPECT_EQ(clipboard.Data(), nullptr);
	EXPECT_EQ(clipboard.Clear(), B_NOT_ALLOWED);
	EXPECT_EQ(clipboard.Commit(), B_NOT_ALLOWED);
	EXPECT_EQ(clipboard.Revert(), B_NOT_ALLOWED);

	// Another thread's lock does not count for this one.
	ASSERT_TRUE(clipboard.Lock());
	std::thread other([&] {
		EXPECT_FALSE(clipboard.IsLocked());
		EXPECT_EQ(clipboard.Data(), nullptr);
	});
	other.join();
	clipboard.Unlock();
}

TEST(Clipboard, ThreadsTakeTurnsAndEveryCommitCounts)
{
	BClipboard clipboard("test");
	const int THREADS = 4;
	const int ROUNDS = 200;
	std::vector<std::thread> threads;
	std::atomic<int> torn{0};
	for (int thread = 0; thread < THREADS; thread++) {
		threads.emplace_back([&, thread] {
			for (int round = 0; round < ROUNDS; round++) {
				ASSERT_TRUE(clipboard.Lock());
				ASSERT_TRUE(clipboard.Lock()) << "the lock is recursive";
				clipboard.Clear();
				std::string text = std::to_string(thread) + ":" + std::to_string(round);
				clipboard.Data()->AddData("text/plain", B_MIME_TYPE, text.data(),
				                          ssize_t(text.size()));
				clipboard.Data()->AddInt32("thread", thread);
				// Nobody else can change the data between these lines.
				int32 owner = -1;
				if (clipboard.Data()->FindInt32("thread", &owner) != B_OK || owner != thread)
					torn++;
				clipboard.Commit();
				clipboard.Unlock();
				clipboard.Unlock();
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(torn.load(), 0);
	EXPECT_EQ(clipboard.LocalCount(), uint32(THREADS * ROUNDS));
}

TEST(Clipboard, ABridgeCarriesTextBothWays)
{
	BClipboard clipboard("test");
	FakeSystem system;
	clipboard._SetTextBridge(&system);

	PutText(clipboard, "copied here");
	EXPECT_EQ(system.fText, "copied here");
	EXPECT_EQ(system.fWrites, 1);

	// Another program puts text on the system clipboard: the next lock sees it.
	uint32 count = clipboard.LocalCount();
	system.fText = "copied elsewhere";
	ASSERT_TRUE(clipboard.Lock());
	EXPECT_EQ(TextOf(clipboard.Data()), "copied elsewhere");
	clipboard.Unlock();
	EXPECT_EQ(clipboard.LocalCount(), count + 1);

	// The same text again is no change.
	ASSERT_TRUE(clipboard.Lock());
	clipboard.Unlock();
	EXPECT_EQ(clipboard.LocalCount(), count + 1);
	clipboard._SetTextBridge(nullptr);
}

TEST(Clipboard, RemovingTheBridgeWaitsForTheThreadInsideIt)
{
	BClipboard clipboard("test");
	auto* system = new HoldingSystem;
	clipboard._SetTextBridge(system);
	std::thread reader([&] {
		if (clipboard.Lock())
			clipboard.Unlock();
	});
	ASSERT_TRUE(WaitUntil([&] { return system->fInside.load(); }));

	// A display removes its bridge and then deletes it.
	std::atomic<thread_id> removerThread{-1};
	std::atomic<bool> removed{false};
	std::thread remover([&] {
		removerThread = find_thread(nullptr);
		clipboard._SetTextBridge(nullptr);
		removed = true;
		delete system;
	});
	// The removal either returns at once, under the reader's feet, or waits for the lock.
	EXPECT_TRUE(WaitUntil(
	        [&] { return removed || (removerThread >= 0 && IsSleeping(removerThread)); }));
	EXPECT_FALSE(removed) << "the bridge was removed while a thread was still inside it";
	if (!removed)
		system->fRelease = true;
	reader.join();
	remover.join();
}

TEST(Clipboard, TheProcessClipboardExists)
{
	ASSERT_NE(be_clipboard, nullptr);
	EXPECT_STREQ(be_clipboard->Name(), "system");
	PutText(*be_clipboard, "shared");
	ASSERT_TRUE(be_clipboard->Lock());
	EXPECT_EQ(TextOf(be_clipboard->Data()), "shared");
	be_clipboard->Unlock();
}

TEST(Clipboard, ACommitWithoutTextEmptiesTheSystemsText)
{
	BClipboard clipboard("test");
	FakeSystem system;
	clipboard._SetTextBridge(&system);
	struct Case
	{
		const char* name;
		// What the copy adds: empty text (which a fixed-size field cannot hold), or a colour.
		bool colour;
	};
	const Case cases[] = {{"an empty text", false}, {"a colour alone", true}};
	for (const Case& row : cases) {
		PutText(clipboard, "copied before");
		ASSERT_EQ(system.fText, "copied before");
		ASSERT_TRUE(clipboard.Lock());
		clipboard.Clear();
		if (row.colour) {
			rgb_color color = {16, 171, 205, 255};
			clipboard.Data()->AddData("RGBColor", B_RGB_COLOR_TYPE, &color, sizeof(color));
		} else
			clipboard.Data()->AddData("text/plain", B_MIME_TYPE, "", 0);
		clipboard.Commit();
		clipboard.Unlock();
		EXPECT_EQ(system.fText, "") << row.name;
		// The earlier text is not taken back from the system as another program's.
		ASSERT_TRUE(clipboard.Lock());
		EXPECT_EQ(TextOf(clipboard.Data()), "") << row.name;
		clipboard.Unlock();
	}
	clipboard._SetTextBridge(nullptr);
}
