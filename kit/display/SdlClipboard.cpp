// The bridge between be_clipboard's plain text and the desktop's clipboard.
#include <display/SdlClipboard.h>

#include <display/Display.h>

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
	return fDisplay->GetClipboardText(text) == B_OK;
}

void
SdlClipboard::WriteText(const char* text, size_t length)
{
	// The desktop's clipboard holds C strings: the text ends at its first null byte.
	std::string copy(text, strnlen(text, length));
	status_t status = fDisplay->SetClipboardText(copy);
	if (status != B_OK)
		fprintf(stderr, "kit: the desktop's clipboard refused the text: %s\n",
		        strerror_status(status));
}

} // namespace BPrivate
