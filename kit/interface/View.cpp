// Views: the tree, geometry, state and hooks. Drawing lives in ViewDrawing.cpp and input in
// ViewInput.cpp.
#include <interface/View.h>

#include <app/Message.h>
#include <interface/Bitmap.h>
#include <interface/ScrollView.h>
#include <interface/Window.h>
#include <interface/private/WindowState.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// Keeps the tree of views with their geometry, visibility and drawing state, and tells views when
// they join or leave a window. Attaching first sets the window and bitmap pointers through a whole
// subtree and then runs the hooks; detaching runs the hooks first, while those pointers still
// hold, and then clears them. Frames are in the parent's coordinates and the scroll offset shifts
// a view's own, so conversions walk up fParent adding the one and subtracting the other. Changes
// of place or size invalidate the view before and after, and resizing passes the difference down
// to the children.
BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name), fFrame(frame), fResizingMode(resizingMode), fFlags(flags), fHideLevel(0),
      fParent(nullptr), fWindow(nullptr), fBitmap(nullptr), fViewColor(make_color(255, 255, 255)),
      fHighColor(make_color(0, 0, 0)), fLowColor(make_color(255, 255, 255)),
      fDrawingMode(B_OP_COPY), fFont(be_plain_font), fEventMask(0), fEventOptions(0),
      fInDraw(false), fPaintsViewColor(true)
{
	// Frames are whole pixels.
	fFrame.Set(std::round(frame.left), std::round(frame.top), std::round(frame.right),
	           std::round(frame.bottom));
}

// By now the derived part is gone, so the detach hooks called from here reach BView's own empty
// versions for this view, while its children still get their overrides. A view that needs its hook
// must be removed before it is deleted.
BView::~BView()
{
	if (fWindow != nullptr || fBitmap != nullptr)
		_CallDetached();
	if (fParent != nullptr) {
		auto& siblings = fParent->fChildren;
		siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
		fParent = nullptr;
	}
	// Clears the window pointer of the whole subtree, so the children's destructors below do not
	// run the detach hooks a second time, and the window state keeps no pointer to a view about to
	// go.
	_Detach();
	// Children are deleted with their parent; each removes itself from the list.
	while (!fChildren.empty()) {
		BView* child = fChildren.back();
		// With no parent set, the child's destructor leaves this list alone; the pop here unlinks
		// it.
		child->fParent = nullptr;
		fChildren.pop_back();
		delete child;
	}
}

void
BView::AttachedToWindow()
{
}
void
BView::AllAttached()
{
}
void
BView::DetachedFromWindow()
{
}
void
BView::AllDetached()
{
}
void
BView::Draw(BRect)
{
}
void
BView::FrameMoved(BPoint)
{
}
void
BView::FrameResized(float, float)
{
}
void
BView::MouseDown(BPoint)
{
}
void
BView::MouseUp(BPoint)
{
}
void
BView::MouseMoved(BPoint, uint32, const BMessage*)
{
}
void
BView::KeyUp(const char*, int32)
{
}
void
BView::WindowActivated(bool)
{
}

void
BView::KeyDown(const char* bytes, int32 numBytes)
{
	(void)bytes;
	(void)numBytes;
}

namespace {

// Lines a notch of the wheel scrolls by.
const float WHEEL_LINES = 3;

// The scroll view's bar that scrolls this view, if the view is the target of one.
BScrollBar*
BarOf(const BView* view, orientation direction)
{
	BScrollView* scrollView = dynamic_cast<BScrollView*>(view->Parent());
	// A scroll view may have other children, such as its bars; only its target is scrolled by
	// them.
	if (scrollView == nullptr || scrollView->Target() != view)
		return nullptr;
	return scrollView->ScrollBar(direction);
}

} // namespace

