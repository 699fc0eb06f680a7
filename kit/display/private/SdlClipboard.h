// The bridge between be_clipboard's plain text and the desktop's clipboard.
#ifndef _KIT_SDL_CLIPBOARD_H
#define _KIT_SDL_CLIPBOARD_H

#include <app/Clipboard.h>

#include <string>

namespace BPrivate {

class Display;

// SdlClipboard: installed in be_clipboard while the screen is up, so that text copied in
// the process can be pasted in any program of the desktop and the other way round. The
// clipboard calls it with its lock held, on the locking thread; the display runs the work
// on its own thread.
class SdlClipboard : public ClipboardTextBridge
{
public:
	explicit SdlClipboard(Display* display);
	~SdlClipboard() override;

	void Install();
	void Uninstall();

	bool ReadText(std::string* text) override;
	void WriteText(const char* text, size_t length) override;

private:
	Display* fDisplay;
	bool fInstalled;
	// The last text written, whole, and as the desktop holds it: up to its first null byte.
	std::string fWritten;
	std::string fWrittenAsHeld;
};

} // namespace BPrivate

#endif // _KIT_SDL_CLIPBOARD_H
