// Keeps a program on an X server alive through the server's refusals of single requests.
#ifndef _KIT_X11_ERROR_HANDLER_H
#define _KIT_X11_ERROR_HANDLER_H

namespace BPrivate {

// Call before the display's X connection is opened. Xlib's own handler ends the process on
// any refused request, and a request about a window that another client has just destroyed (a
// focus or activation message, a drag's target) is refused in normal use.
void InstallX11ErrorHandler();

} // namespace BPrivate

#endif // _KIT_X11_ERROR_HANDLER_H
