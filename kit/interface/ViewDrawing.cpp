// Views: drawing into the pixels of their window or bitmap, and the update cycle.
#include <interface/View.h>

#include <display/private/FontEngine.h>
#include <display/private/Painter.h>
#include <interface/Bitmap.h>
#include <interface/Window.h>
#include <interface/private/WindowState.h>

#include <cmath>
#include <cstring>

// Turns a view's drawing calls into pixels and runs its part of the update cycle. The calls that
// reach pixels build a short-lived ViewPainter, which finds the window's or bitmap's buffer, works
// out the clip and takes over the view's colours and mode; coordinates are shifted from the view
// to the target on the way. Invalidate only adds to the window's invalid area, and _Draw later
// walks the tree, parent before children, with fUpdateClip and fInDraw limiting what Draw can
// touch.
const pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
const pattern B_SOLID_LOW = {{0, 0, 0, 0, 0, 0, 0, 0}};
const pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};

using BPrivate::Painter;

// ViewPainter: a painter set up for one view: its target's pixels, its clip and its state.
// Whatever it draws into a window is shown after the current message.
class ViewPainter
{
public:
	// The painter member starts without a target, because the buffer and clip it needs are only
	// worked out in the body.
	explicit ViewPainter(BView* view)
	    : fView(view), fOrigin(view->_OriginInTarget()), fPainter(nullptr, 0, 0, 0, BRect())
	{
		BRect clip = view->_VisibleInTarget();
		// During an update the clip shrinks to the area being redrawn, so Draw may paint all its
		// content without touching pixels outside it.
		if (view->fInDraw)
			clip = clip & view->fUpdateClip;
		if (!view->_IsVisible())
			clip = BRect();
		uint32* bits = nullptr;
		int32 width = 0, height = 0, pixelsPerRow = 0;
		if (view->fWindow != nullptr) {
			BPrivate::WindowState* state = view->fWindow->fState;
			bits = state->Pixels();
			width = state->Width();
			height = state->Height();
			pixelsPerRow = width;
		} else if (view->fBitmap != nullptr) {
			BBitmap* bitmap = view->fBitmap;
			bits = (uint32*)bitmap->Bits();
			// A BRect includes both its edges, so bounds from 0 to 99 are 100 pixels wide.
			width = bitmap->Bounds().IntegerWidth() + 1;
			height = bitmap->Bounds().IntegerHeight() + 1;
			// The painter counts rows in pixels of four bytes: 400 bytes per row make 100 pixels.
			// This can exceed the width when rows are padded.
			pixelsPerRow = bitmap->BytesPerRow() / 4;
		}
		fClip = clip;
		fPainter = Painter(bits, width, height, pixelsPerRow, clip);
		fPainter.SetColors(view->fHighColor, view->fLowColor);
		fPainter.SetMode(view->fDrawingMode);
	}

	// Marks the whole clip as drawn, not just the shape that was painted. Bitmaps have nothing to
	// show, and inside _Draw the marking is left out.
	~ViewPainter()
	{
		if (fView->fWindow != nullptr && fClip.IsValid() && !fView->fInDraw)
			fView->fWindow->fState->MarkDrawn(fClip);
	}

	BPoint ToTarget(BPoint point) const { return point + fOrigin; }
	BRect ToTarget(BRect rect) const { return rect.OffsetByCopy(fOrigin.x, fOrigin.y); }
	Painter& Paint() { return fPainter; }

private:
	BView* fView;
	BPoint fOrigin;
	BRect fClip;
	Painter fPainter;
};

void
BView::StrokeRect(BRect rect, pattern fill)
{
	ViewPainter painter(this);
	painter.Paint().StrokeRect(painter.ToTarget(rect), fill);
}

void
BView::FillRect(BRect rect, pattern fill)
{
	ViewPainter painter(this);
	painter.Paint().FillRect(painter.ToTarget(rect), fill);
}

void
BView::InvertRect(BRect rect)
{
	ViewPainter painter(this);
	painter.Paint().InvertRect(painter.ToTarget(rect));
}

void
BView::StrokeLine(BPoint to, pattern fill)
{
	StrokeLine(fPenLocation, to, fill);
}

void
BView::StrokeLine(BPoint from, BPoint to, pattern fill)
{
	{
		ViewPainter painter(this);
		painter.Paint().StrokeLine(painter.ToTarget(from), painter.ToTarget(to), fill);
	}
	// The pen stays in the view's coordinates and moves even if the line was clipped away, so a
	// chain of StrokeLine(to) calls keeps its shape.
	fPenLocation = to;
}

void
BView::FillTriangle(BPoint first, BPoint second, BPoint third, pattern fill)
{
	ViewPainter painter(this);
	painter.Paint().FillTriangle(painter.ToTarget(first), painter.ToTarget(second),
	                             painter.ToTarget(third), fill);
}

void
BView::DrawString(const char* string)
{
	DrawString(string, string != nullptr ? (int32)strlen(string) : 0, fPenLocation);
}

void
BView::DrawString(const char* string, int32 length)
{
	DrawString(string, length, fPenLocation);
}

void
BView::DrawString(const char* string, BPoint where)
{
	DrawString(string, string != nullptr ? (int32)strlen(string) : 0, where);
}

