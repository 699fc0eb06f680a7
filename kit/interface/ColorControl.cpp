// The colour control: cell and ramp geometry, drawing, and the tracking of clicks and drags.
#include <interface/ColorControl.h>

#include <algorithm>
#include <cmath>

namespace {

// Shows 256 colour cells and three component ramps, and turns presses and drags on them into a
// packed colour. All geometry derives from the layout and the cell size through the frame
// functions, which sizing, drawing and hit testing share. MouseDown records the pressed area in
// fTrackArea, _Track turns each pointer position into a colour, and MouseUp ends the drag. A
// change of layout or cell size has to go through _Resize, or the view's frame no longer fits its
// contents.
const float MINIMUM_RAMP_THICKNESS = 6;

uint8
ComponentOf(rgb_color color, int32 component)
{
	return component == 0 ? color.red : component == 1 ? color.green : color.blue;
}

void
SetComponent(rgb_color* color, int32 component, uint8 value)
{
	if (component == 0)
		color->red = value;
	else if (component == 1)
		color->green = value;
	else
		color->blue = value;
}

} // namespace

BColorControl::BColorControl(BPoint leftTop, color_control_layout layout, float cellSize,
                             const char* name, BMessage* message, bool bufferedDrawing)
    : BControl(BRect(leftTop, leftTop), name, nullptr, message, B_FOLLOW_LEFT | B_FOLLOW_TOP,
               B_WILL_DRAW | B_NAVIGABLE),
      fLayout(layout), fCellSize(std::max(1.0f, cellSize)), fTrackArea(TRACK_NONE)
{
	// Every window already draws into its own buffer before showing it, so drawing is
	// flicker-free whether or not buffered drawing is asked for.
	(void)bufferedDrawing;
	// The base was given an empty frame because the size depends on fLayout and fCellSize, which
	// are set by now.
	_Resize();
}

BColorControl::~BColorControl()
{
}

int32
BColorControl::PackColor(rgb_color color)
{
	// The shifts are done unsigned because a red of 128 or more reaches the sign bit: red 255,
	// green 128, blue 0 packs to 0xff800000, a negative int32.
	return (int32)(((uint32)color.red << 24) | ((uint32)color.green << 16) |
	               ((uint32)color.blue << 8));
}

rgb_color
BColorControl::UnpackColor(int32 value)
{
	uint32 bits = (uint32)value;
	return make_color((bits >> 24) & 0xff, (bits >> 16) & 0xff, (bits >> 8) & 0xff, 255);
}

void
BColorControl::SetValue(int32 value)
{
	// The low byte carries nothing, so values differing only there are the same colour.
	BControl::SetValue(value & ~0xff);
}

void
BColorControl::SetValue(rgb_color color)
{
	SetValue(PackColor(color));
}

rgb_color
BColorControl::ValueAsColor()
{
	return UnpackColor(Value());
}

void
BColorControl::SetLayout(color_control_layout layout)
{
	fLayout = layout;
	_Resize();
	Invalidate();
}

color_control_layout
BColorControl::Layout() const
{
	return fLayout;
}

void
BColorControl::SetCellSize(float size)
{
	fCellSize = std::max(1.0f, size);
	_Resize();
	Invalidate();
}

float
BColorControl::CellSize() const
{
	return fCellSize;
}

int32
BColorControl::_Columns() const
{
	switch (fLayout) {
	case B_CELLS_4x64:
	case B_CELLS_8x32:
	case B_CELLS_16x16:
	case B_CELLS_32x8:
	case B_CELLS_64x4:
		return fLayout;
	}
	// A number outside the enum falls back to 32 columns, so _Rows and CellFrame never divide by
	// zero.
	return B_CELLS_32x8;
}

int32
BColorControl::_Rows() const
{
	return CELL_COUNT / _Columns();
}

bool
BColorControl::_RampsBelow() const
{
	// A square grid counts as wide, so the 16 by 16 layout has its ramps below.
	return _Columns() >= _Rows();
}

