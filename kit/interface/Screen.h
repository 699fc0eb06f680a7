// The screen the windows are shown on.
#ifndef _SCREEN_H
#define _SCREEN_H

#include <interface/GraphicsDefs.h>
#include <interface/Rect.h>

struct screen_id
{
	int32 id;
};

extern const screen_id B_MAIN_SCREEN_ID;

class BWindow;

// BScreen: the frame of a screen in screen coordinates. The headless display is one screen of
// 1024 by 768 pixels, (0, 0, 1023, 767). Not valid when the session's screen could not be
// opened: a program that needs a window should then give up rather than run unseen.
class BScreen
{
public:
	BScreen(screen_id id = B_MAIN_SCREEN_ID);
	BScreen(BWindow* window);
	~BScreen();

	bool IsValid();
	status_t SetToNext();
	BRect Frame();
	color_space ColorSpace();
	screen_id ID();

private:
	screen_id fID;
	bool fValid;
};

#endif // _SCREEN_H
