// The preview page on disk, a page of its own for each window.
#ifndef _PREVIEW_FILE_H
#define _PREVIEW_FILE_H

#include <support/SupportDefs.h>

#include <string>

// "Preview.html" in a folder of this object's own inside the user's private temporary
// folder: every user can write there wherever Huewave is installed, and no other window or
// process writes the same page. The page stays when the object goes, since the browser may
// still be reading it; the folders of processes that have ended go at the next first write.
// Belongs to one thread at a time.
class PreviewFile
{
public:
	PreviewFile() = default;
	PreviewFile(const PreviewFile&) = delete;
	PreviewFile& operator=(const PreviewFile&) = delete;

	// Writes the whole page around the fragment. B_OK only when all of it is on the disk;
	// otherwise the error, and the page is as the last successful call left it.
	status_t Write(const char* fragment, size_t length);
	// The page's path once a write succeeded, else "".
	const char* Path() const { return fPath.c_str(); }

private:
	status_t _MakeFolder();

	std::string fFolder;
	std::string fPath;
};

#endif // _PREVIEW_FILE_H
