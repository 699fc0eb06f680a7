// The settings panel of a language module: twelve colour swatches and a "Pick Color" button.
#ifndef _CONFIG_VIEW_H
#define _CONFIG_VIEW_H

#include <interface/View.h>
#include <support/String.h>

#include <array>

class BButton;
class DragView;

// The button's message, which AttachedToWindow sends to the panel itself.
const uint32 PICK_COLOR_CLICKED = 'piky';

// ConfigView lives on the thread of the host window that holds it. Construction reads the
// colour set of the module's word file into the swatches; destruction writes all twelve
// colours back, before the swatches go with the panel's children. In between, colours change
// only by drops on the swatches. The pointers below do not own: the box owns the button, the
// swatches and the text lines, and the panel owns the box.
class ConfigView : public BView
{
public:
	// name is the module's word-file name, which also names its colour-set file.
	ConfigView(BRect frame, BString name);
	virtual ~ConfigView();

	void MessageReceived(BMessage* message) override;
	void AttachedToWindow() override;

private:
	// Each swatch with its key in the colour set, in the order the file holds them.
	struct KeyedSwatch
	{
		const char* key;
		DragView* swatch;
	};
	std::array<KeyedSwatch, 12> _KeyedSwatches() const;
	BString _PreferencesName() const;

	BString fName;
	BButton* fPickButton;
	DragView* fColorSwatches[8];
	DragView* fTextSwatch;
	DragView* fCommentSwatch;
	DragView* fStringSwatch;
	DragView* fBackgroundSwatch;
};

#endif // _CONFIG_VIEW_H
