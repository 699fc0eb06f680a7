// The page that shows a fragment in the web browser: a head, the fragment, a tail.
#include "PreviewPage.h"

const char PREVIEW_PAGE_HEAD[] =
        "<HTML>\n"
        "<HEAD>\n"
        "<!-- This is a temporary preview file made from the application Huewave.\n"
        "When you want, you can delete this file. -->\n"
        "<TITLE>Huewave-Preview</TITLE>\n"
        "</HEAD>\n"
        "<BODY>\n"
        "<H1 align=\"center\">\n";

const char PREVIEW_PAGE_TAIL[] = "\n</H1>\n</BODY>\n</HTML>";

std::string
PreviewPage(const char* fragment, size_t length)
{
	std::string page(PREVIEW_PAGE_HEAD);
	page.append(fragment, length);
	page.append(PREVIEW_PAGE_TAIL);
	return page;
}