void
BView::MessageReceived(BMessage* message)
{
	// The wheel moves the bars rather than the view itself. A missing delta stays 0 and leaves its
	// axis alone.
	if (message->what == B_MOUSE_WHEEL_CHANGED) {
		float deltas[2] = {0, 0};
		message->FindFloat("be:wheel_delta_x", &deltas[0]);
		message->FindFloat("be:wheel_delta_y", &deltas[1]);
		BScrollBar* bars[2] = {BarOf(this, B_HORIZONTAL), BarOf(this, B_VERTICAL)};
		// A vertical wheel scrolls sideways where the view only scrolls sideways.
		if (bars[1] == nullptr && bars[0] != nullptr && deltas[0] == 0)
			std::swap(deltas[0], deltas[1]);
		bool scrolled = false;
		for (int32 axis = 0; axis < 2; axis++) {
			if (bars[axis] == nullptr || deltas[axis] == 0)
				continue;
			float smallStep, largeStep;
			bars[axis]->GetSteps(&smallStep, &largeStep);
			// With a small step of 10, a delta of 1 moves the bar by 1 * 3 * 10 = 30.
			bars[axis]->SetValue(bars[axis]->Value() + deltas[axis] * WHEEL_LINES * smallStep);
			scrolled = true;
		}
		// Over a view that does not scroll, the wheel scrolls the view it lies in.
		if (!scrolled && bars[0] == nullptr && bars[1] == nullptr && Parent() != nullptr) {
			// The parent looks for its own bars in the same way, so the message climbs until a
			// view has one or no parent is left.
			Parent()->MessageReceived(message);
			return;
		}
		// A view with a bar keeps the message even if nothing moved, so the wheel does not pass on
		// to an outer scroll view.
		if (bars[0] != nullptr || bars[1] != nullptr)
			return;
	}
	BHandler::MessageReceived(message);
}

void
BView::MakeFocus(bool focus)
{
	if (fWindow == nullptr)
		return;
	BPrivate::WindowState* state = fWindow->fState;
	if (focus) {
		if (state->focus == this)
			return;
		BView* previous = state->focus;
		// The new focus is stored before the old view is told: its MakeFocus(false) clears the
		// focus only if it still holds it, and in the other order a focus set by that call could
		// be overwritten.
		state->focus = this;
		if (previous != nullptr)
			previous->MakeFocus(false);
	} else if (state->focus == this)
		state->focus = nullptr;
}

bool
BView::IsFocus() const
{
	return fWindow != nullptr && fWindow->fState->focus == this;
}

// By default the preferred size is the current one, so ResizeToPreferred changes nothing unless a
// subclass overrides this.
void
BView::GetPreferredSize(float* width, float* height)
{
	if (width != nullptr)
		*width = fFrame.Width();
	if (height != nullptr)
		*height = fFrame.Height();
}

