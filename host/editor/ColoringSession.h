// Feeds a document's text and edits to its colorer and hands on the colours the walks deliver.
#ifndef _COLORING_SESSION_H
#define _COLORING_SESSION_H

#include "RangeRule.h"
#include "TextCopy.h"

#include <addon/SyntaxColorer.h>
#include <support/SupportDefs.h>

#include <memory>
#include <vector>

class LanguageModule;

// Plain code, used by one thread at a time (the document window's). The session keeps its
// own contiguous copy of the document, changed with each edit, because the colorer needs the
// whole text as one NUL-terminated string after every edit: asking the text view for that
// would join its two halves around the edit twice a keystroke, where the copy moves the
// bytes on the edit's shorter side once.
//
// Ranges colour the bytes that RangeRule gives them, clipped to the text; later ranges paint
// over earlier ones, and bytes no range reaches show in the plain colour. Without a colorer
// the session only keeps the copy.
class ColoringSession
{
public:
	// Where colours go, [start, end) in byte offsets, in the order they must be applied.
	class Target
	{
	public:
		virtual ~Target();
		virtual void ApplyColor(int32 start, int32 end, rgb_color color) = 0;
	};

	// The colour of text that no range reached.
	static const rgb_color PLAIN_TEXT_COLOR;

	ColoringSession();
	~ColoringSession();

	void SetColorer(std::unique_ptr<SyntaxColorer> colorer);
	// The module's colorer as a user meets it: its shipped colours put in place when the
	// user has none, its ranges read by its word file, and its text colour as the plain one.
	void SetModule(LanguageModule& module);
	void SetRule(const RangeRule& rule) { fRule = rule; }
	void SetPlainColor(rgb_color color);
	rgb_color PlainColor() const { return fPlainColor; }
	SyntaxColorer* Colorer() const { return fColorer.get(); }
	// The colorer's background, opaque; white without a colorer.
	rgb_color BackgroundColor() const;

	// Replaces the copy without telling the colorer; ColorAll() does that.
	void SetText(const char* text, int32 length);
	// The copy: NUL-terminated, valid until the next change.
	const char* Text() const { return fCopy.Text(); }
	int32 TextLength() const { return fCopy.Length(); }

	// An edit of the document, already made in the text view: the copy follows it, and the
	// colorer re-colours around it (the edit's own position first, then the words on either
	// side, which it may have joined or split).
	void Inserted(int32 offset, const char* bytes, int32 length, Target& target);
	void Deleted(int32 start, int32 finish, Target& target);

	// The colorer's call at a position of the text as it is, and a walk: what an edit costs
	// once the copy has followed it.
	void RecolorAt(int32 position, Target& target);

	// ReparseAll and a walk, then each word it left out offered as if just typed; every
	// byte gets a colour, the plain one where no range reached.
	void ColorAll(Target& target);

private:
	// The second integer the colorer gets is the edit's length, which it does not read.
	void _Recolor(const std::vector<int32>& positions, bool deleted, int32 length, Target& target);
	void _Walk(Target& target);
	// Colours the whole lines that hold [start, finish), as ColorAll would colour them.
	void _ColorLines(int32 start, int32 finish, Target& target);
	void _FindTextEnd();

	std::unique_ptr<SyntaxColorer> fColorer;
	TextCopy fCopy;
	// Where the colorer's text ends: the first NUL byte of the copy.
	int32 fTextEnd;
	RangeRule fRule;
	rgb_color fPlainColor;
};

#endif // _COLORING_SESSION_H
