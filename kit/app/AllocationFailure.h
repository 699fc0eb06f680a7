// Ends a program with a message and status 1 when an allocation fails and nothing catches
// it, instead of the abort the C++ library makes of it.
#ifndef _ALLOCATION_FAILURE_H
#define _ALLOCATION_FAILURE_H

// Call once, early in main. An allocation failure that code catches (to refuse a file that
// is too large, say) is left to it; one that would end the program, in any thread, prints
// "<programName>: out of memory ..." on the error output and exits with 1. Other uncaught
// exceptions still abort.
void exit_on_allocation_failure(const char* programName);

// The same message, for a main that catches the failure itself to unwind first. It is written
// once, whole, however many threads report it.
void report_allocation_failure();

#endif // _ALLOCATION_FAILURE_H
