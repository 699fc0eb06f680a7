// Shared helpers for tests that put views in real windows and read back their pixels.
#ifndef TESTS_KIT_INTERFACE_WINDOW_FIXTURE_H
#define TESTS_KIT_INTERFACE_WINDOW_FIXTURE_H

#include "TestColors.h"

#include <interface/Bitmap.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <testing/TestDriver.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// The colour of a pixel of a B_RGB32 bitmap (bytes blue, green, red, alpha).
inline rgb_color
BitmapColor(const BBitmap& bitmap, int32 x, int32 y)
{
	const uint8* row = (const uint8*)bitmap.Bits() + y * bitmap.BytesPerRow();
	return rgb_color{row[x * 4 + 2], row[x * 4 + 1], row[x * 4], row[x * 4 + 3]};
}

// Owns windows made by a test and quits those still alive when the test ends.
class WindowTest : public ::testing::Test
{
protected:
	BWindow* MakeWindow(BRect frame, const char* title = "Test", window_type type = B_TITLED_WINDOW,
	                    uint32 flags = 0)
	{
		BWindow* window = new BWindow(frame, title, type, flags);
		fWindows.push_back(window);
		return window;
	}

	// Shows the window and waits until it has drawn.
	void ShowAndWait(BWindow* window)
	{
		window->Show();
		ASSERT_EQ(TestDriver::WaitIdle(window), B_OK);
	}

	void Forget(BWindow* window)
	{
		fWindows.erase(std::remove(fWindows.begin(), fWindows.end(), window), fWindows.end());
	}

	void TearDown() override
	{
		std::vector<BWindow*> alive = TestDriver::Windows();
		for (BWindow* window : fWindows) {
			if (std::find(alive.begin(), alive.end(), window) == alive.end())
				continue;
			if (window->Lock())
				window->Quit();
		}
		fWindows.clear();
	}

	PixelImage Pixels(BWindow* window)
	{
		PixelImage image;
		EXPECT_EQ(TestDriver::WaitIdle(window), B_OK);
		EXPECT_EQ(TestDriver::ReadWindowPixels(window, &image), B_OK);
		return image;
	}

	std::vector<BWindow*> fWindows;
};

#endif // TESTS_KIT_INTERFACE_WINDOW_FIXTURE_H
