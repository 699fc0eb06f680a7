// Error texts for status codes.
#include <support/SupportDefs.h>

#include <cstring>

// Turns status codes into texts and errno values into status codes. The kit's own codes are
// matched by the switch first; what remains between zero and B_GENERAL_ERROR_BASE is a negated
// errno, so its sign is flipped back for strerror. Positive or unlisted lower codes give "Unknown
// error".
const char*
strerror_status(status_t error)
{
	switch (error) {
	case B_OK:
		return "No error";
	case B_ERROR:
		return "General error";
	case B_BAD_TYPE:
		return "Bad type";
	case B_NAME_NOT_FOUND:
		return "Name not found";
	case B_BAD_INDEX:
		return "Bad index";
	case B_MISMATCHED_VALUES:
		return "Mismatched values";
	case B_ALREADY_RUNNING:
		return "Already running";
	case B_BAD_HANDLER:
		return "Bad handler";
	case B_BAD_PORT_ID:
		return "Bad port ID";
	case B_LAUNCH_FAILED:
		return "Launch failed";
	case B_LAUNCH_FAILED_NO_PREFERRED_APP:
		return "No preferred application";
	case B_NOT_A_FILE:
		return "Not a regular file";
	case B_FILE_REPLACED:
		return "Replaced by another file since it was opened";
	case B_FILE_LINKED:
		return "Replaced by a link since it was opened";
	}
	if (error < 0 && error > B_GENERAL_ERROR_BASE)
		return strerror(-error);
	return "Unknown error";
}

status_t
status_from_errno(int errorNumber)
{
	// ENOENT becomes -ENOENT, which is B_ENTRY_NOT_FOUND.
	return errorNumber > 0 ? -errorNumber : B_ERROR;
}
