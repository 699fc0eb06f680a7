// Reads an image's platform metadata from the ELF section that the metadata macros fill.
#include "AppFileInfo.h"

#include <storage/File.h>
#include <support/DataIO.h>

#include <cstddef>
#include <cstring>
#include <elf.h>

namespace {

// Section headers are read one by one, so a huge count costs time but no memory; this
// bounds the time an absurd header can cost.
const uint64 MAX_SECTIONS = 1 << 20;

// An ELF file of either class and byte order, every read checked against its size.
class ElfReader
{
public:
	ElfReader(BPositionIO* file, off_t size) : fFile(file), fSize(uint64(size)) {}

	status_t ReadHeader();
	status_t FindSection(const char* name, uint64& offset, uint64& size);

private:
	status_t ReadBytes(uint64 offset, void* buffer, uint64 length);
	status_t ReadNumber(uint64 offset, int width, uint64& value);
	status_t ReadSectionHeader(uint64 index, uint32& name, uint32& type, uint64& offset,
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

status_t
ElfReader::ReadBytes(uint64 offset, void* buffer, uint64 length)
{
	if (offset > fSize || length > fSize - offset)
		return B_BAD_DATA;
	ssize_t read = fFile->ReadAt(off_t(offset), buffer, size_t(length));
	if (read < 0)
		return status_t(read);
	return uint64(read) == length ? B_OK : B_BAD_DATA;
}

status_t
ElfReader::ReadNumber(uint64 offset, int width, uint64& value)
{
	uint8 bytes[8];
	status_t status = ReadBytes(offset, bytes, uint64(width));
	if (status != B_OK)
		return status;
	value = 0;
	for (int i = 0; i < width; i++) {
		int index = fBigEndian ? i : width - 1 - i;
		value = (value << 8) | bytes[index];
	}
	return B_OK;
}

status_t
ElfReader::ReadHeader()
{
	uint8 ident[EI_NIDENT];
	if (ReadBytes(0, ident, EI_NIDENT) != B_OK || memcmp(ident, ELFMAG, SELFMAG) != 0)
		return B_BAD_DATA;
	if (ident[EI_CLASS] != ELFCLASS32 && ident[EI_CLASS] != ELFCLASS64)
		return B_BAD_DATA;
	if (ident[EI_DATA] != ELFDATA2LSB && ident[EI_DATA] != ELFDATA2MSB)
		return B_BAD_DATA;
	fIs64 = ident[EI_CLASS] == ELFCLASS64;
	fBigEndian = ident[EI_DATA] == ELFDATA2MSB;

	// The fields after the identification differ only in the width of addresses.
	int word = fIs64 ? 8 : 4;
	uint64 tableOffset = fIs64 ? 0x28 : 0x20;
	uint64 entrySizeOffset = fIs64 ? 0x3a : 0x2e;
	uint64 entrySize, count, namesIndex;
	status_t status = ReadNumber(tableOffset, word, fSectionTable);
	if (status == B_OK)
		status = ReadNumber(entrySizeOffset, 2, entrySize);
	if (status == B_OK)
		status = ReadNumber(entrySizeOffset + 2, 2, count);
	if (status == B_OK)
		status = ReadNumber(entrySizeOffset + 4, 2, namesIndex);
	if (status != B_OK)
		return B_BAD_DATA;
	if (fSectionTable == 0)
		return B_ENTRY_NOT_FOUND;
	if (entrySize < uint64(fIs64 ? sizeof(Elf64_Shdr) : sizeof(Elf32_Shdr)))
		return B_BAD_DATA;
	fSectionEntrySize = entrySize;
	fSectionCount = count;
	fNamesIndex = namesIndex;

	// Files with many sections keep the real count and names index in section 0.
	if (fSectionCount == 0 || fNamesIndex == SHN_XINDEX) {
		fSectionCount = 1;
		uint32 name, type, link;
		uint64 offset, size;
		if (ReadSectionHeader(0, name, type, offset, size, link) != B_OK)
			return B_BAD_DATA;
		if (count == 0)
			fSectionCount = size;
		else
			fSectionCount = count;
		if (fNamesIndex == SHN_XINDEX)
			fNamesIndex = link;
	}
	if (fSectionCount > MAX_SECTIONS || fNamesIndex >= fSectionCount)
		return B_BAD_DATA;
	if (fSectionCount >
	    (fSize - (fSectionTable < fSize ? fSectionTable : fSize)) / fSectionEntrySize)
		return B_BAD_DATA;
	return B_OK;
}

status_t
ElfReader::ReadSectionHeader(uint64 index, uint32& name, uint32& type, uint64& offset, uint64& size,
                             uint32& link)
{
	if (index >= fSectionCount)
		return B_BAD_DATA;
	uint64 base = fSectionTable + index * fSectionEntrySize;
	if (base < fSectionTable)
		return B_BAD_DATA;
	int word = fIs64 ? 8 : 4;
	uint64 value = 0;
	status_t status = ReadNumber(base, 4, value);
	name = uint32(value);
	if (status == B_OK)
		status = ReadNumber(base + 4, 4, value);
	type = uint32(value);
	// sh_offset and sh_size follow sh_flags and sh_addr, each one word wide.
	if (status == B_OK)
		status = ReadNumber(base + 8 + 2 * uint64(word), word, offset);
	if (status == B_OK)
		status = ReadNumber(base + 8 + 3 * uint64(word), word, size);
	if (status == B_OK)
		status = ReadNumber(base + 8 + 4 * uint64(word), 4, value);
	link = uint32(value);
	return status;
}

status_t
ElfReader::FindSection(const char* wanted, uint64& offset, uint64& size)
{
	uint32 name, type, link;
	uint64 namesOffset, namesSize;
	if (ReadSectionHeader(fNamesIndex, name, type, namesOffset, namesSize, link) != B_OK ||
	    type != SHT_STRTAB)
		return B_BAD_DATA;
	if (namesOffset > fSize || namesSize > fSize - namesOffset)
		return B_BAD_DATA;

	size_t wantedLength = strlen(wanted) + 1;
	char candidate[64];
	if (wantedLength > sizeof(candidate))
		return B_BAD_VALUE;
	for (uint64 index = 1; index < fSectionCount; index++) {
		uint64 sectionOffset, sectionSize;
		if (ReadSectionHeader(index, name, type, sectionOffset, sectionSize, link) != B_OK)
			return B_BAD_DATA;
		// The name, with its NUL, must lie inside the names section.
		if (name >= namesSize || wantedLength > namesSize - name)
			continue;
		if (ReadBytes(namesOffset + name, candidate, wantedLength) != B_OK)
			return B_BAD_DATA;
		if (memcmp(candidate, wanted, wantedLength) != 0)
			continue;
		if (type != SHT_PROGBITS)
			return B_BAD_DATA;
		offset = sectionOffset;
		size = sectionSize;
		return B_OK;
	}
	return B_ENTRY_NOT_FOUND;
}

bool
is_terminated(const char* text, size_t capacity)
{
	return memchr(text, '\0', capacity) != nullptr;
}

uint32
little_endian_32(const void* bytes)
{
	const uint8* b = static_cast<const uint8*>(bytes);
	return uint32(b[0]) | uint32(b[1]) << 8 | uint32(b[2]) << 16 | uint32(b[3]) << 24;
}

} // namespace

BAppFileInfo::BAppFileInfo() : fStatus(B_NO_INIT)
{
	memset(&fMetadata, 0, sizeof(fMetadata));
}

BAppFileInfo::BAppFileInfo(BFile* file) : BAppFileInfo()
{
	SetTo(file);
}

status_t
BAppFileInfo::SetTo(BFile* file)
{
	if (file == nullptr || file->InitCheck() != B_OK) {
		memset(&fMetadata, 0, sizeof(fMetadata));
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(static_cast<BPositionIO*>(file));
}

status_t
BAppFileInfo::SetTo(BPositionIO* image)
{
	memset(&fMetadata, 0, sizeof(fMetadata));
	if (image == nullptr)
		return fStatus = B_BAD_VALUE;
	off_t fileSize;
	status_t status = image->GetSize(&fileSize);
	if (status != B_OK)
		return fStatus = status;

	ElfReader reader(image, fileSize);
	status = reader.ReadHeader();
	uint64 offset = 0, size = 0;
	if (status == B_OK)
		status = reader.FindSection(IMAGE_METADATA_SECTION, offset, size);
	if (status != B_OK)
		return fStatus = status;
	// A record of the first format is shorter and states no file type or flags.
	if ((size != IMAGE_METADATA_SIZE && size != IMAGE_METADATA_V1_SIZE) ||
	    offset > uint64(fileSize) || size > uint64(fileSize) - offset)
		return fStatus = B_BAD_DATA;

	uint8 bytes[IMAGE_METADATA_SIZE] = {};
	ssize_t read = image->ReadAt(off_t(offset), bytes, size_t(size));
	if (read < 0)
		return fStatus = status_t(read);
	if (uint64(read) != size)
		return fStatus = B_BAD_DATA;

	uint32 formatVersion = little_endian_32(bytes + 8);
	uint32 recordSize = little_endian_32(bytes + 12);
	bool knownFormat =
	        (formatVersion == IMAGE_METADATA_VERSION && recordSize == IMAGE_METADATA_SIZE) ||
	        (formatVersion == IMAGE_METADATA_V1 && recordSize == IMAGE_METADATA_V1_SIZE);
	image_metadata record;
	memcpy(&record, bytes, sizeof(record));
	if (memcmp(record.magic, IMAGE_METADATA_MAGIC, sizeof(record.magic)) != 0 || !knownFormat ||
	    recordSize != size || !is_terminated(record.signature, sizeof(record.signature)) ||
	    !is_terminated(record.version.short_info, sizeof(record.version.short_info)) ||
	    !is_terminated(record.version.long_info, sizeof(record.version.long_info)))
		return fStatus = B_BAD_DATA;
	// What is not stated must be blank, so that a stray bit or byte shows as damage rather than
	// as a field the image never declared.
	uint32 stated = little_endian_32(bytes + offsetof(image_metadata, statedFields));
	bool hasType = (stated & IMAGE_METADATA_HAS_TYPE) != 0;
	if ((stated & ~uint32(IMAGE_METADATA_KNOWN_FIELDS)) != 0 ||
	    !is_terminated(record.type, sizeof(record.type)) || hasType != (record.type[0] != '\0') ||
	    ((stated & IMAGE_METADATA_HAS_APP_FLAGS) == 0 &&
	     little_endian_32(bytes + offsetof(image_metadata, appFlags)) != 0))
		return fStatus = B_BAD_DATA;
	record.statedFields = stated;
	record.appFlags = little_endian_32(bytes + offsetof(image_metadata, appFlags));

	fMetadata = record;
	return fStatus = B_OK;
}

status_t
BAppFileInfo::GetSignature(char* signature) const
{
	if (signature == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	memcpy(signature, fMetadata.signature, sizeof(fMetadata.signature));
	return B_OK;
}

status_t
BAppFileInfo::GetVersionInfo(version_info* info, version_kind kind) const
{
	if (info == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (kind != B_APP_VERSION_KIND)
		return B_ENTRY_NOT_FOUND;
	*info = fMetadata.version;
	return B_OK;
}

status_t
BAppFileInfo::GetType(char* type) const
{
	if (type == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if ((fMetadata.statedFields & IMAGE_METADATA_HAS_TYPE) == 0)
		return B_ENTRY_NOT_FOUND;
	memcpy(type, fMetadata.type, sizeof(fMetadata.type));
	return B_OK;
}

status_t
BAppFileInfo::GetAppFlags(uint32* flags) const
{
	if (flags == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if ((fMetadata.statedFields & IMAGE_METADATA_HAS_APP_FLAGS) == 0)
		return B_ENTRY_NOT_FOUND;
	*flags = fMetadata.appFlags;
	return B_OK;
}
