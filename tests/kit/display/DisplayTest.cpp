// The display's routing of input by its table of surfaces, and the pixels it keeps.
#include <display/private/HeadlessDisplay.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using BPrivate::DisplayClient;
using BPrivate::DisplayEvent;
using BPrivate::HeadlessDisplay;

namespace {

// Feeds hand-made input events into a headless display and checks which surface's client hears of
// them, then checks the pixels the display stores. The fixture shows two overlapping surfaces
// whose clients turn a delivered event into a word. Tests send events, fetch the words with a call
// that also empties the list, and compare, so a comparison covers what came since the previous
// fetch. Tests rely on front being active and on top at the start, because it was shown last.
class RecordingClient : public DisplayClient
{
public:
	void SurfaceInput(const DisplayEvent& event) override
	{
		// Indexed by event.kind, so the order has to match the values of DisplayEvent::Kind; a
		// kind inserted in the enum needs its word at the same position.
		const char* names[] = {"moved",  "down",  "up",        "wheel",       "key down",
		                       "key up", "close", "activated", "deactivated", "frame"};
		fEvents.push_back(names[event.kind]);
	}
	// Swaps the list with a fresh vector, so a second call without input in between returns
	// nothing.
	std::vector<std::string> Take()
	{
		std::vector<std::string> events;
		events.swap(fEvents);
		return events;
	}

private:
	std::vector<std::string> fEvents;
};

// Here buttons is the state once the event has happened: a press and the moves during it pass 1,
// the release passes 0.
DisplayEvent
Mouse(DisplayEvent::Kind kind, float x, float y, uint32 buttons)
{
	DisplayEvent event;
	event.kind = kind;
	event.where = BPoint(x, y);
	event.buttons = buttons;
	return event;
}

class DisplayTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The frames overlap from (50,50) to (99,99), edges included: (75,75) lies in both,
		// (10,10) only in back and (120,120) only in front.
		fBack = fDisplay.CreateSurface(&fBackClient, BRect(0, 0, 99, 99), "back", B_TITLED_WINDOW);
		fFront = fDisplay.CreateSurface(&fFrontClient, BRect(50, 50, 149, 149), "front",
		                                B_TITLED_WINDOW);
		fDisplay.ShowSurface(fBack, true);
		fDisplay.ShowSurface(fFront, true);
		// Words recorded while the surfaces were being shown are dropped, so a test starts with
		// empty lists.
		fBackClient.Take();
		fFrontClient.Take();
	}

	HeadlessDisplay fDisplay;
	RecordingClient fBackClient;
	RecordingClient fFrontClient;
	int32 fBack;
	int32 fFront;
};

TEST_F(DisplayTest, ThePointerGoesToTheFrontSurfaceUnderIt)
{
	struct Case
	{
		BPoint where;
		int32 surface;
	};
	// (99,99) is the last pixel of back but also lies in front, which wins. (149,149) is the last
	// pixel of front, as right and bottom edges belong to a frame, so (150,150) hits nothing.
	const Case cases[] = {
	        {BPoint(10, 10), fBack},    {BPoint(75, 75), fFront}, {BPoint(99, 99), fFront},
	        {BPoint(149, 149), fFront}, {BPoint(150, 150), -1},
	};
	for (const Case& row : cases) {
		EXPECT_EQ(fDisplay.SurfaceAt(row.where), row.surface) << row.where.x;
		fDisplay.DeliverInput(Mouse(DisplayEvent::MOUSE_MOVED, row.where.x, row.where.y, 0));
		// In the row that expects -1 neither id matches, so both clients must have stayed silent.
		EXPECT_EQ(fBackClient.Take().size(), row.surface == fBack ? 1u : 0u) << row.where.x;
		EXPECT_EQ(fFrontClient.Take().size(), row.surface == fFront ? 1u : 0u) << row.where.x;
	}
	// The position is kept although the last move reached no surface.
	EXPECT_EQ(fDisplay.PointerPosition(), BPoint(150, 150));
	EXPECT_EQ(fDisplay.ScreenFrame(), BRect(0, 0, 1023, 767));
}

TEST_F(DisplayTest, APressKeepsThePointerWithItsSurfaceAndActivatesIt)
{
	fDisplay.DeliverInput(Mouse(DisplayEvent::MOUSE_DOWN, 10, 10, 1));
	// Over the front surface and off every surface, the press still belongs to the back one.
	fDisplay.DeliverInput(Mouse(DisplayEvent::MOUSE_MOVED, 75, 75, 1));
	fDisplay.DeliverInput(Mouse(DisplayEvent::MOUSE_MOVED, 500, 500, 1));
	// The release still belongs to the press; the move after it is routed by position again.
	fDisplay.DeliverInput(Mouse(DisplayEvent::MOUSE_UP, 75, 75, 0));
	fDisplay.DeliverInput(Mouse(DisplayEvent::MOUSE_MOVED, 76, 76, 0));
	// The press brought the back surface to the front, so the last move is its too.
	const std::vector<std::string> back = {"activated", "down", "moved", "moved", "up", "moved"};
	const std::vector<std::string> front = {"deactivated"};
	EXPECT_EQ(fBackClient.Take(), back);
	EXPECT_EQ(fFrontClient.Take(), front);
	EXPECT_EQ(fDisplay.ActiveSurface(), fBack);
	EXPECT_EQ(fDisplay.SurfaceAt(BPoint(75, 75)), fBack);
}