void
BView::DrawString(const char* string, int32 length, BPoint where)
{
	// Nothing to render, but the pen still moves to where the string would have started.
	if (string == nullptr || length <= 0) {
		fPenLocation = where;
		return;
	}
	struct Sink : BPrivate::GlyphSink
	{
		Painter* painter;
		int32 baseX;
		int32 baseY;
		void Glyph(float penX, const BPrivate::GlyphImage& glyph) override
		{
			// The glyph's top counts upwards from the baseline while rows count downwards: with
			// baseY 20 and top 9 the first row lands on 11.
			painter->DrawCoverage(baseX + (int32)penX + glyph.left, baseY - glyph.top, glyph.width,
			                      glyph.height, glyph.coverage);
		}
	} sink;
	float width;
	{
		ViewPainter painter(this);
		BPoint pen = painter.ToTarget(where);
		sink.painter = &painter.Paint();
		// Adding a half and taking the floor rounds the same way on both sides of zero (2.5 gives
		// 3, -2.5 gives -2), so text does not shift when a view's origin turns negative.
		sink.baseX = (int32)std::floor(pen.x + 0.5f);
		sink.baseY = (int32)std::floor(pen.y + 0.5f);
		width = BPrivate::FontEngine::Default().Render(fFont.fFaceIndex, fFont.fSize, string,
		                                               length, sink);
	}
	// Advances from the unrounded start by the rendered width, so the next string follows on
	// without adding up rounding errors.
	fPenLocation.Set(where.x + width, where.y);
}

void
BView::DrawChar(char character)
{
	// The length must be given, since a lone character has no terminating zero.
	DrawString(&character, 1, fPenLocation);
}

void
BView::DrawChar(char character, BPoint where)
{
	DrawString(&character, 1, where);
}

void
BView::DrawBitmap(const BBitmap* bitmap)
{
	DrawBitmap(bitmap, fPenLocation);
}

void
BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	if (bitmap == nullptr)
		return;
	BRect bounds = bitmap->Bounds();
	DrawBitmap(bitmap, bounds.OffsetToCopy(0, 0), bounds.OffsetToCopy(where.x, where.y));
}

void
BView::DrawBitmap(const BBitmap* bitmap, BRect destination)
{
	if (bitmap == nullptr)
		return;
	DrawBitmap(bitmap, bitmap->Bounds().OffsetToCopy(0, 0), destination);
}

void
BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination)
{
	// A view that draws into a bitmap cannot draw that same bitmap, as source and target would be
	// the same pixels.
	if (bitmap == nullptr || !bitmap->IsValid() || bitmap == fBitmap)
		return;
	BRect whole = bitmap->Bounds().OffsetToCopy(0, 0);
	source = source & whole;
	if (!source.IsValid())
		return;
	ViewPainter painter(this);
	painter.Paint().DrawPixels((const uint32*)bitmap->Bits(), bitmap->BytesPerRow() / 4, source,
	                           painter.ToTarget(destination), bitmap->ColorSpace() == B_RGBA32);
}

void
BView::Invalidate()
{
	Invalidate(Bounds());
}

void
BView::Invalidate(BRect rect)
{
	if (fWindow == nullptr || !rect.IsValid())
		return;
	// Shifts to the window's coordinates and cuts to the visible part. With the origin at (50,
	// 20), a rectangle (0, 0, 10, 10) becomes (50, 20, 60, 30); if none of it is visible, no
	// update is asked for.
	BRect inTarget =
	        rect.OffsetByCopy(_OriginInTarget().x, _OriginInTarget().y) & _VisibleInTarget();
	if (inTarget.IsValid())
		fWindow->fState->Invalidate(inTarget);
}

void
BView::Flush() const
{
	if (fWindow != nullptr)
		fWindow->fState->Present();
}

void
BView::Sync() const
{
	// Drawing is done when the call returns; for a window what was drawn is shown now.
	Flush();
}

// Paints the view's colour and lets it draw, then its children on top, all clipped to the
// update rectangle (in the window's coordinates).
void
BView::_Draw(BRect update)
{
	// Returning before the loop below leaves out the children of a hidden view too.
	if (fHideLevel > 0)
		return;
	BRect clip = _VisibleInTarget() & update;
	if (!clip.IsValid())
		return;
	fUpdateClip = clip;
	fInDraw = true;
	if (fViewColor != B_TRANSPARENT_COLOR && fPaintsViewColor) {
		ViewPainter painter(this);
		// Only this painter's colours and mode change, so the view's own state is intact when Draw
		// runs. The clip is already in the target's coordinates and needs no shift.
		painter.Paint().SetColors(fViewColor, fViewColor);
		painter.Paint().SetMode(B_OP_COPY);
		painter.Paint().FillRect(clip, B_SOLID_HIGH);
	}
	if ((fFlags & B_WILL_DRAW) != 0) {
		BPoint origin = _OriginInTarget();
		// Draw gets the area in the view's own coordinates: a clip starting at (60, 30) with the
		// origin at (50, 20) arrives as (10, 10).
		Draw(clip.OffsetByCopy(-origin.x, -origin.y));
	}
	fInDraw = false;
	// Works on a copy, because a child's Draw may change fChildren during the walk.
	std::vector<BView*> children = fChildren;
	for (BView* child : children) {
		if (child->fParent == this)
			child->_Draw(update);
	}
}
