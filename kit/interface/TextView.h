// A view of editable, selectable text whose bytes may each carry their own font and colour.
#ifndef _TEXT_VIEW_H
#define _TEXT_VIEW_H

#include <interface/View.h>
#include <interface/private/LineLayout.h>
#include <interface/private/LineWidthCache.h>
#include <interface/private/StyleRunList.h>
#include <interface/private/TextBuffer.h>
#include <interface/private/TextStylePalette.h>
#include <interface/private/TextUndoStack.h>

#include <string>
#include <unordered_set>

class BClipboard;
class BFile;
class BMessage;

struct text_run
{
	int32 offset;
	BFont font;
	rgb_color color;
};

// count runs, allocated by BTextView::AllocRunArray (or RunArray) and freed by
// BTextView::FreeRunArray.
struct text_run_array
{
	int32 count;
	text_run runs[1];
};

// BTextView: the text is a string of bytes (UTF-8 for what the user types), laid out in the
// text rectangle on lines split at line feeds and, with word wrap, at the rectangle's width.
//
// Like every view it belongs to its window's thread: every call needs the window locked,
// and hooks run there. Every change of the text, whatever its cause (SetText, Insert,
// Delete, typing, cut, paste, undo), goes through the protected hooks InsertText and
// DeleteText, so that a subclass overriding them and calling the base sees each one.
// Offsets are byte offsets; ranges are [start, end), end exclusive.
class BTextView : public BView
{
public:
	BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags);
	BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
	          const rgb_color* initialColor, uint32 resizingMode, uint32 flags);
	virtual ~BTextView();

	// The text.
	void SetText(const char* text, const text_run_array* runs = nullptr);
	void SetText(const char* text, int32 length, const text_run_array* runs = nullptr);
	// Replaces the text by length bytes read from the file at offset. When the bytes
	// cannot all be read, the text is left as it was and the error is returned.
	status_t SetText(BFile* file, int32 offset, int32 length, const text_run_array* runs = nullptr);
	// Inserts at the selection's start, or at offset, replacing nothing; the selection stays
	// on the bytes it held, so a caret at the insertion point ends up after the new bytes.
	void Insert(const char* text, const text_run_array* runs = nullptr);
	void Insert(const char* text, int32 length, const text_run_array* runs = nullptr);
	void Insert(int32 offset, const char* text, int32 length, const text_run_array* runs = nullptr);
	void Delete();
	void Delete(int32 start, int32 finish);
	// Replaces [start, finish) by the bytes in one change, which one undo takes back; the
	// new bytes are selected.
	void Replace(int32 start, int32 finish, const char* text, int32 length);

	// NUL-terminated; valid until the next change of the text. The bytes are kept with a gap
	// where the last edit was, so the first call after an edit far from the end moves the
	// bytes after that edit.
	const char* Text() const;
	int32 TextLength() const;
	void GetText(int32 offset, int32 length, char* buffer) const;
	char ByteAt(int32 offset) const;

	// Styles.
	void SetStylable(bool stylable);
	bool IsStylable() const;
	// Styles the selection, or, with an empty selection, what is typed next there. A text
	// view that is not stylable applies it to the whole text.
	void SetFontAndColor(const BFont* font, uint32 mode = B_FONT_ALL,
	                     const rgb_color* color = nullptr);
	void SetFontAndColor(int32 start, int32 end, const BFont* font, uint32 mode = B_FONT_ALL,
	                     const rgb_color* color = nullptr);
	void GetFontAndColor(int32 offset, BFont* font, rgb_color* color = nullptr) const;
	// The runs of [start, end), offsets relative to start; free it with FreeRunArray.
	text_run_array* RunArray(int32 start, int32 end, int32* length = nullptr) const;
	// Gives [start, end) the runs' fonts and colours, offsets relative to start, in one pass
	// however many runs there are. A text view that is not stylable takes the first run's
	// for the whole text.
	void SetRunArray(int32 start, int32 end, const text_run_array* runs);
	static text_run_array* AllocRunArray(int32 count, int32* length = nullptr);
	static void FreeRunArray(text_run_array* array);

	// Selection.
	virtual void Select(int32 start, int32 end);
	void SelectAll();
	void GetSelection(int32* start, int32* end) const;

	// Behaviour.
	void MakeEditable(bool editable = true);
	bool IsEditable() const;
	void MakeSelectable(bool selectable = true);
	bool IsSelectable() const;
	void SetWordWrap(bool wrap);
	bool DoesWordWrap() const;
	// Refused as typed input only: the text may still hold the character.
	void DisallowChar(uint32 character);
	void AllowChar(uint32 character);
	void SetAlignment(alignment flag);
	alignment Alignment() const;
	void SetTabWidth(float width);
	float TabWidth() const;
	void SetMaxBytes(int32 max);
	int32 MaxBytes() const;

	// Geometry.
	void SetTextRect(BRect rect);
	BRect TextRect() const;
	int32 CountLines() const;
	int32 CurrentLine() const;
	float LineHeight(int32 line = 0) const;
	float TextHeight(int32 startLine, int32 endLine) const;
	int32 LineAt(int32 offset) const;
	int32 OffsetAt(BPoint point) const;
	int32 OffsetAt(int32 line) const;
	// The left of the character at offset, on its line's top; height receives the line's.
	BPoint PointAt(int32 offset, float* height = nullptr) const;
	void ScrollToOffset(int32 offset);
	void ScrollToSelection();

	// The clipboard.
	virtual void Cut(BClipboard* clipboard);
	virtual void Copy(BClipboard* clipboard);
	virtual void Paste(BClipboard* clipboard);
	bool AcceptsPaste(BClipboard* clipboard);

	// Undo: typing, cut, paste, Insert, Delete and SetText of an editable view.
	void Undo(BClipboard* clipboard = nullptr);
	void Redo();
	bool CanUndo() const;
	bool CanRedo() const;

	// Hooks of BView.
	virtual void AttachedToWindow();
	virtual void Draw(BRect updateRect);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void MakeFocus(bool focus = true);
	virtual void MessageReceived(BMessage* message);
	virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);

