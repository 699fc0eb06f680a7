// Writes a coloured document for a person to look at: as terminal escapes or as a web page.
#ifndef _DOCUMENT_RENDERER_H
#define _DOCUMENT_RENDERER_H

#include "RangePainter.h"

#include <string_view>

class HostOutput;

// Bytes that no range colours are shown in black, the text colour of the platform. Colours
// are written without their alpha byte, which the modules leave at 0 for opaque colours.
class DocumentRenderer
{
public:
	DocumentRenderer(std::string_view text, const RangePainter& painter, rgb_color background);

	// 24-bit colour escapes on the module's background. Control bytes other than tab and
	// line feed (and a carriage return before a line feed) are shown as ^X, so that a
	// document cannot send commands to the terminal that shows it.
	void WriteAnsi(HostOutput& output) const;
	// A whole page: a style for each colour, the text in a <pre> with its markup escaped.
	void WriteHtml(HostOutput& output, std::string_view title) const;

private:
	std::string_view fText;
	const RangePainter& fPainter;
	rgb_color fBackground;
};

#endif // _DOCUMENT_RENDERER_H
