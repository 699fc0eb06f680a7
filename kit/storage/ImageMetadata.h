// Declares an image's platform metadata (signature and version) in a read-only ELF section.
//
// An image states its metadata once, at namespace scope in one of its source files:
//
//     DECLARE_IMAGE_METADATA("application/x-vnd.Example", 1, 2, 0, "Example 1.2",
//             "Example 1.2, the long text");
//
// and BAppFileInfo (storage/AppFileInfo.h) reads it back from the image's file without
// loading it. The record lies in the ELF section named IMAGE_METADATA_SECTION, which the
// compiler emits allocated and read-only, so nothing can change it at run time.
//
// Layout of the section, IMAGE_METADATA_SIZE bytes, integers little-endian:
//   offset   0  char[8]    IMAGE_METADATA_MAGIC, "QIMGMETA"
//   offset   8  uint32     IMAGE_METADATA_VERSION (1)
//   offset  12  uint32     total size of the record in bytes (IMAGE_METADATA_SIZE)
//   offset  16  char[256]  signature, a MIME type, NUL-terminated
//   offset 272  uint32 x 5 version: major, middle, minor, variety, internal
//   offset 292  char[64]   short version text, NUL-terminated
//   offset 356  char[256]  long version text, NUL-terminated
// A reader refuses a record with another magic, format version or size, or a text without
// its NUL, so that a damaged image is reported instead of read past its end.
#ifndef _IMAGE_METADATA_H
#define _IMAGE_METADATA_H

#include <support/SupportDefs.h>

#define IMAGE_METADATA_SECTION ".quillet.metadata"
#define IMAGE_METADATA_MAGIC "QIMGMETA"

enum {
	IMAGE_METADATA_VERSION = 1,
	IMAGE_SIGNATURE_LENGTH = 256,
	IMAGE_SHORT_INFO_LENGTH = 64,
	IMAGE_LONG_INFO_LENGTH = 256,
};

// The version of an application, as the platform describes it.
struct version_info
{
	uint32 major;
	uint32 middle;
	uint32 minor;
	uint32 variety;
	uint32 internal;
	char short_info[IMAGE_SHORT_INFO_LENGTH];
	char long_info[IMAGE_LONG_INFO_LENGTH];
};

struct image_metadata
{
	char magic[8];
	uint32 formatVersion;
	uint32 size;
	char signature[IMAGE_SIGNATURE_LENGTH];
	version_info version;
};

enum {
	IMAGE_METADATA_SIZE = 612,
};

static_assert(sizeof(image_metadata) == IMAGE_METADATA_SIZE, "the record has a fixed layout");

// Little-endian targets only write the record as it lies in memory.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the record is stored little-endian");

#define DECLARE_IMAGE_METADATA(signature, major, middle, minor, shortInfo, longInfo)               \
	extern "C" __attribute__((section(IMAGE_METADATA_SECTION), used, visibility("hidden")))        \
	const image_metadata quillet_image_metadata = {                                                \
	        {'Q', 'I', 'M', 'G', 'M', 'E', 'T', 'A'},                                              \
	        IMAGE_METADATA_VERSION,                                                                \
	        IMAGE_METADATA_SIZE,                                                                   \
	        signature,                                                                             \
	        {major, middle, minor, 0, 0, shortInfo, longInfo}}

#endif // _IMAGE_METADATA_H
