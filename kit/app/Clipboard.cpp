// BClipboard: data for copy and paste, as a message of typed fields.
#include <app/Clipboard.h>

namespace {

const char* const TEXT_FIELD = "text/plain";

} // namespace

static BClipboard sClipboard("system");
BClipboard* be_clipboard = &sClipboard;

BClipboard::BClipboard(const char* name, bool /*transient*/) : fName(name != nullptr ? name : "")
{
}

BClipboard::~BClipboard() = default;

const char*
BClipboard::Name() const
{
	return fName.c_str();
}

bool
BClipboard::Lock()
{
	if (fLock.Lock() != B_OK)
		return false;
	// Each outermost lock starts from the clipboard's content, as the system holds it now.
	if (fLock.Count() == 1) {
		_PullSystemText();
		fData = fCommitted;
	}
	return true;
}

void
BClipboard::Unlock()
{
	fLock.Unlock();
}

bool
BClipboard::IsLocked() const
{
	return fLock.IsLocked();
}

status_t
BClipboard::Clear()
{
	if (!IsLocked())
		return B_NOT_ALLOWED;
	fData.MakeEmpty();
	fData.what = 0;
	return B_OK;
}

status_t
BClipboard::Commit()
{
	if (!IsLocked())
		return B_NOT_ALLOWED;
	fCommitted = fData;
	fCount++;
	ClipboardTextBridge* bridge = fBridge;
	if (bridge != nullptr) {
		const void* text;
		ssize_t length;
		// Without text, the desktop's clipboard is emptied too: it must not keep the text of
		// an earlier copy, which the next lock would then take back as another program's.
		if (fCommitted.FindData(TEXT_FIELD, B_MIME_TYPE, &text, &length) == B_OK)
			bridge->WriteText(static_cast<const char*>(text), size_t(length));
		else
			bridge->WriteText("", 0);
	}
	return B_OK;
}

status_t
BClipboard::Revert()
{
	if (!IsLocked())
		return B_NOT_ALLOWED;
	fData = fCommitted;
	return B_OK;
}

BMessage*
BClipboard::Data() const
{
	if (!IsLocked())
		return nullptr;
	return const_cast<BMessage*>(&fData);
}

uint32
BClipboard::LocalCount() const
{
	return fCount;
}

uint32
BClipboard::SystemCount() const
{
	return LocalCount();
}

void
BClipboard::_SetTextBridge(ClipboardTextBridge* bridge)
{
	// The bridge is only used with the lock held, so once this returns no thread is still
	// inside the one it replaced, and its owner may delete it.
	fLock.Lock();
	fBridge = bridge;
	fLock.Unlock();
}

void
BClipboard::_PullSystemText()
{
	ClipboardTextBridge* bridge = fBridge;
	if (bridge == nullptr)
		return;
	std::string text;
	if (!bridge->ReadText(&text))
		return;
	const void* current;
	ssize_t length;
	if (fCommitted.FindData(TEXT_FIELD, B_MIME_TYPE, &current, &length) == B_OK &&
	    size_t(length) == text.size() &&
	    text.compare(0, text.size(), static_cast<const char*>(current), size_t(length)) == 0)
		return;
	// Another program changed the system clipboard: its text is the content now.
	fCommitted.MakeEmpty();
	fCommitted.what = 0;
	fCommitted.AddData(TEXT_FIELD, B_MIME_TYPE, text.data(), ssize_t(text.size()), false);
	fCount++;
}
