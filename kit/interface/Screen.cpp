// The screen, as the display reports it.
#include <interface/Screen.h>

#include <display/private/Display.h>

const screen_id B_MAIN_SCREEN_ID = {0};

BScreen::BScreen(screen_id id)
    : fID(id), fValid(id.id == B_MAIN_SCREEN_ID.id && BPrivate::Display::ScreenStatus() == B_OK)
{
}

// Every window is on the one screen there is.
BScreen::BScreen(BWindow*)
    : fID(B_MAIN_SCREEN_ID), fValid(BPrivate::Display::ScreenStatus() == B_OK)
{
}

BScreen::~BScreen()
{
}

bool
BScreen::IsValid()
{
	return fValid;
}

status_t
BScreen::SetToNext()
{
	return B_ERROR;
}

BRect
BScreen::Frame()
{
	if (!fValid)
		return BRect();
	return BPrivate::Display::Default()->ScreenFrame();
}

color_space
BScreen::ColorSpace()
{
	return fValid ? B_RGB32 : B_NO_COLOR_SPACE;
}

screen_id
BScreen::ID()
{
	return fID;
}
