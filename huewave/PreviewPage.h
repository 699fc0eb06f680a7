// The page that shows a fragment in the web browser: a head, the fragment, a tail.
#ifndef _PREVIEW_PAGE_H
#define _PREVIEW_PAGE_H

#include <string>

// Eight lines, each ended by a line feed, the last opening a centred level-1 heading.
extern const char PREVIEW_PAGE_HEAD[];
// Closes the heading and the page, with no line feed at its end.
extern const char PREVIEW_PAGE_TAIL[];

// The whole page around fragment, byte for byte as the preview file holds it.
std::string PreviewPage(const char* fragment, size_t length);

#endif // _PREVIEW_PAGE_H
