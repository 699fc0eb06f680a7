// Writes a document so that its file holds either the old text or the whole new one.
#ifndef _DOCUMENT_SAVER_H
#define _DOCUMENT_SAVER_H

#include <support/SupportDefs.h>

#include <cstddef>

class DocumentSaver
{
public:
	// Writes a new file in the same folder and renames it over path, keeping the mode of
	// the file it replaces; a link is followed, so the file it names is replaced and the link
	// stays. A document that does not exist yet is created with the usual mode (0666 less
	// the umask). On any failure the old file is left as it was and nothing else remains.
	static status_t Save(const char* path, const char* data, size_t length);

private:
	static status_t _WriteAll(int descriptor, const char* data, size_t length);
};

#endif // _DOCUMENT_SAVER_H