void
BView::ResizeToPreferred()
{
	float width, height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

// #pragma mark - The tree

void
BView::AddChild(BView* child, BView* before)
{
	// A view that already has a parent is refused, not moved: it must be removed there first.
	if (child == nullptr || child->fParent != nullptr || child == this)
		return;
	auto position = std::find(fChildren.begin(), fChildren.end(), before);
	// A null before, or one that is not a child here, puts the new child at the end, on top of its
	// siblings.
	fChildren.insert(before != nullptr ? position : fChildren.end(), child);
	child->fParent = this;
	if (fWindow != nullptr || fBitmap != nullptr) {
		// The whole subtree gets its pointers before the first hook runs, so a hook can already
		// use Window() on the views below it. In a bitmap no hooks run at all.
		child->_Attach(fWindow, fBitmap);
		if (fWindow != nullptr) {
			child->_CallAttached(fWindow);
			child->_CallAllAttached();
			child->Invalidate();
		}
	}
}

// Unlinks the child without deleting it; from here on the caller owns it.
bool
BView::RemoveChild(BView* child)
{
	if (child == nullptr || child->fParent != this)
		return false;
	if (child->fWindow != nullptr) {
		// Invalidating and the hooks need the child still in the tree with its window set, so both
		// come before _Detach.
		child->Invalidate();
		child->_CallDetached();
	}
	child->_Detach();
	fChildren.erase(std::remove(fChildren.begin(), fChildren.end(), child), fChildren.end());
	child->fParent = nullptr;
	return true;
}

bool
BView::RemoveSelf()
{
	if (fParent != nullptr)
		return fParent->RemoveChild(this);
	return false;
}

int32
BView::CountChildren() const
{
	return (int32)fChildren.size();
}

BView*
BView::ChildAt(int32 index) const
{
	if (index < 0 || index >= (int32)fChildren.size())
		return nullptr;
	return fChildren[index];
}

BView*
BView::NextSibling() const
{
	if (fParent == nullptr)
		return nullptr;
	auto& siblings = fParent->fChildren;
	auto found = std::find(siblings.begin(), siblings.end(), this);
	return found != siblings.end() && found + 1 != siblings.end() ? *(found + 1) : nullptr;
}

BView*
BView::PreviousSibling() const
{
	if (fParent == nullptr)
		return nullptr;
	auto& siblings = fParent->fChildren;
	auto found = std::find(siblings.begin(), siblings.end(), this);
	return found != siblings.end() && found != siblings.begin() ? *(found - 1) : nullptr;
}

// Callers see null at the top of a window or bitmap. Code in this class that walks coordinates or
// visibility uses fParent instead, since the hidden root view counts there.
BView*
BView::Parent() const
{
	// A window's top view and a bitmap's root view are the kit's own, not a parent to show.
	if (fParent != nullptr && fParent->fParent == nullptr &&
	    ((fWindow != nullptr && fWindow->fState->topView == fParent) ||
	     (fBitmap != nullptr && fBitmap->fRootView == fParent)))
		return nullptr;
	return fParent;
}

BWindow*
BView::Window() const
{
	return fWindow;
}

BView*
BView::FindView(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	// The view itself is tested before its children, and a view without a name matches nothing.
	if (Name() != nullptr && strcmp(Name(), name) == 0)
		return const_cast<BView*>(this);
	for (BView* child : fChildren) {
		if (BView* found = child->FindView(name))
			return found;
	}
	return nullptr;
}

void
BView::_Attach(BWindow* window, BBitmap* bitmap)
{
	fWindow = window;
	fBitmap = bitmap;
	if (window != nullptr)
		window->AddHandler(this);
	for (BView* child : fChildren)
		child->_Attach(window, bitmap);
}

// Takes the subtree out of its window, children first, without running hooks. The window state
// holds plain pointers to views, so each one naming this view is cleared, or later input would
// reach a view that has left.
void
BView::_Detach()
{
	for (BView* child : fChildren)
		child->_Detach();
	if (fWindow != nullptr) {
		BPrivate::WindowState* state = fWindow->fState;
		if (state->focus == this)
			state->focus = nullptr;
		if (state->defaultButton == this) {
			// Both pointers name the same button and must be cleared together.
			state->defaultButton = nullptr;
			state->defaultButtonAsButton = nullptr;
		}
		if (state->mouseTracker == this)
			state->mouseTracker = nullptr;
		if (state->lastMouseView == this)
			state->lastMouseView = nullptr;
		fWindow->RemoveHandler(this);
	}
	fWindow = nullptr;
	fBitmap = nullptr;
}

void
BView::_CallAttached(BWindow* window)
{
	if (window == nullptr)
		return;
	AttachedToWindow();
	// A child may be removed or added by its parent's hook, so walk a copy.
	std::vector<BView*> children = fChildren;
	for (BView* child : children) {
		// The copy may still list a child that a hook has taken out; such a child is skipped.
		if (child->fParent == this)
			child->_CallAttached(window);
	}
}

// Unlike _CallAttached, which calls the parent first, this calls the children first, so a view's
// AllAttached runs after those of the views below it.
void
BView::_CallAllAttached()
{
	std::vector<BView*> children = fChildren;
	for (BView* child : children) {
		if (child->fParent == this)
			child->_CallAllAttached();
	}
	AllAttached();
}

// Children hear of it before their parent. The window pointer must still be set, as the hooks are
// skipped without it.
void
BView::_CallDetached()
{
	std::vector<BView*> children = fChildren;
	for (BView* child : children)
		child->_CallDetached();
	if (fWindow != nullptr) {
		DetachedFromWindow();
		AllDetached();
	}
}

// #pragma mark - Geometry

BRect
BView::Bounds() const
{
	// The size comes from the frame and the origin from the scrolling: a frame from (10, 10) to
	// (110, 60) scrolled by (0, 20) has bounds from (0, 20) to (100, 70).
	return BRect(fScrollOffset.x, fScrollOffset.y, fScrollOffset.x + fFrame.Width(),
	             fScrollOffset.y + fFrame.Height());
}

BRect
BView::Frame() const
{
	return fFrame;
}

void
BView::MoveBy(float dx, float dy)
{
	MoveTo(fFrame.left + dx, fFrame.top + dy);
}

void
BView::MoveTo(BPoint where)
{
	MoveTo(where.x, where.y);
}

void
BView::MoveTo(float x, float y)
{
	x = std::round(x);
	y = std::round(y);
	// Compared after rounding, so moving a view at 10 to 10.4 does nothing and posts no message.
	if (x == fFrame.left && y == fFrame.top)
		return;
	// The old place is invalidated here and the new one after the move, so what lay under the view
	// is redrawn too.
	if (fParent != nullptr)
		Invalidate();
	fFrame.OffsetTo(x, y);
	if (fParent != nullptr)
		Invalidate();
	// The change is posted to the window rather than given to the hook directly, and only views
	// with B_FRAME_EVENTS ask for it.
	if (fWindow != nullptr && (fFlags & B_FRAME_EVENTS) != 0) {
		BMessage moved(B_VIEW_MOVED);
		moved.AddPoint("where", fFrame.LeftTop());
		fWindow->PostMessage(&moved, this);
	}
}

void
BView::ResizeBy(float dx, float dy)
{
	ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}

void
BView::ResizeTo(float width, float height)
{
	// A size below zero becomes 0, which still covers one pixel, since a rectangle includes both
	// its edges.
	width = std::max(0.0f, std::round(width));
	height = std::max(0.0f, std::round(height));
	float dx = width - fFrame.Width(), dy = height - fFrame.Height();
	if (dx == 0 && dy == 0)
		return;
	if (fParent != nullptr)
		Invalidate();
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	// Children get the difference, not the new size: growing from 100 to 130 hands them 30. This
	// view's frame is already updated by then.
	for (BView* child : fChildren)
		child->_ParentResized(dx, dy);
	if (fParent != nullptr)
		Invalidate();
	if (fWindow != nullptr && (fFlags & B_FRAME_EVENTS) != 0) {
		BMessage resized(B_VIEW_RESIZED);
		resized.AddFloat("width", width);
		resized.AddFloat("height", height);
		fWindow->PostMessage(&resized, this);
	}
}

// Applies the resizing mode: each edge keeps its distance to the parent's edge it follows,
// or, centred, moves by half the change.
void
BView::_ParentResized(float dx, float dy)
{
	// How far one edge moves. If the parent grows by 30, a view whose left edge follows the left
	// and right edge the right becomes 30 wider; with both following the right it moves by 30;
	// centred it moves by 15.
	auto follow = [](uint32 rule, float delta, bool horizontal) -> float {
		if ((horizontal && rule == _VIEW_RIGHT_) || (!horizontal && rule == _VIEW_BOTTOM_))
			return delta;
		if (rule == _VIEW_CENTER_)
			return std::round(delta / 2);
		return 0;
	};
	uint32 mode = fResizingMode;
	float left = fFrame.left + follow(_rule_left_(mode), dx, true);
	float top = fFrame.top + follow(_rule_top_(mode), dy, false);
	float right = fFrame.right + follow(_rule_right_(mode), dx, true);
	float bottom = fFrame.bottom + follow(_rule_bottom_(mode), dy, false);
	// A centred view keeps its size.
	if (_rule_left_(mode) == _VIEW_CENTER_)
		right = left + fFrame.Width();
	if (_rule_top_(mode) == _VIEW_CENTER_)
		bottom = top + fFrame.Height();
	// A parent that shrinks past the view would turn it inside out: edges 0 and 20 with a change
	// of -50 give 0 and -30, which becomes an empty width at 0.
	if (right < left)
		right = left;
	if (bottom < top)
		bottom = top;
	MoveTo(left, top);
	// Resizing after the move passes the change on to this view's own children, so the rules apply
	// down the tree.
	ResizeTo(right - left, bottom - top);
}

void
BView::ScrollBy(float dx, float dy)
{
	ScrollTo(fScrollOffset.x + dx, fScrollOffset.y + dy);
}

void
BView::ScrollTo(BPoint where)
{
	where.x = std::round(where.x);
	where.y = std::round(where.y);
	if (where == fScrollOffset)
		return;
	// The children's frames stay as they are; they move on screen because _OriginInTarget
	// subtracts this offset.
	fScrollOffset = where;
	Invalidate();
	// The bars show where the view is, however it was scrolled, so that a later click on
	// them goes on from here.
	if (BScrollBar* bar = BarOf(this, B_HORIZONTAL))
		bar->_FollowTarget(where.x);
	if (BScrollBar* bar = BarOf(this, B_VERTICAL))
		bar->_FollowTarget(where.y);
}

// Where the view's point (0, 0) lies in the window or bitmap. A view at (10, 10) scrolled by (0,
// 5), in an unscrolled root at (20, 20), gives (30, 25); its top left visible point (0, 5) then
// lands at (30, 30).
BPoint
BView::_OriginInTarget() const
{
	BPoint origin(0, 0);
	for (const BView* view = this; view != nullptr; view = view->fParent)
		origin += view->fFrame.LeftTop() - view->fScrollOffset;
	return origin;
}

BRect
BView::_FrameInTarget() const
{
	// The bounds include the view's own scroll offset, which the origin takes off again, so
	// scrolling the view does not move its frame.
	BRect frame = Bounds();
	return frame.OffsetBy(_OriginInTarget());
}

// Cuts the frame by each ancestor's, since a view shows nothing outside its parents.
BRect
BView::_VisibleInTarget() const
{
	BRect visible = _FrameInTarget();
	for (const BView* view = fParent; view != nullptr; view = view->fParent)
		visible = visible & view->_FrameInTarget();
	return visible;
}

// With the frame at (10, 10) and a scroll of (0, 20), the point (0, 20) becomes (10, 10). The
// parent's own scrolling plays no part, as the result is in its coordinates.
void
BView::ConvertToParent(BPoint* point) const
{
	*point += fFrame.LeftTop() - fScrollOffset;
}

BPoint
BView::ConvertToParent(BPoint point) const
{
	ConvertToParent(&point);
	return point;
}

void
BView::ConvertToParent(BRect* rect) const
{
	rect->OffsetBy(fFrame.LeftTop() - fScrollOffset);
}

BRect
BView::ConvertToParent(BRect rect) const
{
	ConvertToParent(&rect);
	return rect;
}

void
BView::ConvertFromParent(BPoint* point) const
{
	*point -= fFrame.LeftTop() - fScrollOffset;
}

BPoint
BView::ConvertFromParent(BPoint point) const
{
	ConvertFromParent(&point);
	return point;
}

void
BView::ConvertFromParent(BRect* rect) const
{
	rect->OffsetBy(fScrollOffset - fFrame.LeftTop());
}

BRect
BView::ConvertFromParent(BRect rect) const
{
	ConvertFromParent(&rect);
	return rect;
}

// For a view in no window, the result stays in the coordinates of its bitmap or topmost view.
void
BView::ConvertToScreen(BPoint* point) const
{
	*point += _OriginInTarget();
	if (fWindow != nullptr)
		*point += fWindow->Frame().LeftTop();
}

BPoint
BView::ConvertToScreen(BPoint point) const
{
	ConvertToScreen(&point);
	return point;
}

void
BView::ConvertToScreen(BRect* rect) const
{
	// Only the corner is converted; the rectangle moves with it and keeps its size.
	BPoint leftTop = rect->LeftTop();
	ConvertToScreen(&leftTop);
	rect->OffsetTo(leftTop);
}

BRect
BView::ConvertToScreen(BRect rect) const
{
	ConvertToScreen(&rect);
	return rect;
}

void
BView::ConvertFromScreen(BPoint* point) const
{
	*point -= _OriginInTarget();
	if (fWindow != nullptr)
		*point -= fWindow->Frame().LeftTop();
}

BPoint
BView::ConvertFromScreen(BPoint point) const
{
	ConvertFromScreen(&point);
	return point;
}

void
BView::ConvertFromScreen(BRect* rect) const
{
	BPoint leftTop = rect->LeftTop();
	ConvertFromScreen(&leftTop);
	rect->OffsetTo(leftTop);
}

BRect
BView::ConvertFromScreen(BRect rect) const
{
	ConvertFromScreen(&rect);
	return rect;
}

uint32
BView::ResizingMode() const
{
	return fResizingMode;
}

void
BView::SetResizingMode(uint32 mode)
{
	// Takes effect the next time the parent is resized; the frame does not change now.
	fResizingMode = mode;
}

uint32
BView::Flags() const
{
	return fFlags;
}

void
BView::SetFlags(uint32 flags)
{
	fFlags = flags;
}

void
BView::Show()
{
	fHideLevel--;
	// Only the Show that brings the count back to 0 redraws. The count may go below 0: a view
	// shown once too often stays visible through the next Hide.
	if (fHideLevel == 0)
		Invalidate();
}

void
BView::Hide()
{
	// Invalidated before the count rises, while the view still counts as shown.
	if (fHideLevel == 0)
		Invalidate();
	fHideLevel++;
	if (fWindow != nullptr && IsFocus() && fHideLevel > 0)
		MakeFocus(false);
}

bool
BView::IsHidden() const
{
	return IsHidden(nullptr);
}

bool
BView::IsHidden(const BView* lookingFrom) const
{
	// The search stops before lookingFrom, whose own state is not tested: a child of a hidden
	// parent is not hidden when looked at from that parent. The window's state counts only without
	// a lookingFrom.
	for (const BView* view = this; view != nullptr && view != lookingFrom; view = view->fParent) {
		if (view->fHideLevel > 0)
			return true;
	}
	if (fWindow != nullptr && lookingFrom == nullptr)
		return fWindow->IsHidden();
	return false;
}

// Looks at the views alone; a hidden window makes no difference here, unlike in IsHidden.
bool
BView::_IsVisible() const
{
	for (const BView* view = this; view != nullptr; view = view->fParent) {
		if (view->fHideLevel > 0)
			return false;
	}
	return true;
}

// The deepest shown view whose frame holds the point, the point in this view's coordinates;
// later children lie on top of earlier ones.
BView*
BView::_ViewAt(BPoint point)
{
	// A point outside this view ends the search, so a child reaching beyond its parent cannot be
	// hit there.
	if (fHideLevel > 0 || !Bounds().Contains(point))
		return nullptr;
	for (auto child = fChildren.rbegin(); child != fChildren.rend(); child++) {
		if (BView* found = (*child)->_ViewAt((*child)->ConvertFromParent(point)))
			return found;
	}
	return this;
}

// #pragma mark - State

void
BView::SetViewColor(rgb_color color)
{
	// As on the platform, the new colour shows at the next update; views set it in Draw too.
	fViewColor = color;
}

void
BView::SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	SetViewColor(make_color(red, green, blue, alpha));
}

