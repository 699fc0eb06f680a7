// A rectangular area of a window or bitmap that draws itself and receives input.
#ifndef _VIEW_H
#define _VIEW_H

#include <app/Handler.h>
#include <interface/Font.h>
#include <interface/GraphicsDefs.h>
#include <interface/InterfaceDefs.h>
#include <interface/Rect.h>

#include <vector>

class BBitmap;
class BMessage;
class BWindow;

namespace BPrivate {
class WindowState;
}

// BView: a node of a window's (or a bitmap's) view tree.
//
// A view belongs to the thread of the window it is attached to: every hook runs there with
// the window locked, and every other call needs the window locked too. A view that is in no
// window may be used by the thread that owns it. Views in a bitmap draw under the bitmap's
// lock and never receive Draw or input. The frame is in the parent's coordinates; the bounds
// are in the view's own and start at (0, 0) until the view is scrolled. A rectangle includes
// both of its edges, so StrokeRect(BRect(0, 0, 25, 25)) touches 26 by 26 pixels. A view owns
// its children and deletes them with itself.
class BView : public BHandler
{
public:
	BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	virtual ~BView();

	// Hooks.
	virtual void AttachedToWindow();
	virtual void AllAttached();
	virtual void DetachedFromWindow();
	virtual void AllDetached();
	virtual void Draw(BRect updateRect);
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void KeyUp(const char* bytes, int32 numBytes);
	virtual void WindowActivated(bool active);
	virtual void MessageReceived(BMessage* message);
	virtual void MakeFocus(bool focus = true);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

	// The tree.
	void AddChild(BView* child, BView* before = NULL);
	bool RemoveChild(BView* child);
	bool RemoveSelf();
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* NextSibling() const;
	BView* PreviousSibling() const;
	BView* Parent() const;
	BWindow* Window() const;
	// This view or the first view below it, depth first, with the name.
	BView* FindView(const char* name) const;

