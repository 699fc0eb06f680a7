// The bridge between be_clipboard's plain text and the desktop's clipboard.
#include <display/private/SdlClipboard.h>

#include <display/private/Display.h>

#include <cstdio>
#include <cstring>

namespace BPrivate {

SdlClipboard::SdlClipboard(Display* display) : fDisplay(display), fInstalled(false)
{
}

SdlClipboard::~SdlClipboard()
{
	Uninstall();
}

void
SdlClipboard::Install()
{
	be_clipboard->_SetTextBridge(this);
	fInstalled = true;
}

void
SdlClipboard::Uninstall()
{
	if (!fInstalled)
		return;
	be_clipboard->_SetTextBridge(nullptr);
	fInstalled = false;
}

bool
SdlClipboard::ReadText(std::string* text)
{
	if (fDisplay->GetClipboardText(text) != B_OK)
		return false;
	// Still the process's own text: the desktop cut it at a null byte, the process did not.
	if (*text == fWrittenAsHeld)
		*text = fWritten;
	return true;
}

void
SdlClipboard::WriteText(const char* text, size_t length)
{
	// The desktop's clipboard holds C strings: the text ends at its first null byte.
	std::string copy(text, strnlen(text, length));
	status_t status = fDisplay->SetClipboardText(copy);
	if (status != B_OK) {
		fprintf(stderr, "kit: the desktop's clipboard refused the text: %s\n",
		        strerror_status(status));
		return;
	}
	fWritten.assign(text, length);
	fWrittenAsHeld = copy;
}

} // namespace BPrivate
