// Basic types, error codes and type codes shared by every kit.
#ifndef _SUPPORT_DEFS_H
#define _SUPPORT_DEFS_H

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

typedef int32 status_t;
typedef int64 bigtime_t;
typedef uint32 type_code;

// Errors are negative. Where an errno value means the same thing, the code is its negation,
// so that the C library's text for it can be shown.
enum {
	B_OK = 0,
	B_NO_ERROR = 0,

	B_NO_MEMORY = -ENOMEM,
	B_BAD_VALUE = -EINVAL,
	B_ENTRY_NOT_FOUND = -ENOENT,
	B_PERMISSION_DENIED = -EACCES,
	B_NOT_ALLOWED = -EPERM,
	B_FILE_EXISTS = -EEXIST,
	B_IS_A_DIRECTORY = -EISDIR,
	B_NOT_A_DIRECTORY = -ENOTDIR,
	B_NAME_TOO_LONG = -ENAMETOOLONG,
	B_IO_ERROR = -EIO,
	B_BUSY = -EBUSY,
	B_TIMED_OUT = -ETIMEDOUT,
	B_INTERRUPTED = -EINTR,
	B_WOULD_BLOCK = -EWOULDBLOCK,
	B_DEVICE_FULL = -ENOSPC,
	B_READ_ONLY_DEVICE = -EROFS,
	B_LINK_LIMIT = -ELOOP,
	B_FILE_TOO_LARGE = -EFBIG,
	B_BAD_DATA = -EBADMSG,
	B_UNSUPPORTED = -EOPNOTSUPP,
	B_NO_INIT = -ENODEV,
	B_BAD_ADDRESS = -EFAULT,

	// Codes without an errno counterpart lie below every errno value. B_ERROR is one of
	// them: at -1 it would be EPERM's code, and a refusal would read as a general error.
	B_GENERAL_ERROR_BASE = -0x10000,
	B_ERROR = B_GENERAL_ERROR_BASE,
	B_BAD_TYPE = B_GENERAL_ERROR_BASE - 1,
	B_NAME_NOT_FOUND = B_GENERAL_ERROR_BASE - 2,
	B_BAD_INDEX = B_GENERAL_ERROR_BASE - 3,
	B_MISMATCHED_VALUES = B_GENERAL_ERROR_BASE - 4,
	B_ALREADY_RUNNING = B_GENERAL_ERROR_BASE - 5,
	B_BAD_HANDLER = B_GENERAL_ERROR_BASE - 6,
	B_BAD_PORT_ID = B_GENERAL_ERROR_BASE - 7,
	B_LAUNCH_FAILED = B_GENERAL_ERROR_BASE - 8,
	B_LAUNCH_FAILED_NO_PREFERRED_APP = B_GENERAL_ERROR_BASE - 9,
	// A FIFO, a device or a socket where a regular file is needed.
	B_NOT_A_FILE = B_GENERAL_ERROR_BASE - 10,
	// The path names another file than the one opened, or has become a link.
	B_FILE_REPLACED = B_GENERAL_ERROR_BASE - 11,
	B_FILE_LINKED = B_GENERAL_ERROR_BASE - 12,
};

// The text for an error: the C library's text where an errno matches, the kit's own otherwise.
const char* strerror_status(status_t error);

// The status for the current errno (B_ERROR when errno is 0).
status_t status_from_errno(int errorNumber);

// Type codes are four-character codes, the first character in the most significant byte.
enum {
	B_ANY_TYPE = 'ANYT',
	B_BOOL_TYPE = 'BOOL',
	B_CHAR_TYPE = 'CHAR',
	B_INT8_TYPE = 'BYTE',
	B_INT16_TYPE = 'SHRT',
	B_INT32_TYPE = 'LONG',
	B_INT64_TYPE = 'LLNG',
	B_UINT8_TYPE = 'UBYT',
	B_UINT16_TYPE = 'USHT',
	B_UINT32_TYPE = 'ULNG',
	B_UINT64_TYPE = 'ULLG',
	B_FLOAT_TYPE = 'FLOT',
	B_DOUBLE_TYPE = 'DBLE',
	B_STRING_TYPE = 'CSTR',
	B_POINT_TYPE = 'BPNT',
	B_RECT_TYPE = 'RECT',
	B_RGB_COLOR_TYPE = 'RGBC',
	B_MIME_TYPE = 'MIME',
	B_MESSAGE_TYPE = 'MSGG',
	B_RAW_TYPE = 'RAWT',
	B_POINTER_TYPE = 'PNTR',
	B_REF_TYPE = 'RREF',
};

#ifndef B_EMPTY_STRING
#define B_EMPTY_STRING ""
#endif

#endif // _SUPPORT_DEFS_H
