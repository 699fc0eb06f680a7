// Lets a control-like view take the colour of the panel it is put on.
#ifndef _KIT_PARENT_COLOR_H
#define _KIT_PARENT_COLOR_H

class BView;

namespace BPrivate {

// Gives the view the view colour of its nearest ancestor that is not transparent, as view and
// low colour; called from AttachedToWindow, so the view does not show as a strip of its own
// default colour on a panel of another.
void AdoptParentColor(BView* view);

} // namespace BPrivate

#endif // _KIT_PARENT_COLOR_H
