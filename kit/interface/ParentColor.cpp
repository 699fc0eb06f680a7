// Taking the parent's colour for views drawn on panels.
#include <interface/private/ParentColor.h>

#include <interface/View.h>

namespace BPrivate {

void
AdoptParentColor(BView* view)
{
	// A transparent parent, such as a box, shows the colour of the view it lies on.
	BView* parent = view->Parent();
	while (parent != nullptr && parent->ViewColor() == B_TRANSPARENT_COLOR)
		parent = parent->Parent();
	if (parent == nullptr)
		return;
	view->SetViewColor(parent->ViewColor());
	view->SetLowColor(parent->ViewColor());
}

} // namespace BPrivate
