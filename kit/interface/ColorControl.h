// A colour chooser: a grid of colour cells with red, green and blue ramps.
#ifndef _COLOR_CONTROL_H
#define _COLOR_CONTROL_H

#include <interface/Control.h>

// The number of columns of the 256 cells; the rows follow.
enum color_control_layout {
	B_CELLS_4x64 = 4,
	B_CELLS_8x32 = 8,
	B_CELLS_16x16 = 16,
	B_CELLS_32x8 = 32,
	B_CELLS_64x4 = 64,
};

// BColorControl: the value is a colour packed as (red << 24) | (green << 16) | (blue << 8),
// without alpha. A click or a drag in the cells takes the cell's colour; in a ramp it sets
// that component from the pointer's position along the ramp. Every change the user makes sends
// the control's message; SetValue never does.
//
// Geometry, in the control's coordinates: cell i lies in column i % columns and row
// i / columns, each cell cellSize pixels square from (0, 0). The ramps (red, green, blue)
// run along the grid's longer side: below a grid at least as wide as it is tall, beside a
// taller one, each RAMP_THICKNESS pixels thick, with a gap of RAMP_GAP before the first and
// one pixel between them. The control's frame is its preferred size at leftTop.
class BColorControl : public BControl
{
public:
	static const int32 CELL_COUNT = 256;
	static constexpr float RAMP_GAP = 3;

	BColorControl(BPoint leftTop, color_control_layout layout, float cellSize, const char* name,
	              BMessage* message = nullptr, bool bufferedDrawing = false);
	virtual ~BColorControl();

	void SetValue(int32 value) override;
	void SetValue(rgb_color color);
	rgb_color ValueAsColor();

	void SetLayout(color_control_layout layout);
	color_control_layout Layout() const;
	void SetCellSize(float size);
	float CellSize() const;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void GetPreferredSize(float* width, float* height) override;

	// Where things are drawn; component 0 is red, 1 green, 2 blue.
	BRect CellFrame(int32 index) const;
	BRect RampFrame(int32 component) const;
	float RampThickness() const;
	// The colour of a cell: a 6 by 6 by 6 colour cube, then 40 greys.
	static rgb_color CellColor(int32 index);

	static int32 PackColor(rgb_color color);
	static rgb_color UnpackColor(int32 value);

private:
	enum TrackArea {
		TRACK_NONE = -1,
		TRACK_CELLS = 3,
	};

	int32 _Columns() const;
	int32 _Rows() const;
	bool _RampsBelow() const;
	BRect _GridFrame() const;
	void _Track(BPoint where);
	void _DrawRamp(int32 component, rgb_color color);
	void _Resize();

	color_control_layout fLayout;
	float fCellSize;
	int32 fTrackArea;
};

#endif // _COLOR_CONTROL_H
