// Reports the X server's refusals of single requests instead of ending the process.
#include <display/private/X11ErrorHandler.h>

#include <X11/Xlib.h>

#include <cstdio>

namespace {

int
ReportError(Display* display, XErrorEvent* error)
{
	char text[128] = "";
	XGetErrorText(display, error->error_code, text, sizeof(text));
	fprintf(stderr, "kit: the X server refused request %d for resource 0x%lx (%s); going on\n",
	        error->request_code, error->resourceid, text);
	return 0;
}

} // namespace

void
BPrivate::InstallX11ErrorHandler()
{
	XSetErrorHandler(ReportError);
}
