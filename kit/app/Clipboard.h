// BClipboard: data for copy and paste, as a message of typed fields.
#ifndef _CLIPBOARD_H
#define _CLIPBOARD_H

#include <app/Message.h>
#include <app/private/RecursiveLock.h>
#include <kernel/OS.h>

#include <atomic>
#include <string>

// A display backend that owns the system's clipboard supplies its text through this
// bridge: ReadText is asked on Lock, and a plain text it returns replaces the "text/plain"
// field of the clipboard's data when it differs from what was last committed; WriteText
// receives the "text/plain" field on each Commit. Both are called with the clipboard
// locked, on the locking thread.
class ClipboardTextBridge
{
public:
	virtual ~ClipboardTextBridge() = default;
	// True when the system clipboard holds text, which is stored in text.
	virtual bool ReadText(std::string* text) = 0;
	virtual void WriteText(const char* text, size_t length) = 0;
};

// Threads. Lock() is recursive and may be taken from any thread; every other call needs it.
// Data() is the working copy of the clipboard's message: Clear() empties it, Commit() makes
// it the clipboard's content (and counts a change), Revert() goes back to the content.
class BClipboard
{
public:
	explicit BClipboard(const char* name, bool transient = false);
	virtual ~BClipboard();

	BClipboard(const BClipboard&) = delete;
	BClipboard& operator=(const BClipboard&) = delete;

	const char* Name() const;

	bool Lock();
	void Unlock();
	bool IsLocked() const;

	// B_NOT_ALLOWED when the calling thread does not hold the lock.
	status_t Clear();
	status_t Commit();
	status_t Revert();

	// Null when the calling thread does not hold the lock.
	BMessage* Data() const;

	// The number of commits so far.
	uint32 LocalCount() const;
	uint32 SystemCount() const;

	// Kit-internal: the display backend installs (or with null removes) its bridge. Waits
	// for the lock, so that a removed bridge is no longer in use when this returns.
	void _SetTextBridge(ClipboardTextBridge* bridge);

private:
	void _PullSystemText();

	std::string fName;
	BPrivate::RecursiveLock fLock;
	// Changed only with the lock held; read without it.
	std::atomic<uint32> fCount{0};
	BMessage fCommitted;
	BMessage fData;
	std::atomic<ClipboardTextBridge*> fBridge{nullptr};
};

extern BClipboard* be_clipboard;

#endif // _CLIPBOARD_H
