// A program on a real X server outlives the server's refusal of a request.
#include "XSession.h"

#include <display/private/SdlDisplay.h>

#include <gtest/gtest.h>

#include <cstdlib>

// Last: its macros (None, Bool, Status) would clash with the names above.
#include <X11/Xlib.h>

TEST(X11Errors, ARefusedRequestDoesNotEndTheProgram)
{
	XSession session;
	ASSERT_EQ(B_OK, session.Start(DISPLAY_TESTS_OPENBOX_RC));
	setenv("DISPLAY", session.DisplayName().c_str(), 1);
	setenv("SDL_VIDEODRIVER", "x11", 1);

	BPrivate::SdlDisplay display;
	ASSERT_EQ(B_OK, display.InitCheck());

	// A window that no longer exists, as when a focus or drag message races its window's
	// end: the default handler would end the process here.
	Display* connection = XOpenDisplay(session.DisplayName().c_str());
	ASSERT_NE(nullptr, connection);
	const Window gone = 0x7ffffff;
	XRaiseWindow(connection, gone);
	XSync(connection, False);
	XCloseDisplay(connection);

	EXPECT_TRUE(display.ScreenFrame().IsValid());
}
