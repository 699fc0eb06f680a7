// Laying out the find bar and reading what it asks.
#include "FindBar.h"

#include "BarField.h"

#include <app/Message.h>
#include <interface/Button.h>
#include <interface/CheckBox.h>
#include <interface/StringView.h>

const float FindBar::ROW_HEIGHT = 28;

namespace {

const float LABEL_WIDTH = 60;
const float FIELD_WIDTH = 200;

BMessage*
FindNext(bool backwards)
{
	BMessage* message = new BMessage(FindBar::MSG_FIND_NEXT);
	// The field is added for both directions, so a receiver finds it false for forwards as well.
	message->AddBool("shift", backwards);
	return message;
}

} // namespace

FindBar::FindBar(BRect frame)
    : BView(frame, "find bar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW),
      fReplacing(false)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	// x runs along the row, moving on by each control's width and a gap: the label is at 6, the
	// find field at 66, the first check box at 274 and the "<" button at 570.
	float x = 6;
	AddChild(new BStringView(BRect(x, 6, x + LABEL_WIDTH - 4, 22), "find label", "Find:"));
	x += LABEL_WIDTH;
	fFindField = new BarField(BRect(x, 4, x + FIELD_WIDTH, 23), "find", MSG_FIND_CHANGED,
	                          MSG_FIND_NEXT, MSG_CLOSE_BAR);
	AddChild(fFindField);
	x += FIELD_WIDTH + 8;
	fMatchCase = new BCheckBox(BRect(x, 5, x + 90, 22), "match case", "Match case",
	                           new BMessage(MSG_FIND_CHANGED));
	AddChild(fMatchCase);
	x += 94;
	fWholeWord = new BCheckBox(BRect(x, 5, x + 94, 22), "whole word", "Whole word",
	                           new BMessage(MSG_FIND_CHANGED));
	AddChild(fWholeWord);
	x += 98;
	fWrapAround = new BCheckBox(BRect(x, 5, x + 100, 22), "wrap around", "Wrap around",
	                            new BMessage(MSG_FIND_CHANGED));
	// Wrapping is on from the start. Setting the value does not invoke the control, so no message
	// is sent for it.
	fWrapAround->SetValue(B_CONTROL_ON);
	AddChild(fWrapAround);
	x += 104;
	AddChild(new BButton(BRect(x, 3, x + 34, 24), "previous", "<", FindNext(true)));
	AddChild(new BButton(BRect(x + 38, 3, x + 72, 24), "next", ">", FindNext(false)));

	// The second row, hidden until the bar is for replacing.
	fReplaceRow = new BView(BRect(0, ROW_HEIGHT, frame.Width(), 2 * ROW_HEIGHT - 1), "replace row",
	                        B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW);
	// The row covers 28 to 55 of the bar, just below the first row, and holds to the top so that
	// it stays there when the bar's height changes.
	fReplaceRow->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	// The row is a view with its own coordinates, so x starts over and the heights repeat those of
	// the first row.
	x = 6;
	fReplaceRow->AddChild(
	        new BStringView(BRect(x, 6, x + LABEL_WIDTH - 4, 22), "replace label", "Replace:"));
	x += LABEL_WIDTH;
	// The find field names MSG_FIND_CHANGED where this one passes 0: the replacement is no part of
	// what is searched for.
	fReplaceField = new BarField(BRect(x, 4, x + FIELD_WIDTH, 23), "replace", 0, MSG_REPLACE,
	                             MSG_CLOSE_BAR);
	fReplaceRow->AddChild(fReplaceField);
	x += FIELD_WIDTH + 8;
	fReplaceRow->AddChild(new BButton(BRect(x, 3, x + 80, 24), "replace button", "Replace",
	                                  new BMessage(MSG_REPLACE)));
	fReplaceRow->AddChild(new BButton(BRect(x + 86, 3, x + 186, 24), "replace all", "Replace All",
	                                  new BMessage(MSG_REPLACE_ALL)));
	AddChild(fReplaceRow);
	// Agrees with fReplacing, which starts false; SetReplacing() relies on the two matching.
	fReplaceRow->Hide();
	// The two fields name each other, which makes a ring. It is set once, whether or not the
	// second row is shown.
	fFindField->SetNextField(fReplaceField);
	fReplaceField->SetNextField(fFindField);
}

void
FindBar::SetReplacing(bool replacing)
{
	// A view counts its Hide() calls and needs as many Show() calls to appear again. Leaving here
	// when nothing changes keeps them in pairs.
	if (replacing == fReplacing)
		return;
	// Only the row is shown or hidden; the bar keeps its size, so the caller has to resize it to
	// HeightFor().
	fReplacing = replacing;
	if (replacing)
		fReplaceRow->Show();
	else
		fReplaceRow->Hide();
}

std::string
FindBar::Pattern() const
{
	return fFindField->Content();
}

std::string
FindBar::Replacement() const
{
	return fReplaceField->Content();
}

FindOptions
FindBar::Options() const
{
	// Read from the check boxes at each call, so there is no second copy of the options to keep in
	// step.
	FindOptions options;
	options.letterCase = fMatchCase->Value() == B_CONTROL_ON ? FIND_MATCH_CASE : FIND_ANY_CASE;
	options.extent = fWholeWord->Value() == B_CONTROL_ON ? FIND_WHOLE_WORD : FIND_ANYWHERE;
	options.wrap = fWrapAround->Value() == B_CONTROL_ON ? FIND_WRAP_AROUND : FIND_STOP_AT_END;
	return options;
}

void
FindBar::FocusFind()
{
	fFindField->MakeFocus(true);
	fFindField->SelectAll();
}
