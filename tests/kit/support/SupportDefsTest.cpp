// Error codes: each has a value of its own and the text a user reads for it.
#include <support/SupportDefs.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>

namespace {

// Checks the kit's error codes in three ways: each listed code has its own value and text, errno
// values turn into the right codes, and unlisted values get a fallback text. CODES drives the
// first check, so a new code is covered only once it has a row there. The name is kept beside the
// value so that a failure shows which code it was rather than a bare number.
struct CodeRow
{
	const char* name;
	status_t code;
	const char* text;
};

// Every code the kit declares. The texts with an errno counterpart are the C library's.
const CodeRow CODES[] = {
        {"B_OK", B_OK, "No error"},
        {"B_ERROR", B_ERROR, "General error"},
        {"B_NO_MEMORY", B_NO_MEMORY, "Cannot allocate memory"},
        {"B_BAD_VALUE", B_BAD_VALUE, "Invalid argument"},
        {"B_ENTRY_NOT_FOUND", B_ENTRY_NOT_FOUND, "No such file or directory"},
        {"B_PERMISSION_DENIED", B_PERMISSION_DENIED, "Permission denied"},
        {"B_NOT_ALLOWED", B_NOT_ALLOWED, "Operation not permitted"},
        {"B_FILE_EXISTS", B_FILE_EXISTS, "File exists"},
        {"B_IS_A_DIRECTORY", B_IS_A_DIRECTORY, "Is a directory"},
        {"B_NOT_A_DIRECTORY", B_NOT_A_DIRECTORY, "Not a directory"},
        {"B_NAME_TOO_LONG", B_NAME_TOO_LONG, "File name too long"},
        {"B_IO_ERROR", B_IO_ERROR, "Input/output error"},
        {"B_BUSY", B_BUSY, "Device or resource busy"},
        {"B_TIMED_OUT", B_TIMED_OUT, "Connection timed out"},
        {"B_INTERRUPTED", B_INTERRUPTED, "Interrupted system call"},
        {"B_WOULD_BLOCK", B_WOULD_BLOCK, "Resource temporarily unavailable"},
        {"B_DEVICE_FULL", B_DEVICE_FULL, "No space left on device"},
        {"B_READ_ONLY_DEVICE", B_READ_ONLY_DEVICE, "Read-only file system"},
        {"B_LINK_LIMIT", B_LINK_LIMIT, "Too many levels of symbolic links"},
        {"B_FILE_TOO_LARGE", B_FILE_TOO_LARGE, "File too large"},
        {"B_BAD_DATA", B_BAD_DATA, "Bad message"},
        {"B_UNSUPPORTED", B_UNSUPPORTED, "Operation not supported"},
        {"B_NO_INIT", B_NO_INIT, "No such device"},
        {"B_BAD_ADDRESS", B_BAD_ADDRESS, "Bad address"},
        {"B_BAD_TYPE", B_BAD_TYPE, "Bad type"},
        {"B_NAME_NOT_FOUND", B_NAME_NOT_FOUND, "Name not found"},
        {"B_BAD_INDEX", B_BAD_INDEX, "Bad index"},
        {"B_MISMATCHED_VALUES", B_MISMATCHED_VALUES, "Mismatched values"},
        {"B_ALREADY_RUNNING", B_ALREADY_RUNNING, "Already running"},
        {"B_BAD_HANDLER", B_BAD_HANDLER, "Bad handler"},
        {"B_BAD_PORT_ID", B_BAD_PORT_ID, "Bad port ID"},
        {"B_LAUNCH_FAILED", B_LAUNCH_FAILED, "Launch failed"},
        {"B_LAUNCH_FAILED_NO_PREFERRED_APP", B_LAUNCH_FAILED_NO_PREFERRED_APP,
         "No preferred application"},
        {"B_NOT_A_FILE", B_NOT_A_FILE, "Not a regular file"},
        {"B_FILE_REPLACED", B_FILE_REPLACED, "Replaced by another file since it was opened"},
        {"B_FILE_LINKED", B_FILE_LINKED, "Replaced by a link since it was opened"},
};

TEST(SupportDefsTest, EveryCodeHasItsOwnValueAndText)
{
	// Collects the values met so far, so that two names with one number are caught.
	std::set<status_t> seen;
	for (const CodeRow& row : CODES) {
		SCOPED_TRACE(row.name);
		// insert reports false in second when the value is already in the set, which fails the
		// later of the two rows.
		EXPECT_TRUE(seen.insert(row.code).second) << row.name << " shares its value " << row.code;
		EXPECT_STREQ(strerror_status(row.code), row.text);
		if (row.code != B_OK) {
			// Errors are all negative, so a result below zero can be told from success or from a
			// count without knowing the code.
			EXPECT_LT(row.code, 0);
		}
	}
	// This alias is checked apart from the table, where it would share B_OK's value and fail the
	// uniqueness test.
	EXPECT_EQ(B_NO_ERROR, B_OK);
}

TEST(SupportDefsTest, ErrnoValuesBecomeTheirCodes)
{
	struct ErrnoRow
	{
		const char* name;
		int errorNumber;
		status_t code;
	};
	// EPERM and EACCES are close in meaning but must stay separate codes. Zero and negative
	// numbers are no errno values and become B_ERROR; in particular 0 must not turn into B_OK,
	// which would report success to a caller handling a failure.
	const ErrnoRow rows[] = {
	        {"EPERM, a refusal", EPERM, B_NOT_ALLOWED},
	        {"EACCES, a missing permission", EACCES, B_PERMISSION_DENIED},
	        {"ENOSPC", ENOSPC, B_DEVICE_FULL},
	        {"ENOENT", ENOENT, B_ENTRY_NOT_FOUND},
	        {"no errno at all", 0, B_ERROR},
	        {"a negative errno", -3, B_ERROR},
	};
	for (const ErrnoRow& row : rows) {
		SCOPED_TRACE(row.name);
		EXPECT_EQ(status_from_errno(row.errorNumber), row.code);
	}
	// A refusal must also read differently from the general error, not just differ in value.
	EXPECT_STRNE(strerror_status(status_from_errno(EPERM)), strerror_status(B_ERROR));
}

TEST(SupportDefsTest, UnknownCodesSayUnknown)
{
	// The value 1 is positive, unlike any error code in the table, and the other lies 1000 below
	// the general base. Both must still give a readable text rather than null.
	for (status_t code : {status_t(1), status_t(B_GENERAL_ERROR_BASE - 1000)})
		EXPECT_STREQ(strerror_status(code), "Unknown error") << code;
}

} // namespace
