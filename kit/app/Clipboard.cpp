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
	thread_id self = find_thread(nullptr);
	std::unique_lock<std::mutex> state(fState);
	if (fOwner == self) {
		fLockCount++;
		return true;
	}
	fFree.wait(state, [this] { return fOwner < 0; });
	fOwner = self;
	fLockCount = 1;
	// Each lock starts from the clipboard's content, as the system holds it now.
	_PullSystemText();
	fData = fCommitted;
	return true;
}

void
BClipboard::Unlock()
{
	std::lock_guard<std::mutex> state(fState);
	if (fOwner != find_thread(nullptr))
		return;
	if (--fLockCount == 0) {
		fOwner = -1;
		fFree.notify_one();
	}
}

bool
BClipboard::IsLocked() const
{
	std::lock_guard<std::mutex> state(fState);
	return fOwner == find_thread(nullptr);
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
	std::lock_guard<std::mutex> state(fState);
	fCommitted = fData;
	fCount++;
	if (fBridge != nullptr) {
		const void* text;
		ssize_t length;
		if (fCommitted.FindData(TEXT_FIELD, B_MIME_TYPE, &text, &length) == B_OK)
			fBridge->WriteText(static_cast<const char*>(text), size_t(length));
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
	std::lock_guard<std::mutex> state(fState);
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
	std::lock_guard<std::mutex> state(fState);
	fBridge = bridge;
}

void
BClipboard::_PullSystemText()
{
	if (fBridge == nullptr)
		return;
	std::string text;
	if (!fBridge->ReadText(&text))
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
