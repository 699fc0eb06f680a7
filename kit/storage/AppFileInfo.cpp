// Reads an image's platform metadata from the ELF section that the metadata macros fill.
#include "AppFileInfo.h"

#include <storage/ElfImage.h>
#include <storage/File.h>
#include <support/DataIO.h>

#include <cstddef>
#include <cstring>

namespace {

// The search stops at capacity, so a field filled to its last byte without a NUL fails here
// instead of being read past its end.
bool
is_terminated(const char* text, size_t capacity)
{
	return memchr(text, '\0', capacity) != nullptr;
}

// Builds the number byte by byte, so neither the host's byte order nor the alignment of bytes
// matters: 01 02 00 00 gives 0x201.
uint32
little_endian_32(const void* bytes)
{
	const uint8* b = static_cast<const uint8*>(bytes);
	return uint32(b[0]) | uint32(b[1]) << 8 | uint32(b[2]) << 16 | uint32(b[3]) << 24;
}

} // namespace

// Until SetTo runs, the getters given a valid pointer answer B_NO_INIT.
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
	// The cast selects the stream overload; without it this call would choose itself again and
	// never end.
	return SetTo(static_cast<BPositionIO*>(file));
}

status_t
BAppFileInfo::SetTo(BPositionIO* image)
{
	// Cleared before anything can fail, so a failed SetTo leaves nothing of an earlier image
	// behind.
	memset(&fMetadata, 0, sizeof(fMetadata));
	if (image == nullptr)
		return fStatus = B_BAD_VALUE;
	off_t fileSize;
	status_t status = image->GetSize(&fileSize);
	if (status != B_OK)
		return fStatus = status;

	BElfImage reader(image, fileSize);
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

	// Zero-filled because a record of the first format covers only the front: the rest then reads
	// as nothing stated. The size check above keeps the read within this buffer.
	uint8 bytes[IMAGE_METADATA_SIZE] = {};
	ssize_t read = image->ReadAt(off_t(offset), bytes, size_t(size));
	if (read < 0)
		return fStatus = status_t(read);
	if (uint64(read) != size)
		return fStatus = B_BAD_DATA;

	uint32 formatVersion = little_endian_32(bytes + 8);
	uint32 recordSize = little_endian_32(bytes + 12);
	// Version and size must agree as a pair, and below the size must also equal that of the
	// section holding the record.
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
	// The bit and the text must agree: a stated but empty type is refused, and so is a type
	// without its bit.
	bool hasType = (stated & IMAGE_METADATA_HAS_TYPE) != 0;
	if ((stated & ~uint32(IMAGE_METADATA_KNOWN_FIELDS)) != 0 ||
	    !is_terminated(record.type, sizeof(record.type)) || hasType != (record.type[0] != '\0') ||
	    ((stated & IMAGE_METADATA_HAS_APP_FLAGS) == 0 &&
	     little_endian_32(bytes + offsetof(image_metadata, appFlags)) != 0))
		return fStatus = B_BAD_DATA;
	// The memcpy kept the file's byte order; the getters test and return these two as host
	// numbers.
	record.statedFields = stated;
	record.appFlags = little_endian_32(bytes + offsetof(image_metadata, appFlags));

	// Reached only once every check has passed, so fMetadata is either blank or a whole valid
	// record.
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
	// Copies the whole field however short the text is; SetTo has made sure that a NUL lies within
	// it.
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
	// The bit is needed because zero is itself a valid answer, B_SINGLE_LAUNCH, and cannot stand
	// for unstated flags.
	if ((fMetadata.statedFields & IMAGE_METADATA_HAS_APP_FLAGS) == 0)
		return B_ENTRY_NOT_FOUND;
	*flags = fMetadata.appFlags;
	return B_OK;
}
