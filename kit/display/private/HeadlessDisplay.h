// A display without a screen: it keeps every window's pixels in memory and takes its input
// from whoever drives the process.
#ifndef _KIT_HEADLESS_DISPLAY_H
#define _KIT_HEADLESS_DISPLAY_H

#include <display/private/Display.h>

namespace BPrivate {

// HeadlessDisplay: one screen of 1024 by 768 pixels; no clipboard of its own.
class HeadlessDisplay : public Display
{
public:
	HeadlessDisplay();
	BRect ScreenFrame() const override;
};

} // namespace BPrivate

#endif // _KIT_HEADLESS_DISPLAY_H
