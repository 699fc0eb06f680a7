// The undo history of a text view: each change as the bytes it removed and inserted.
#ifndef _TEXT_UNDO_STACK_H
#define _TEXT_UNDO_STACK_H

#include <support/SupportDefs.h>

#include <string>
#include <vector>

namespace BPrivate {

// A change replaced the bytes `removed` at offset by `inserted`; undoing it puts the old
// bytes back with their styles. Typing and deleting key by key extend the change on top,
// so that one undo takes back a run of keystrokes. The history keeps the latest changes up
// to a byte budget, so that a view whose text is replaced on every keystroke cannot grow it
// without bound.
//
// Not thread safe: it belongs to its text view.
class TextUndoStack
{
public:
	enum Kind {
		TYPING,
		BACKSPACE,
		FORWARD_DELETE,
		OTHER,
	};

	// A style id from the given offset of the removed bytes on.
	struct StyleMark
	{
		int32 offset;
		uint32 style;
	};

	struct Change
	{
		Kind kind;
		int32 offset;
		std::string removed;
		std::vector<StyleMark> removedStyles;
		std::string inserted;
		int32 selectionStart;
		int32 selectionEnd;
	};

	explicit TextUndoStack(size_t byteBudget = 32 * 1024 * 1024);

	// Adds a change, or extends the one on top when it continues it. Drops every redo.
	void Record(Change change);
	// Ends the current run of keystrokes: the next change starts a new entry.
	void Break() { fOpen = false; }
	void Clear();

	bool CanUndo() const { return fDone > 0; }
	bool CanRedo() const { return fDone < fChanges.size(); }
	// The change to take back (or to make again); the stack moves past it.
	const Change& TakeUndo();
	const Change& TakeRedo();

	// Calls visit with each style id the history holds, by reference, for an owner that
	// finds which styles are in use and renumbers them.
	template <typename Visit> void VisitStyles(Visit visit)
	{
		for (Change& change : fChanges) {
			for (StyleMark& mark : change.removedStyles)
				visit(mark.style);
		}
	}

private:
	bool Extends(const Change& top, const Change& change) const;
	void Trim();

	std::vector<Change> fChanges;
	// Changes [0, fDone) are done; those after are undone and can be redone.
	size_t fDone = 0;
	size_t fBytes = 0;
	size_t fBudget;
	bool fOpen = false;
};

} // namespace BPrivate

#endif // _TEXT_UNDO_STACK_H