protected:
	// Every change of the text comes here; the base makes the change.
	virtual void InsertText(const char* text, int32 length, int32 offset,
	                        const text_run_array* runs);
	virtual void DeleteText(int32 start, int32 finish);

private:
	void _Init(BRect textRect, const BFont* font, const rgb_color* color);
	BPrivate::LineLayout::Source _LayoutSource();
	// The one path of user and API edits: replaces [start, finish) with the bytes through
	// the hooks, records the change for undo and leaves the caret after the new bytes.
	// Returns the count of bytes that went in.
	int32 _Replace(int32 start, int32 finish, const char* text, int32 length,
	               const text_run_array* runs, BPrivate::TextUndoStack::Kind kind);
	void _ReplaceAll(const char* text, int32 length, const text_run_array* runs);
	// How many of the first bytes of the text are those of text.
	int32 _SharedStart(const char* text, int32 length) const;
	// How far from the start the styles are still those of before, up to limit.
	int32 _SameStylesUpTo(const std::vector<BPrivate::TextUndoStack::StyleMark>& before,
	                      int32 limit) const;
	void _UndoStep(bool redo);
	void _TypeBytes(const char* bytes, int32 length);
	void _HandleCommandKey(uint32 key, uint32 modifiers);
	void _MoveCaret(int32 offset, bool extend);
	int32 _PreviousCharacter(int32 offset) const;
	int32 _NextCharacter(int32 offset) const;
	int32 _WordStart(int32 offset) const;
	int32 _WordEnd(int32 offset) const;
	int32 _PreviousWordStart(int32 offset) const;
	int32 _NextWordEnd(int32 offset) const;
	uint32 _CurrentModifiers() const;
	void _ApplyStyle(int32 start, int32 end, const BFont* font, uint32 mode,
	                 const rgb_color* color);
	uint32 _StyleFor(const BFont& font, const rgb_color& color);
	// Forgets the palette's styles that neither the runs, the pending style nor the history
	// hold, once enough new ones have gathered to pay for the walk over them all. Waits while
	// a change holds style numbers of its own (fStyleHolds).
	void _ReclaimStyles();
	uint32 _TypingStyle() const;
	std::vector<BPrivate::TextUndoStack::StyleMark> _StyleMarks(int32 start, int32 end) const;

	// Layout.
	void _UpdateWrapWidth();
	float _Width(int32 from, int32 to) const;
	// The layout's wrapping of one paragraph, measured in one pass instead of a _Width a
	// word.
	void _WrapParagraph(int32 start, int32 end, float wrapWidth, std::vector<int32>& starts) const;
	// The pen position after bytes [from, to) of one style run in font, starting at x.
	float _AdvanceInRun(float x, int32 from, int32 to, uint32 style, std::string& bytes,
	                    uint32* previous = nullptr) const;
	float _LineHeight(int32 from, int32 to) const;
	float _LineAscent(int32 line) const;
	float _LineLeft(int32 line) const;
	int32 _ContentEnd(int32 line) const;
	void _SelectFromAnchor(int32 offset);
	void _DrawLine(int32 line, float lineTop);
	void _DrawRun(int32 runStart, int32 runEnd, float runX, uint32 style, bool selected,
	              rgb_color highlight, rgb_color background, float left, float baseline);
	void _UpdateScrollBars();

	mutable BPrivate::TextBuffer fText;
	BPrivate::StyleRunList fRuns;
	mutable BPrivate::TextStylePalette fPalette;
	mutable BPrivate::LineWidthCache fWidths;
	// Where the last _Width fold ended, to go on from; from is -1 when it is void.
	struct LastWidth
	{
		int32 from = -1;
		int32 to = -1;
		float x = 0;
		uint32 previous = 0;
	};
	mutable LastWidth fLastWidth;
	mutable BPrivate::LineLayout fLayout;
	BPrivate::TextUndoStack fUndo;

	BRect fTextRect;
	int32 fSelectionStart;
	int32 fSelectionEnd;
	// The end of a shift or drag selection that stays put.
	int32 fAnchor;
	// The style given to the next typed text at an empty selection, or -1 for its
	// neighbour's.
	int64 fPendingStyle;
	// Changes under way that hold style numbers outside the runs and the history.
	int32 fStyleHolds;
	// The changes the base hooks made to the text, and the bytes the last insertion took:
	// what _ReplaceAll needs to know that the text is just the bytes it gave.
	uint32 fTextChanges;
	struct LastInsert
	{
		const char* text = nullptr;
		int32 length = 0;
		int32 offset = -1;
	};
	LastInsert fLastInsert;
	// The palette size from which _ReclaimStyles compacts it; it waits at least this many
	// new styles between compactions.
	int32 fReclaimAt;
	static constexpr int32 RECLAIM_STEP = 1024;
	bool fEditable;
	bool fSelectable;
	bool fStylable;
	bool fWordWrap;
	bool fTracking;
	alignment fAlignment;
	float fTabWidth;
	// The widest line drawn since the text was set, for the horizontal scroll bar.
	float fWidestLine;
	int32 fMaxBytes;
	std::unordered_set<uint32> fDisallowed;
};

#endif // _TEXT_VIEW_H