TEST_F(DisplayTest, KeysGoToTheActiveSurfaceAndHidingPassesItOn)
{
	// No position is set: the active surface alone decides who gets a key.
	DisplayEvent key;
	key.kind = DisplayEvent::KEY_DOWN;
	fDisplay.DeliverInput(key);
	EXPECT_EQ(fFrontClient.Take(), std::vector<std::string>{"key down"});
	EXPECT_TRUE(fBackClient.Take().empty());

	// Front is active, so hiding it hands the keys to back, the one surface still shown.
	fDisplay.ShowSurface(fFront, false);
	EXPECT_EQ(fDisplay.ActiveSurface(), fBack);
	EXPECT_EQ(fDisplay.SurfaceAt(BPoint(120, 120)), -1) << "a hidden surface takes no input";
	fDisplay.DeliverInput(key);
	EXPECT_EQ(fFrontClient.Take(), std::vector<std::string>{"deactivated"});
	EXPECT_EQ(fBackClient.Take(), (std::vector<std::string>{"activated", "key down"}));

	fDisplay.DestroySurface(fBack);
	EXPECT_EQ(fDisplay.ActiveSurface(), -1) << "no shown surface is left to take the keys";
	fDisplay.DeliverInput(key);
	EXPECT_TRUE(fFrontClient.Take().empty());
}

TEST_F(DisplayTest, PresentCopiesOnlyTheDirtyPartWithinTheSurface)
{
	// The source has the size of back: 100 pixels of four bytes make the 400 bytes per row passed
	// below.
	std::vector<uint32> pixels(100 * 100, 0xff112233);
	// Both edges count, so this paints columns 10 to 12 of rows 20 and 21, which is 3 by 2 pixels.
	fDisplay.Present(fBack, pixels.data(), 100, 100, 400, BRect(10, 20, 12, 21));
	// Reaches past the surface and has to be cut to (95,95)-(99,99), 5 by 5 pixels.
	fDisplay.Present(fBack, pixels.data(), 100, 100, 400, BRect(95, 95, 300, 300));
	BPrivate::SurfacePixels copy;
	ASSERT_EQ(fDisplay.ReadSurface(fBack, &copy), B_OK);
	ASSERT_EQ(copy.width, 100);
	ASSERT_EQ(copy.height, 100);
	int32 painted = 0;
	for (uint32 pixel : copy.pixels)
		painted += pixel == 0xff112233;
	EXPECT_EQ(painted, 3 * 2 + 5 * 5);
	EXPECT_EQ(copy.pixels[20 * 100 + 10], 0xff112233u);
	// Row 22 lies just below the first painted rectangle and must still hold 0.
	EXPECT_EQ(copy.pixels[22 * 100 + 10], 0u);
	EXPECT_EQ(fDisplay.ReadSurface(999, &copy), B_BAD_VALUE);
	std::string text;
	EXPECT_EQ(fDisplay.GetClipboardText(&text), B_UNSUPPORTED) << "headless has no clipboard";
}

} // namespace

namespace {

TEST_F(DisplayTest, AModalSurfaceKeepsThePointerAndTheKeys)
{
	RecordingClient modalClient;
	int32 modal = fDisplay.CreateSurface(&modalClient, BRect(300, 300, 399, 399), "alert",
	                                     B_MODAL_WINDOW);
	fDisplay.ShowSurface(modal, true);
	EXPECT_EQ(fDisplay.ActiveSurface(), modal);
	// Showing the modal surface moved the activation, so the words so far are dropped and the
	// checks below see only what the clicks cause.
	fFrontClient.Take();
	modalClient.Take();

	// Clicks on other surfaces reach nobody and activate nothing.
	fDisplay.DeliverInput(Mouse(DisplayEvent::MOUSE_DOWN, 75, 75, 1));
	fDisplay.DeliverInput(Mouse(DisplayEvent::MOUSE_UP, 75, 75, 0));
	// An explicit request is refused as well while the modal surface is shown.
	fDisplay.ActivateSurface(fBack);
	EXPECT_EQ(fFrontClient.Take(), std::vector<std::string>{});
	EXPECT_TRUE(fBackClient.Take().empty());
	EXPECT_EQ(fDisplay.ActiveSurface(), modal);
	// A surface shown meanwhile does not take the keys either.
	fDisplay.ShowSurface(fFront, false);
	// Repeats the step that made front active in the fixture.
	fDisplay.ShowSurface(fFront, true);
	EXPECT_EQ(fDisplay.ActiveSurface(), modal);

	fDisplay.DeliverInput(Mouse(DisplayEvent::MOUSE_DOWN, 310, 310, 1));
	fDisplay.DeliverInput(Mouse(DisplayEvent::MOUSE_UP, 310, 310, 0));
	// There is no "activated" before the press, because the modal surface already was active.
	EXPECT_EQ(modalClient.Take(), (std::vector<std::string>{"down", "up"}));

	// Once it is gone, the others get input again.
	fDisplay.DestroySurface(modal);
	// Any remaining surface will do; the test does not fix which one takes over.
	EXPECT_NE(fDisplay.ActiveSurface(), -1);
	fDisplay.DeliverInput(Mouse(DisplayEvent::MOUSE_MOVED, 75, 75, 0));
	// Words about activation may come before the move, so only the last one is compared.
	EXPECT_EQ(fFrontClient.Take().back(), "moved");
}

} // namespace