	// Geometry.
	BRect Bounds() const;
	BRect Frame() const;
	void MoveBy(float dx, float dy);
	void MoveTo(BPoint where);
	void MoveTo(float x, float y);
	void ResizeBy(float dx, float dy);
	void ResizeTo(float width, float height);
	void ScrollBy(float dx, float dy);
	void ScrollTo(BPoint where);
	void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }

	void ConvertToScreen(BPoint* point) const;
	BPoint ConvertToScreen(BPoint point) const;
	void ConvertToScreen(BRect* rect) const;
	BRect ConvertToScreen(BRect rect) const;
	void ConvertFromScreen(BPoint* point) const;
	BPoint ConvertFromScreen(BPoint point) const;
	void ConvertFromScreen(BRect* rect) const;
	BRect ConvertFromScreen(BRect rect) const;
	void ConvertToParent(BPoint* point) const;
	BPoint ConvertToParent(BPoint point) const;
	void ConvertToParent(BRect* rect) const;
	BRect ConvertToParent(BRect rect) const;
	void ConvertFromParent(BPoint* point) const;
	BPoint ConvertFromParent(BPoint point) const;
	void ConvertFromParent(BRect* rect) const;
	BRect ConvertFromParent(BRect rect) const;

	uint32 ResizingMode() const;
	virtual void SetResizingMode(uint32 mode);
	uint32 Flags() const;
	virtual void SetFlags(uint32 flags);

	// Hide and Show count like a window's: a view hidden twice needs two Shows.
	virtual void Show();
	virtual void Hide();
	bool IsHidden() const;
	bool IsHidden(const BView* lookingFrom) const;
	bool IsFocus() const;

	// Colours, pen and font.
	void SetViewColor(rgb_color color);
	void SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	rgb_color ViewColor() const;
	void SetHighColor(rgb_color color);
	void SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	rgb_color HighColor() const;
	void SetLowColor(rgb_color color);
	void SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	rgb_color LowColor() const;
	void SetDrawingMode(drawing_mode mode);
	drawing_mode DrawingMode() const;
	void MovePenTo(BPoint where);
	void MovePenTo(float x, float y);
	void MovePenBy(float dx, float dy);
	BPoint PenLocation() const;
	virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
	void GetFont(BFont* font) const;
	void SetFontSize(float size);
	void GetFontHeight(font_height* height) const;
	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;

	// Drawing, clipped to the view, its ancestors and, during Draw, the update rectangle.
	void StrokeRect(BRect rect, pattern fill = B_SOLID_HIGH);
	void FillRect(BRect rect, pattern fill = B_SOLID_HIGH);
	void InvertRect(BRect rect);
	void StrokeLine(BPoint to, pattern fill = B_SOLID_HIGH);
	void StrokeLine(BPoint from, BPoint to, pattern fill = B_SOLID_HIGH);
	void FillTriangle(BPoint first, BPoint second, BPoint third, pattern fill = B_SOLID_HIGH);
	// The pen is the start of the text's baseline; it ends after the text.
	void DrawString(const char* string);
	void DrawString(const char* string, int32 length);
	void DrawString(const char* string, BPoint where);
	void DrawString(const char* string, int32 length, BPoint where);
	void DrawChar(char character);
	void DrawChar(char character, BPoint where);
	void DrawBitmap(const BBitmap* bitmap);
	void DrawBitmap(const BBitmap* bitmap, BPoint where);
	void DrawBitmap(const BBitmap* bitmap, BRect destination);
	void DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination);

	void Invalidate();
	void Invalidate(BRect rect);
	// Shows what has been drawn so far: on screen for a window, in the bits for a bitmap.
	void Flush() const;
	void Sync() const;

	// Input.
	// The pointer in the view's coordinates and the pressed buttons. With checkMessageQueue,
	// called on the window's thread, it takes the mouse messages still queued for the window
	// into account one at a time, so a loop polling it while a button is held sees the
	// pointer move and the buttons come up.
	void GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue = true);
	// With B_POINTER_EVENTS, set while handling MouseDown, the view gets every mouse message
	// until all buttons are up; a control tracks its press this way.
	status_t SetMouseEventMask(uint32 mask, uint32 options = 0);
	uint32 EventMask() const;

	// Starts a drag: the message travels with the pointer until the buttons come up, and a copy
	// of it, marked as dropped at the release point, goes to the view under the pointer in
	// whichever window of the process. The bitmap belongs to the drag and is deleted with its
	// views when the drag ends. Replies of the drop target go to replyTo.
	void DragMessage(BMessage* message, BRect dragRect, BHandler* replyTo = NULL);
	void DragMessage(BMessage* message, BBitmap* bitmap, BPoint offset, BHandler* replyTo = NULL);
	void DragMessage(BMessage* message, BBitmap* bitmap, drawing_mode dragMode, BPoint offset,
	                 BHandler* replyTo = NULL);

private:
	friend class BWindow;
	friend class BBitmap;
	friend class BBox;
	friend class ViewPainter;
	friend class BPrivate::WindowState;

	void _Attach(BWindow* window, BBitmap* bitmap);
	void _Detach();
	void _CallAttached(BWindow* window);
	void _CallAllAttached();
	void _CallDetached();
	void _ParentResized(float dx, float dy);
	BPoint _OriginInTarget() const;
	BRect _VisibleInTarget() const;
	BRect _FrameInTarget() const;
	BView* _ViewAt(BPoint pointInThis);
	bool _IsVisible() const;
	void _Draw(BRect updateInTarget);

	BRect fFrame;
	BPoint fScrollOffset;
	uint32 fResizingMode;
	uint32 fFlags;
	int32 fHideLevel;

	BView* fParent;
	std::vector<BView*> fChildren;
	BWindow* fWindow;
	BBitmap* fBitmap;

	rgb_color fViewColor;
	rgb_color fHighColor;
	rgb_color fLowColor;
	drawing_mode fDrawingMode;
	BPoint fPenLocation;
	BFont fFont;
	uint32 fEventMask;
	uint32 fEventOptions;

	// While Draw runs: the update rectangle in the target's coordinates.
	BRect fUpdateClip;
	bool fInDraw;
	// False for a view drawn over its parent: its view colour is not painted under it.
	bool fPaintsViewColor;
};

#endif // _VIEW_H
