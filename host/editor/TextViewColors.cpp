// Applying colours to a text view's bytes.
#include "TextViewColors.h"

#include <interface/TextView.h>

TextViewColors::TextViewColors() : fView(nullptr)
{
}

void
TextViewColors::ApplyColor(int32 start, int32 end, rgb_color color)
{
	if (fView != nullptr)
		fView->SetFontAndColor(start, end, nullptr, B_FONT_ALL, &color);
}
