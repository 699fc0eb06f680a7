// Bounds-checked reading of ELF files: their sections, and whether they can be loaded.
#include "ElfImage.h"

#include <support/DataIO.h>

#include <cstring>
#include <elf.h>

namespace {

// Section headers are read one by one, so a huge count costs time but no memory; this
// bounds the time an absurd header can cost.
const uint64 MAX_SECTIONS = 1 << 20;

// A count of program headers that means the real one is kept elsewhere; the loader never
// takes it.
const uint64 PROGRAM_HEADERS_ELSEWHERE = 0xffff;

std::string
bytes_text(uint64 count)
{
	return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

} // namespace

// A negative size becomes 0, so every read of at least one byte fails the bounds check.
BElfImage::BElfImage(BPositionIO* file, off_t size)
    : fFile(file), fSize(size > 0 ? uint64(size) : 0)
{
}

// Every read of the file goes through here. The length is compared with what is left after offset,
// since offset + length could wrap: with 100 bytes, offset 90 and length 20, 20 exceeds the 10
// left. A short read counts as damage.
status_t
BElfImage::_ReadBytes(uint64 offset, void* buffer, uint64 length)
{
	if (offset > fSize || length > fSize - offset)
		return B_BAD_DATA;
	ssize_t read = fFile->ReadAt(off_t(offset), buffer, size_t(length));
	if (read < 0)
		return status_t(read);
	return uint64(read) == length ? B_OK : B_BAD_DATA;
}

// Width may be at most 8, the size of the local buffer. On failure value keeps what it had.
status_t
BElfImage::_ReadNumber(uint64 offset, int width, uint64& value)
{
	uint8 bytes[8];
	status_t status = _ReadBytes(offset, bytes, uint64(width));
	if (status != B_OK)
		return status;
	value = 0;
	for (int i = 0; i < width; i++) {
		// Picks the most significant byte first in either order: the little-endian bytes 34 12 are
		// taken as 12, then 34, giving 0x1234.
		int index = fBigEndian ? i : width - 1 - i;
		value = (value << 8) | bytes[index];
	}
	return B_OK;
}

// Sets fIs64 and fBigEndian, on which the field offsets and _ReadNumber depend, so it has to
// succeed before any number is read.
status_t
BElfImage::_ReadIdentification()
{
	uint8 ident[EI_NIDENT];
	if (_ReadBytes(0, ident, EI_NIDENT) != B_OK || memcmp(ident, ELFMAG, SELFMAG) != 0)
		return B_BAD_DATA;
	if (ident[EI_CLASS] != ELFCLASS32 && ident[EI_CLASS] != ELFCLASS64)
		return B_BAD_DATA;
	if (ident[EI_DATA] != ELFDATA2LSB && ident[EI_DATA] != ELFDATA2MSB)
		return B_BAD_DATA;
	fIs64 = ident[EI_CLASS] == ELFCLASS64;
	fBigEndian = ident[EI_DATA] == ELFDATA2MSB;
	return B_OK;
}

// Must succeed before FindSection, which relies on the table position, entry size, count and names
// index stored here.
status_t
BElfImage::ReadHeader()
{
	if (_ReadIdentification() != B_OK)
		return B_BAD_DATA;

	// The fields after the identification differ only in the width of addresses.
	int word = fIs64 ? 8 : 4;
	// The entry size, section count and names index are three adjacent 2-byte fields, hence the +
	// 2 and + 4 below.
	uint64 tableOffset = fIs64 ? 0x28 : 0x20;
	uint64 entrySizeOffset = fIs64 ? 0x3a : 0x2e;
	uint64 entrySize, count, namesIndex;
	status_t status = _ReadNumber(tableOffset, word, fSectionTable);
	if (status == B_OK)
		status = _ReadNumber(entrySizeOffset, 2, entrySize);
	if (status == B_OK)
		status = _ReadNumber(entrySizeOffset + 2, 2, count);
	if (status == B_OK)
		status = _ReadNumber(entrySizeOffset + 4, 2, namesIndex);
	if (status != B_OK)
		return B_BAD_DATA;
	// An ELF file may have no section table at all; that is an absent section, not damage.
	if (fSectionTable == 0)
		return B_ENTRY_NOT_FOUND;
	// Larger entries are accepted, because the stored size serves as the stride between headers.
	// The check also keeps the division below from dividing by zero.
	if (entrySize < uint64(fIs64 ? sizeof(Elf64_Shdr) : sizeof(Elf32_Shdr)))
		return B_BAD_DATA;
	fSectionEntrySize = entrySize;
	fSectionCount = count;
	fNamesIndex = namesIndex;

	// Files with many sections keep the real count and names index in section 0.
	if (fSectionCount == 0 || fNamesIndex == SHN_XINDEX) {
		// _ReadSectionHeader refuses an index not below the count, so a provisional count of 1
		// lets section 0 be read.
		fSectionCount = 1;
		uint32 name, type, link;
		uint64 offset, size;
		if (_ReadSectionHeader(0, name, type, offset, size, link) != B_OK)
			return B_BAD_DATA;
		// The two escapes are independent: a zero count is replaced by section 0's size, and an
		// SHN_XINDEX names index by its link.
		if (count == 0)
			fSectionCount = size;
		else
			fSectionCount = count;
		if (fNamesIndex == SHN_XINDEX)
			fNamesIndex = link;
	}
	// This also refuses a count that is still zero, as no names index can be below it.
	if (fSectionCount > MAX_SECTIONS || fNamesIndex >= fSectionCount)
		return B_BAD_DATA;
	// Dividing the space left avoids an overflowing product. With 1000 bytes and a table at 872,
	// 128 bytes remain, room for two 64-byte headers, so a count of 3 is refused. A table starting
	// past the end has room for none.
	if (fSectionCount >
	    (fSize - (fSectionTable < fSize ? fSectionTable : fSize)) / fSectionEntrySize)
		return B_BAD_DATA;
	return B_OK;
}

status_t
BElfImage::_ReadSectionHeader(uint64 index, uint32& name, uint32& type, uint64& offset,
                              uint64& size, uint32& link)
{
	if (index >= fSectionCount)
		return B_BAD_DATA;
	uint64 base = fSectionTable + index * fSectionEntrySize;
	if (base < fSectionTable)
		return B_BAD_DATA;
	int word = fIs64 ? 8 : 4;
	// Callers must check the status before using the results: after a failed read, name, type and
	// link are still assigned, while offset and size may not be.
	uint64 value = 0;
	status_t status = _ReadNumber(base, 4, value);
	name = uint32(value);
	if (status == B_OK)
		status = _ReadNumber(base + 4, 4, value);
	type = uint32(value);
	// sh_offset and sh_size follow sh_flags and sh_addr, each one word wide.
	if (status == B_OK)
		status = _ReadNumber(base + 8 + 2 * uint64(word), word, offset);
	if (status == B_OK)
		status = _ReadNumber(base + 8 + 3 * uint64(word), word, size);
	if (status == B_OK)
		status = _ReadNumber(base + 8 + 4 * uint64(word), 4, value);
	link = uint32(value);
	return status;
}

// The first section with the name decides the result. Its offset and size are returned as the
// header states them, not checked against the file size, so the caller must do that before
// reading.
status_t
BElfImage::FindSection(const char* wanted, uint64& offset, uint64& size)
{
	uint32 name, type, link;
	uint64 namesOffset, namesSize;
	if (_ReadSectionHeader(fNamesIndex, name, type, namesOffset, namesSize, link) != B_OK ||
	    type != SHT_STRTAB)
		return B_BAD_DATA;
	if (namesOffset > fSize || namesSize > fSize - namesOffset)
		return B_BAD_DATA;

	// Counting the NUL makes the comparison exact: a longer name that merely begins with wanted
	// does not match. The buffer limits wanted to 63 characters.
	size_t wantedLength = strlen(wanted) + 1;
	char candidate[64];
	if (wantedLength > sizeof(candidate))
		return B_BAD_VALUE;
	// Section 0 is reserved by the ELF format and never names a real section.
	for (uint64 index = 1; index < fSectionCount; index++) {
		uint64 sectionOffset, sectionSize;
		if (_ReadSectionHeader(index, name, type, sectionOffset, sectionSize, link) != B_OK)
			return B_BAD_DATA;
		// The name, with its NUL, must lie inside the names section.
		if (name >= namesSize || wantedLength > namesSize - name)
			continue;
		if (_ReadBytes(namesOffset + name, candidate, wantedLength) != B_OK)
			return B_BAD_DATA;
		if (memcmp(candidate, wanted, wantedLength) != 0)
			continue;
		// A match of another type ends the search as damage; an SHT_NOBITS section, for one, has
		// no bytes in the file to read.
		if (type != SHT_PROGBITS)
			return B_BAD_DATA;
		offset = sectionOffset;
		size = sectionSize;
		return B_OK;
	}
	return B_ENTRY_NOT_FOUND;
}

// Needs no earlier ReadHeader: it reads the identification itself and then follows the program
// headers, not the sections. It checks that the file is long enough for each loadable segment;
// cause is written only on failure.
status_t
BElfImage::CheckLoadable(std::string& cause)
{
	if (_ReadIdentification() != B_OK) {
		cause = fSize < EI_NIDENT ? "cut short inside its ELF header (" + bytes_text(fSize) + ")"
		                          : "not an ELF image";
		return B_BAD_DATA;
	}
	uint64 headerSize = fIs64 ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr);
	if (fSize < headerSize) {
		cause = "cut short inside its ELF header (" + bytes_text(fSize) + " of " +
		        bytes_text(headerSize) + ")";
		return B_BAD_DATA;
	}
	int word = fIs64 ? 8 : 4;
	uint64 table = 0, entrySize = 0, count = 0;
	status_t status = _ReadNumber(fIs64 ? 0x20 : 0x1c, word, table);
	if (status == B_OK)
		status = _ReadNumber(fIs64 ? 0x36 : 0x2a, 2, entrySize);
	if (status == B_OK)
		status = _ReadNumber(fIs64 ? 0x38 : 0x2c, 2, count);
	if (status != B_OK) {
		cause = "its ELF header cannot be read";
		return B_BAD_DATA;
	}
	uint64 wantedEntrySize = fIs64 ? sizeof(Elf64_Phdr) : sizeof(Elf32_Phdr);
	// Tested before the entry size, since a file without program headers may state 0 there and
	// would otherwise be called damaged.
	if (table == 0 || count == 0) {
		cause = "no program headers";
		return B_BAD_DATA;
	}
	// The size must match exactly, unlike that of section headers, so the division below has a
	// nonzero divisor.
	if (entrySize != wantedEntrySize || count == PROGRAM_HEADERS_ELSEWHERE) {
		cause = "damaged program header table";
		return B_BAD_DATA;
	}
	if (table > fSize || count > (fSize - table) / entrySize) {
		cause = "cut short inside its program headers (" + bytes_text(fSize) + ", they end at " +
		        std::to_string(table + count * entrySize) + ")";
		return B_BAD_DATA;
	}

