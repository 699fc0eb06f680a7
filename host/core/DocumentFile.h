// Reads a whole document into memory, as the text handed to a colorer.
#ifndef _DOCUMENT_FILE_H
#define _DOCUMENT_FILE_H

#include <support/SupportDefs.h>

#include <string>

class DocumentBuffer;

class DocumentFile
{
public:
	// Every byte of the file at path; B_OK or the error of opening or reading it. The
	// string keeps its terminating NUL, so text.c_str() is the text a colorer expects (up to
	// the first NUL byte, when the document holds one).
	static status_t Read(const char* path, std::string& text);
	// The same into memory meant for large documents.
	static status_t Read(const char* path, DocumentBuffer& buffer);
	// Everything left to read from an open descriptor (standard input), which stays open.
	static status_t Read(int descriptor, DocumentBuffer& buffer);
};

#endif // _DOCUMENT_FILE_H