rgb_color
BView::ViewColor() const
{
	return fViewColor;
}

void
BView::SetHighColor(rgb_color color)
{
	fHighColor = color;
}

void
BView::SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	fHighColor = make_color(red, green, blue, alpha);
}

rgb_color
BView::HighColor() const
{
	return fHighColor;
}

void
BView::SetLowColor(rgb_color color)
{
	fLowColor = color;
}

void
BView::SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	fLowColor = make_color(red, green, blue, alpha);
}

rgb_color
BView::LowColor() const
{
	return fLowColor;
}

void
BView::SetDrawingMode(drawing_mode mode)
{
	fDrawingMode = mode;
}

drawing_mode
BView::DrawingMode() const
{
	return fDrawingMode;
}

void
BView::MovePenTo(BPoint where)
{
	fPenLocation = where;
}

void
BView::MovePenTo(float x, float y)
{
	fPenLocation.Set(x, y);
}

void
BView::MovePenBy(float dx, float dy)
{
	fPenLocation += BPoint(dx, dy);
}

BPoint
BView::PenLocation() const
{
	return fPenLocation;
}

void
BView::SetFont(const BFont* font, uint32 mask)
{
	if (font == nullptr)
		return;
	// Family, style and face are all held in the one face index, so either flag takes it whole.
	if ((mask & B_FONT_FAMILY_AND_STYLE) != 0 || (mask & B_FONT_FACE) != 0)
		fFont.fFaceIndex = font->fFaceIndex;
	if ((mask & B_FONT_SIZE) != 0)
		fFont.fSize = font->fSize;
}

