// Reads an image's platform metadata (signature, version, file type, flags) from its file.
//
// For the host and other readers:
//
//     BFile file(path, B_READ_ONLY);
//     BAppFileInfo info(&file);
//     if (info.InitCheck() == B_OK) {
//         char signature[IMAGE_SIGNATURE_LENGTH];
//         version_info version;
//         info.GetSignature(signature);
//         info.GetVersionInfo(&version, B_APP_VERSION_KIND);
//         // version.major, .middle, .minor, .short_info, .long_info
//         char type[IMAGE_TYPE_LENGTH];
//         uint32 flags;
//         if (info.GetAppFlags(&flags) == B_OK)
//             bool several = (flags & B_LAUNCH_MASK) == B_MULTIPLE_LAUNCH;
//     }
//
// InitCheck (and SetTo) answer B_OK when the file is an ELF image holding a valid record,
// B_ENTRY_NOT_FOUND when it is an ELF image without one, B_BAD_DATA when it is no ELF image
// or is damaged, B_BAD_VALUE for a null or unopened file, or the read's own error. Images
// declare their record with DECLARE_IMAGE_METADATA (storage/ImageMetadata.h), which also
// documents its layout. The file is read once, by SetTo; nothing is ever written.
#ifndef _APP_FILE_INFO_H
#define _APP_FILE_INFO_H

#include <storage/ImageMetadata.h>

class BFile;
class BPositionIO;

// The application flags: a launch mode, and what else the application is.
enum {
	B_SINGLE_LAUNCH = 0x0,
	B_MULTIPLE_LAUNCH = 0x1,
	B_EXCLUSIVE_LAUNCH = 0x2,
	B_LAUNCH_MASK = 0x3,
	B_BACKGROUND_APP = 0x4,
	B_ARGV_ONLY = 0x8,
};

enum version_kind {
	B_APP_VERSION_KIND,
	B_SYSTEM_VERSION_KIND,
};

class BAppFileInfo
{
public:
	BAppFileInfo();
	explicit BAppFileInfo(BFile* file);

	status_t SetTo(BFile* file);
	// Reads from any stream holding an image, from its first byte.
	status_t SetTo(BPositionIO* image);
	status_t InitCheck() const { return fStatus; }

	// signature must hold IMAGE_SIGNATURE_LENGTH bytes.
	status_t GetSignature(char* signature) const;
	// The record holds the application's version only; B_SYSTEM_VERSION_KIND is not found.
	status_t GetVersionInfo(version_info* info, version_kind kind) const;
	// type must hold IMAGE_TYPE_LENGTH bytes. B_ENTRY_NOT_FOUND when the image states no file
	// type (an add-on, or a record written before the field existed), type then untouched.
	status_t GetType(char* type) const;
	// B_ENTRY_NOT_FOUND when the image states no flags, flags then untouched: the record
	// cannot tell which launch mode an image that states none expects, so the caller that
	// needs one picks its own default rather than being handed a guess.
	status_t GetAppFlags(uint32* flags) const;

private:
	status_t fStatus;
	image_metadata fMetadata;
};

#endif // _APP_FILE_INFO_H
