// A display without a screen.
#include <display/private/HeadlessDisplay.h>

namespace BPrivate {

HeadlessDisplay::HeadlessDisplay()
{
}

BRect
HeadlessDisplay::ScreenFrame() const
{
	return BRect(0, 0, 1023, 767);
}

} // namespace BPrivate
