// The interface through which the host drives a language add-on's colorer.
#ifndef _SYNTAX_COLORER_H
#define _SYNTAX_COLORER_H

#include <interface/GraphicsDefs.h>

// The host owns every colorer and deletes it through the virtual destructor. The slot order
// of the virtual table is part of the contract between host and add-on.
class SyntaxColorer
{
public:
	virtual ~SyntaxColorer() = default;

	virtual rgb_color GetBackgroundColor() { return rgb_color{255, 255, 255, 0}; }
	virtual void ReparseAll(const char* text) = 0;
	virtual void TextInserted(int position, int length, const char* text) = 0;
	virtual void TextDeleted(int position, int length, const char* text) = 0;
	virtual void InitColorGet() = 0;
	virtual bool GetColorRange(int& start, int& end, rgb_color& color) = 0;
};

#endif // _SYNTAX_COLORER_H