	for (uint64 index = 0; index < count; index++) {
		uint64 base = table + index * entrySize;
		uint64 type = 0, offset = 0, fileSize = 0;
		status = _ReadNumber(base, 4, type);
		// p_offset and p_filesz: after p_flags in the 64-bit layout, before it in the 32-bit one.
		if (status == B_OK)
			status = _ReadNumber(base + (fIs64 ? 8 : 4), word, offset);
		if (status == B_OK)
			status = _ReadNumber(base + (fIs64 ? 0x20 : 0x10), word, fileSize);
		if (status != B_OK) {
			cause = "program header " + std::to_string(index) + " cannot be read";
			return B_BAD_DATA;
		}
		// Only PT_LOAD segments are checked against the file size; the ranges of other entries are
		// ignored.
		if (type != PT_LOAD)
			continue;
		// In a file of 4096 bytes, a segment at 4000 with 200 bytes has only 96 left, so cause
		// reports an end at 4200.
		if (offset > fSize || fileSize > fSize - offset) {
			// The sum can wrap past 64 bits, which shows as a result below offset; printing it
			// would then give a misleadingly small end.
			std::string end = offset + fileSize < offset ? std::string("beyond any file")
			                                             : std::to_string(offset + fileSize);
			cause = "cut short inside loadable segment " + std::to_string(index) + " (" +
			        bytes_text(fSize) + ", the segment ends at " + end + ")";
			return B_BAD_DATA;
		}
	}
	return B_OK;
}