BRect
BColorControl::CellFrame(int32 index) const
{
	if (index < 0 || index >= CELL_COUNT)
		return BRect();
	int32 column = index % _Columns();
	int32 row = index / _Columns();
	// Each edge is floored from a multiple of the cell size, so neighbours meet without gap or
	// overlap: at size 2.5 column 0 covers pixels 0 to 1 and column 1 covers 2 to 4.
	return BRect(std::floor(column * fCellSize), std::floor(row * fCellSize),
	             std::floor((column + 1) * fCellSize) - 1, std::floor((row + 1) * fCellSize) - 1);
}

BRect
BColorControl::_GridFrame() const
{
	return BRect(0, 0, std::floor(_Columns() * fCellSize) - 1, std::floor(_Rows() * fCellSize) - 1);
}

float
BColorControl::RampThickness() const
{
	return std::max(MINIMUM_RAMP_THICKNESS, std::floor(fCellSize * 1.5f));
}

BRect
BColorControl::RampFrame(int32 component) const
{
	if (component < 0 || component > 2)
		return BRect();
	BRect grid = _GridFrame();
	float thickness = RampThickness();
	// With cells of 8 pixels the thickness is 12, so the ramps start 3, 16 and 29 pixels past the
	// grid.
	float start = RAMP_GAP + component * (thickness + 1);
	if (_RampsBelow()) {
		float top = grid.bottom + 1 + start;
		return BRect(grid.left, top, grid.right, top + thickness - 1);
	}
	float left = grid.right + 1 + start;
	return BRect(left, grid.top, left + thickness - 1, grid.bottom);
}

rgb_color
BColorControl::CellColor(int32 index)
{
	if (index < 0 || index >= CELL_COUNT)
		return make_color(0, 0, 0);
	if (index < 216) {
		// The index is read as three base-6 digits, red first, each worth 51: index 100 is 2, 4, 4
		// and gives (102, 204, 204).
		auto level = [](int32 step) { return (uint8)(step * 51); };
		return make_color(level(index / 36), level((index / 6) % 6), level(index % 6));
	}
	// The greys run from 6 at index 216 to 249 at index 255; pure black and white are left to the
	// cube.
	uint8 grey = (uint8)std::lround((index - 215) * 255.0 / 41.0);
	return make_color(grey, grey, grey);
}

void
BColorControl::GetPreferredSize(float* width, float* height)
{
	BRect grid = _GridFrame();
	// The blue ramp lies farthest out, so its edge and the grid's bound the whole control. Both
	// start from 0, so right and bottom serve directly as width and height.
	BRect lastRamp = RampFrame(2);
	if (width != nullptr)
		*width = std::max(grid.right, lastRamp.right);
	if (height != nullptr)
		*height = std::max(grid.bottom, lastRamp.bottom);
}

