// Reads a whole document into memory, as the text handed to a colorer.
#ifndef _DOCUMENT_FILE_H
#define _DOCUMENT_FILE_H

#include <support/SupportDefs.h>

#include <string>

class BFileSaver;
class DocumentBuffer;

// Only regular files are read, without ever waiting on a FIFO or a device, and at most
// MAX_SIZE bytes: a larger file, or one that grows past it while it is read, is refused
// with B_FILE_TOO_LARGE.
class DocumentFile
{
public:
	static constexpr size_t MAX_SIZE = size_t(256) << 20;

	// Every byte of the file at path; B_OK or the error of opening or reading it. The
	// string keeps its terminating NUL, so text.c_str() is the text a colorer expects (up to
	// the first NUL byte, when the document holds one).
	static status_t Read(const char* path, std::string& text);
	// The same into memory meant for large documents.
	static status_t Read(const char* path, DocumentBuffer& buffer);
	// Everything left to read from an open descriptor (standard input), which stays open.
	static status_t Read(int descriptor, DocumentBuffer& buffer);
	// The file the saver has open, which is the one it will save.
	static status_t Read(BFileSaver& saver, std::string& text);
	// Whether another program wrote the saver's file since it was opened or last saved: the
	// same file, now of another size or modification time. A file that another took the
	// place of is the saver's to refuse, so it does not count here.
	static bool ChangedSince(const BFileSaver& saver);

	// Why a document at path could not be read, or saved, for an error message: the kind
	// of file it is, the limit it passes, what became of the path, or the error's own text.
	static std::string ReadCause(const char* path, status_t status);
	static std::string SaveCause(const char* path, status_t status);
};

#endif // _DOCUMENT_FILE_H
