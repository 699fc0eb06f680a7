// A line of static text.
#ifndef _STRING_VIEW_H
#define _STRING_VIEW_H

#include <interface/View.h>

#include <string>

// BStringView: draws its text on one line in the view's font, from the left edge of its
// bounds (or aligned right or centred), with the baseline one ascent below the top.
class BStringView : public BView
{
public:
	BStringView(BRect frame, const char* name, const char* text,
	            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
	virtual ~BStringView();

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void GetPreferredSize(float* width, float* height) override;

	void SetText(const char* text);
	const char* Text() const;
	void SetAlignment(alignment flag);
	alignment Alignment() const;

private:
	std::string fText;
	alignment fAlignment;
};

#endif // _STRING_VIEW_H
