// Lets a control-like view take the colour of the panel it is put on.
#ifndef _KIT_PARENT_COLOR_H
#define _KIT_PARENT_COLOR_H

class BView;

namespace BPrivate {

// Gives the view its parent's view colour as view and low colour, unless the parent is
// transparent; called from AttachedToWindow, so the view does not show as a strip of its own
// default colour on a panel of another.
void AdoptParentColor(BView* view);

} // namespace BPrivate

#endif // _KIT_PARENT_COLOR_H