void
BColorControl::_Resize()
{
	float width;
	float height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

void
BColorControl::Draw(BRect)
{
	rgb_color current = ValueAsColor();
	for (int32 index = 0; index < CELL_COUNT; index++) {
		BRect cell = CellFrame(index);
		rgb_color color = CellColor(index);
		SetHighColor(color);
		FillRect(cell);
		// Width() is one less than the pixel count, so a cell needs three pixels across before a
		// ring leaves some of its colour visible.
		if (color == current && cell.Width() >= 2) {
			// The chosen cell is ringed in whichever of black and white stands out on it.
			int32 brightness = color.red + color.green + color.blue;
			SetHighColor(brightness > 384 ? make_color(0, 0, 0) : make_color(255, 255, 255));
			StrokeRect(cell);
		}
	}
	for (int32 component = 0; component < 3; component++)
		_DrawRamp(component, current);
}

void
BColorControl::_DrawRamp(int32 component, rgb_color current)
{
	BRect ramp = RampFrame(component);
	bool horizontal = _RampsBelow();
	float length = horizontal ? ramp.Width() : ramp.Height();
	for (int32 step = 0; step <= (int32)length; step++) {
		rgb_color color = make_color(0, 0, 0);
		// The first line gets level 0 and the last 255. A ramp one pixel long has length 0 and
		// takes 255 rather than dividing by zero.
		uint8 level = length > 0 ? (uint8)std::lround(step * 255.0 / length) : 255;
		SetComponent(&color, component, level);
		SetHighColor(color);
		if (horizontal)
			StrokeLine(BPoint(ramp.left + step, ramp.top), BPoint(ramp.left + step, ramp.bottom));
		else
			StrokeLine(BPoint(ramp.left, ramp.top + step), BPoint(ramp.right, ramp.top + step));
	}

	// The marker at the component's current level: white on the dark end, black on the light.
	uint8 value = ComponentOf(current, component);
	// This inverts the mapping in _Track: on a ramp of length 100, level 128 puts the marker at
	// offset 50.
	float offset = std::round(value * length / 255.0f);
	SetHighColor(value < 128 ? make_color(255, 255, 255) : make_color(0, 0, 0));
	if (horizontal)
		StrokeLine(BPoint(ramp.left + offset, ramp.top), BPoint(ramp.left + offset, ramp.bottom));
	else
		StrokeLine(BPoint(ramp.left, ramp.top + offset), BPoint(ramp.right, ramp.top + offset));
}

void
BColorControl::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	fTrackArea = TRACK_NONE;
	if (_GridFrame().Contains(where))
		fTrackArea = TRACK_CELLS;
	for (int32 component = 0; component < 3; component++) {
		// Components 0 to 2 serve directly as area numbers, which is why TRACK_CELLS is 3 and
		// TRACK_NONE is negative.
		if (RampFrame(component).Contains(where))
			fTrackArea = component;
	}
	if (fTrackArea == TRACK_NONE)
		return;
	// The mask keeps moves and the release coming here when the pointer leaves the view, so the
	// drag can end properly.
	SetMouseEventMask(B_POINTER_EVENTS);
	SetTracking(true);
	_Track(where);
}

void
BColorControl::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (fTrackArea != TRACK_NONE)
		_Track(where);
}

void
BColorControl::MouseUp(BPoint where)
{
	if (fTrackArea == TRACK_NONE)
		return;
	// The release point counts too. It must be handled before fTrackArea is cleared, since _Track
	// takes any area other than the cells for a ramp.
	_Track(where);
	fTrackArea = TRACK_NONE;
	SetTracking(false);
}

void
BColorControl::_Track(BPoint where)
{
	// A drag that leaves the area keeps acting on its nearest edge, as a slider does.
	rgb_color color = ValueAsColor();
	if (fTrackArea == TRACK_CELLS) {
		BRect grid = _GridFrame();
		float x = std::clamp(where.x, grid.left, grid.right);
		float y = std::clamp(where.y, grid.top, grid.bottom);
		int32 column = std::min(_Columns() - 1, (int32)(x / fCellSize));
		int32 row = std::min(_Rows() - 1, (int32)(y / fCellSize));
		color = CellColor(row * _Columns() + column);
	} else {
		BRect ramp = RampFrame(fTrackArea);
		bool horizontal = _RampsBelow();
		float length = horizontal ? ramp.Width() : ramp.Height();
		float offset = horizontal ? where.x - ramp.left : where.y - ramp.top;
		offset = std::clamp(offset, 0.0f, length);
		uint8 level = length > 0 ? (uint8)std::lround(offset * 255.0 / length) : 255;
		// Only the dragged component changes; the other two keep the levels of the current value.
		SetComponent(&color, fTrackArea, level);
	}

	int32 value = PackColor(color);
	// Moving about within one cell gives the same colour again and sends nothing. PackColor leaves
	// the low byte zero, as SetValue does, so the two compare exactly.
	if (value == Value())
		return;
	SetValue(value);
	Invoke();
}