void
BView::GetFont(BFont* font) const
{
	if (font != nullptr)
		*font = fFont;
}

void
BView::SetFontSize(float size)
{
	BFont font(fFont);
	font.SetSize(size);
	// Goes through the virtual SetFont, so a subclass that restyles its content there, as
	// BTextView does, follows a change of size too.
	SetFont(&font, B_FONT_SIZE);
}

void
BView::GetFontHeight(font_height* height) const
{
	fFont.GetHeight(height);
}

float
BView::StringWidth(const char* string) const
{
	return fFont.StringWidth(string);
}

float
BView::StringWidth(const char* string, int32 length) const
{
	return fFont.StringWidth(string, length);
}

uint32
BView::EventMask() const
{
	return fEventMask;
}

status_t
BView::SetMouseEventMask(uint32 mask, uint32 options)
{
	if (fWindow == nullptr)
		return B_NO_INIT;
	// Only a press in progress can be tracked; the mask ends with the release.
	BPrivate::WindowState* state = fWindow->fState;
	// With no button down the view does not become the tracker, though the mask is still stored
	// and the call succeeds.
	if ((mask & B_POINTER_EVENTS) != 0 && state->mouseButtons != 0)
		state->mouseTracker = this;
	fEventMask = mask;
	fEventOptions = options;
	return B_OK;
}
