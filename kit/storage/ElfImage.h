// BElfImage: reads an ELF file of either class and byte order, every read checked against
// the file's size, so that a damaged or cut-short file is an error and never a read beyond it.
#ifndef _ELF_IMAGE_H
#define _ELF_IMAGE_H

#include <support/SupportDefs.h>

#include <string>

class BPositionIO;

class BElfImage
{
public:
	BElfImage(BPositionIO* file, off_t size);

	// The header and the section table: B_OK, B_ENTRY_NOT_FOUND for a file without
	// sections, B_BAD_DATA for no ELF file or a damaged one.
	status_t ReadHeader();
	// After ReadHeader: the file range of the section of that name.
	status_t FindSection(const char* name, uint64& offset, uint64& size);

	// Whether the system loader can map the file without touching a byte past its end: a
	// whole header, the program headers inside the file and every loadable segment's bytes
	// too. B_BAD_DATA with cause saying what is wrong otherwise.
	status_t CheckLoadable(std::string& cause);

private:
	status_t _ReadIdentification();
	status_t _ReadBytes(uint64 offset, void* buffer, uint64 length);
	status_t _ReadNumber(uint64 offset, int width, uint64& value);
	status_t _ReadSectionHeader(uint64 index, uint32& name, uint32& type, uint64& offset,
	                            uint64& size, uint32& link);

	BPositionIO* fFile;
	uint64 fSize;
	bool fIs64 = false;
	bool fBigEndian = false;
	uint64 fSectionTable = 0;
	uint64 fSectionEntrySize = 0;
	uint64 fSectionCount = 0;
	uint64 fNamesIndex = 0;
};

#endif // _ELF_IMAGE_H
