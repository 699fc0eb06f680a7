// The undo history of a text view.
#include <interface/private/TextUndoStack.h>

#include <cctype>

namespace BPrivate {

namespace {

// Keeps the changes of a text in one vector: those before fDone can be undone, those from fDone on
// redone. Record drops the redoable ones, then lets a change grow the newest step or become a step
// of its own, and Trim forgets the oldest steps to meet the byte budget. TakeUndo and TakeRedo
// only move fDone and hand out the change, so the caller must edit the text itself.
bool
IsWordByte(char byte)
{
	// Bytes from 0x80 up belong to multibyte UTF-8 characters and count as parts of a word.
	return (uint8)byte >= 0x80 || isalnum((uint8)byte) || byte == '_';
}

} // namespace

TextUndoStack::TextUndoStack(size_t byteBudget) : fBudget(byteBudget)
{
}

void
TextUndoStack::Clear()
{
	fChanges.clear();
	fDone = 0;
	fBytes = 0;
	fOpen = false;
}

bool
TextUndoStack::Extends(const Change& top, const Change& change) const
{
	if (!fOpen || top.kind != change.kind)
		return false;
	switch (change.kind) {
	// Typed byte by byte, "to be" makes two steps, "to " and "be".
	case TYPING:
		// A word typed after a space or a sign starts a step of its own.
		if (!top.inserted.empty() && !change.inserted.empty() &&
		    IsWordByte(change.inserted.front()) && !IsWordByte(top.inserted.back()))
			return false;
		return change.removed.empty() && change.offset == top.offset + (int32)top.inserted.size();
	// A step at offset 7 grows by the removal of one byte at 6, since 6 + 1 == 7.
	case BACKSPACE:
		return change.inserted.empty() && top.inserted.empty() &&
		       change.offset + (int32)change.removed.size() == top.offset;
	case FORWARD_DELETE:
		return change.inserted.empty() && top.inserted.empty() && change.offset == top.offset;
	default:
		return false;
	}
}

void
TextUndoStack::Record(Change change)
{
	for (size_t index = fDone; index < fChanges.size(); index++)
		fBytes -= fChanges[index].removed.size() + fChanges[index].inserted.size();
	fChanges.resize(fDone);
	fBytes += change.removed.size() + change.inserted.size();
	if (fDone > 0 && Extends(fChanges.back(), change)) {
		Change& top = fChanges.back();
		switch (change.kind) {
		case TYPING:
			top.inserted += change.inserted;
			break;
		case BACKSPACE:
			// The new bytes lie before the old ones.
			for (StyleMark& mark : top.removedStyles)
				mark.offset += (int32)change.removed.size();
			change.removedStyles.insert(change.removedStyles.end(), top.removedStyles.begin(),
			                            top.removedStyles.end());
			top.removedStyles.swap(change.removedStyles);
			top.removed.insert(0, change.removed);
			top.offset = change.offset;
			break;
		default:
			// Style marks count from the start of the removed bytes, so those appended shift by
			// the length already held.
			for (StyleMark& mark : change.removedStyles)
				mark.offset += (int32)top.removed.size();
			top.removedStyles.insert(top.removedStyles.end(), change.removedStyles.begin(),
			                         change.removedStyles.end());
			top.removed += change.removed;
			break;
		}
	} else {
		fChanges.push_back(std::move(change));
		fDone = fChanges.size();
	}
	fOpen = fChanges.back().kind != OTHER;
	Trim();
}

void
TextUndoStack::Trim()
{
	// The newest change stays even when it alone exceeds the budget.
	size_t dropped = 0;
	while (fBytes > fBudget && dropped + 1 < fChanges.size()) {
		fBytes -= fChanges[dropped].removed.size() + fChanges[dropped].inserted.size();
		dropped++;
	}
	if (dropped > 0) {
		fChanges.erase(fChanges.begin(), fChanges.begin() + dropped);
		fDone -= dropped;
	}
}

// Needs fDone above 0; the reference holds until the history next changes.
const TextUndoStack::Change&
TextUndoStack::TakeUndo()
{
	fOpen = false;
	return fChanges[--fDone];
}

const TextUndoStack::Change&
TextUndoStack::TakeRedo()
{
	fOpen = false;
	return fChanges[fDone++];
}

} // namespace BPrivate
