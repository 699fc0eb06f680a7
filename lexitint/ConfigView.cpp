// The colour settings panel: its layout, and the colour set it loads and saves.
#include "ConfigView.h"

#include "DragView.h"
#include "TPreferences.h"

#include <addon/AddOnMessages.h>
#include <app/AppDefs.h>
#include <app/Application.h>
#include <interface/Box.h>
#include <interface/Button.h>
#include <interface/StringView.h>

#include <cstring>

namespace {

const float SWATCH_WIDTH = 130;
const float SWATCH_HEIGHT = 25;
const float GRID_LEFT = 10;
const float GRID_TOP = 70;
const float COLUMN_STEP = 135;
const float ROW_STEP = 30;

} // namespace

ConfigView::ConfigView(BRect frame, BString name)
    : BView(frame, "", B_FOLLOW_ALL_SIDES, 0), fName(name)
{
	SetViewColor(216, 216, 216, 255);

	BBox* box = new BBox(Bounds(), nullptr, B_FOLLOW_LEFT | B_FOLLOW_TOP,
	                     B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
	AddChild(box);

	float width = box->Bounds().right;
	fPickButton = new BButton(BRect(width - 100, 20, width - 20, 40), "", "Pick Color",
	                          new BMessage(PICK_COLOR_CLICKED), B_FOLLOW_RIGHT,
	                          B_WILL_DRAW | B_NAVIGABLE);
	box->AddChild(fPickButton);

	struct SwatchPlace
	{
		const char* label;
		DragView** field;
	};
	const SwatchPlace columns[2][6] = {
	        {{"Background Color", &fBackgroundSwatch},
	         {"Text Color", &fTextSwatch},
	         {"String Color", &fStringSwatch},
	         {"Comment Color", &fCommentSwatch},
	         {"Color 1", &fColorSwatches[0]},
	         {"Color 2", &fColorSwatches[1]}},
	        {{"Color 3", &fColorSwatches[2]},
	         {"Color 4", &fColorSwatches[3]},
	         {"Color 5", &fColorSwatches[4]},
	         {"Color 6", &fColorSwatches[5]},
	         {"Color 7", &fColorSwatches[6]},
	         {"Color 8", &fColorSwatches[7]}},
	};
	float x = GRID_LEFT;
	for (const auto& column : columns) {
		float y = GRID_TOP;
		for (const SwatchPlace& place : column) {
			*place.field =
			        new DragView(BRect(x, y, x + SWATCH_WIDTH, y + SWATCH_HEIGHT), place.label);
			box->AddChild(*place.field);
			y += ROW_STEP;
		}
		x += COLUMN_STEP;
	}

	BRect line = box->Bounds();
	line.InsetBy(5, 5);
	line.left += 5;
	line.top += 15;
	line.bottom = line.top + 10;
	// Both lines overlap the button. They go in behind it, so that the whole button shows
	// and takes the clicks; on top of it they would leave it three pixels to click.
	box->AddChild(new BStringView(line, "StringView", (name + " V1.0").String()), fPickButton);
	line.top = line.bottom + 4;
	line.bottom = line.top + 14;
	box->AddChild(new BStringView(line, "StringView", "Colour settings for Lexitint"), fPickButton);

	fBackgroundSwatch->SetColor(make_color(255, 255, 255));
	fTextSwatch->SetColor(make_color(0, 0, 0));
	fStringSwatch->SetColor(make_color(160, 160, 160));
	fCommentSwatch->SetColor(make_color(255, 0, 0));
	fColorSwatches[0]->SetColor(make_color(0, 0, 255));
	for (int32 index = 1; index < 8; index++)
		fColorSwatches[index]->SetColor(make_color(0, 0, 0));

	// The store rewrites the file with what it read when it goes, at the end of this block.
	TPreferences preferences(_PreferencesName().String());
	BMessage colors;
	if (preferences.FindMessage("Colors", &colors) != B_OK)
		return;
	for (const KeyedSwatch& entry : _KeyedSwatches()) {
		const void* data;
		ssize_t size;
		// An item too short for a colour leaves the default rather than being read past.
		if (colors.FindData(entry.key, B_RGB_COLOR_TYPE, &data, &size) != B_OK ||
		    size < ssize_t(sizeof(rgb_color)))
			continue;
		rgb_color color;
		memcpy(&color, data, sizeof(color));
		entry.swatch->SetColor(color);
	}
}

ConfigView::~ConfigView()
{
	// The swatches are still there: the base destructor deletes them after this.
	TPreferences preferences(_PreferencesName().String());
	BMessage colors(B_PASTE);
	for (const KeyedSwatch& entry : _KeyedSwatches()) {
		rgb_color color = entry.swatch->GetColor();
		colors.AddData(entry.key, B_RGB_COLOR_TYPE, &color, sizeof(color));
	}
	preferences.SetMessage("Colors", &colors);
}

void
ConfigView::MessageReceived(BMessage* message)
{
	if (message->what != PICK_COLOR_CLICKED) {
		BView::MessageReceived(message);
		return;
	}
	// The host answers, or not, on its own thread; nothing here waits for it.
	if (be_app != nullptr)
		be_app->PostMessage(PICK_COLOR_REQUEST);
}

void
ConfigView::AttachedToWindow()
{
	fPickButton->SetTarget(this);
}

std::array<ConfigView::KeyedSwatch, 12>
ConfigView::_KeyedSwatches() const
{
	return {{
	        {"BG", fBackgroundSwatch},
	        {"Text", fTextSwatch},
	        {"String", fStringSwatch},
	        {"Comment", fCommentSwatch},
	        {"1", fColorSwatches[0]},
	        {"2", fColorSwatches[1]},
	        {"3", fColorSwatches[2]},
	        {"4", fColorSwatches[3]},
	        {"5", fColorSwatches[4]},
	        {"6", fColorSwatches[5]},
	        {"7", fColorSwatches[6]},
	        {"8", fColorSwatches[7]},
	}};
}

BString
ConfigView::_PreferencesName() const
{
	return BString("Quillet/") + fName + "_prefs";
}
