// Taking the parent's colour for views drawn on panels.
#include <interface/private/ParentColor.h>

#include <interface/View.h>

namespace BPrivate {

void
AdoptParentColor(BView* view)
{
	BView* parent = view->Parent();
	if (parent == nullptr || parent->ViewColor() == B_TRANSPARENT_COLOR)
		return;
	view->SetViewColor(parent->ViewColor());
	view->SetLowColor(parent->ViewColor());
}

} // namespace BPrivate
