// The line under the document: where the caret is, the language, unsaved changes, a note.
#ifndef _STATUS_LINE_H
#define _STATUS_LINE_H

#include <interface/StringView.h>

#include <string>

class BTextView;

// Belongs to the document window's thread.
class StatusLine : public BStringView
{
public:
	static const float HEIGHT;

	// Along the bottom of a window of those bounds.
	explicit StatusLine(BRect windowBounds);

	// "Line L, Column C    <language>[    modified][    <note>]", the column counted in
	// characters; empty without a text view.
	static std::string TextFor(const BTextView* textView, const std::string& language,
	                           bool modified, const std::string& note);
	void SetStatus(const std::string& text);
};

#endif // _STATUS_LINE_H
