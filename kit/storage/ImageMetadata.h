// Declares an image's platform metadata (signature, version, file type, application flags) in
// a read-only ELF section.
//
// An image states its metadata once, at namespace scope in one of its source files. An add-on
// states its signature and version only:
//
//     DECLARE_IMAGE_METADATA("application/x-vnd.Example", 1, 2, 0, "Example 1.2",
//             "Example 1.2, the long text");
//
// and an application also its file type and its flags (the launch mode of storage/AppFileInfo.h
// and the other B_*_APP flags):
//
//     DECLARE_APPLICATION_METADATA("application/x-vnd.Example",
//     "application/x-vnd.Be-elfexecutable",
//             B_MULTIPLE_LAUNCH, 1, 2, 0, "Example 1.2", "Example 1.2, the long text");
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
//   offset 612  uint32     the fields stated below: IMAGE_METADATA_HAS_TYPE, _HAS_APP_FLAGS
//   offset 616  uint32     application flags, when stated (0 otherwise)
//   offset 620  char[256]  file type, a MIME type, NUL-terminated, when stated (empty otherwise)
// A record of format version 1 ends at offset 612 (IMAGE_METADATA_V1_SIZE) and states neither
// field; readers still accept it, so that an image built before the file type existed keeps
// its signature and version. A reader refuses a record with another magic, a format version
// other than these two, a size other than its version's, a text without its NUL, a stated
// field it does not know, or a stated file type that is empty, so that a damaged image is
// reported instead of read past its end.
#ifndef _IMAGE_METADATA_H
#define _IMAGE_METADATA_H

#include <support/SupportDefs.h>

#define IMAGE_METADATA_SECTION ".quillet.metadata"
#define IMAGE_METADATA_MAGIC "QIMGMETA"

enum {
	IMAGE_METADATA_VERSION = 2,
	IMAGE_METADATA_V1 = 1,
	IMAGE_SIGNATURE_LENGTH = 256,
	IMAGE_TYPE_LENGTH = 256,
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
	uint32 statedFields;
	uint32 appFlags;
	char type[IMAGE_TYPE_LENGTH];
};

// Bits of image_metadata::statedFields.
enum {
	IMAGE_METADATA_HAS_TYPE = 0x1,
	IMAGE_METADATA_HAS_APP_FLAGS = 0x2,
	IMAGE_METADATA_KNOWN_FIELDS = IMAGE_METADATA_HAS_TYPE | IMAGE_METADATA_HAS_APP_FLAGS,
};

enum {
	IMAGE_METADATA_SIZE = 876,
	IMAGE_METADATA_V1_SIZE = 612,
};

static_assert(sizeof(image_metadata) == IMAGE_METADATA_SIZE, "the record has a fixed layout");

// Little-endian targets only write the record as it lies in memory.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the record is stored little-endian");

// The record itself; the two macros below are its only users.
#define QUILLET_IMAGE_METADATA_RECORD(signature, major, middle, minor, shortInfo, longInfo,        \
                                      stated, appFlags, type)                                      \
	extern "C" __attribute__((section(IMAGE_METADATA_SECTION), used, visibility("hidden")))        \
	const image_metadata quillet_image_metadata = {                                                \
	        {'Q', 'I', 'M', 'G', 'M', 'E', 'T', 'A'},                                              \
	        IMAGE_METADATA_VERSION,                                                                \
	        IMAGE_METADATA_SIZE,                                                                   \
	        signature,                                                                             \
	        {major, middle, minor, 0, 0, shortInfo, longInfo},                                     \
	        stated,                                                                                \
	        appFlags,                                                                              \
	        type}

// An image with a signature and a version, and neither file type nor application flags.
#define DECLARE_IMAGE_METADATA(signature, major, middle, minor, shortInfo, longInfo)               \
	QUILLET_IMAGE_METADATA_RECORD(signature, major, middle, minor, shortInfo, longInfo, 0, 0, "")

// An application, which also states its file type and its flags. An empty file type would
// read back as damage, so the compiler refuses one.
#define DECLARE_APPLICATION_METADATA(signature, type, appFlags, major, middle, minor, shortInfo,   \
                                     longInfo)                                                     \
	static_assert(sizeof(type) > 1, "an application states a file type");                          \
	QUILLET_IMAGE_METADATA_RECORD(signature, major, middle, minor, shortInfo, longInfo,            \
	                              IMAGE_METADATA_HAS_TYPE | IMAGE_METADATA_HAS_APP_FLAGS,          \
	                              appFlags, type)

#endif // _IMAGE_METADATA_H
