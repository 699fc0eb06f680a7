// Runs a test's body in a child process of its own, where file-system faults made for it
// (mounts in a private namespace, a file-size limit) reach nothing outside it.
#ifndef _FAULT_PROCESS_H
#define _FAULT_PROCESS_H

#include <sys/resource.h>

#include <cstddef>
#include <functional>
#include <string>

// What a body answers: empty when all went as expected, SKIPPED followed by the reason when
// the fault cannot be made on this machine, otherwise what went wrong.
extern const char* const SKIPPED;

// Forks, runs body in the child and answers its answer; a child that dies or answers
// nothing is reported as such. The parent's state is never touched by the body.
std::string RunIsolated(const std::function<std::string()>& body);

bool IsUnavailable(const std::string& answer);

// Runs one test of this program in a fresh process of its own (no threads, no kit state
// inherited), with the variable FAULT_CHILD_VARIABLE set, as RunProgram() runs a program.
// Answers empty when it passed, SKIPPED and its output when it skipped, else how it ended.
extern const char* const FAULT_CHILD_VARIABLE;
std::string RunTestInFreshProcess(const std::string& testName);

// In the child only. Each answers empty on success, else SKIPPED and why.
// A mount namespace of the child's own, so that what it mounts is gone when it ends.
std::string EnterPrivateMounts();
// Makes the folder at path read-only, as a read-only file system would.
std::string MountReadOnly(const std::string& path);
// Puts an empty file system of the given size (rounded to pages) with the mode at path.
std::string MountSmallFileSystem(const std::string& path, size_t bytes, int mode = 0755);
// Writes a file into folder until its file system is full.
std::string FillFileSystem(const std::string& folder);
// Makes every write past bytes fail with EFBIG, as a full disk fails it, instead of raising
// the signal that would end the process.
std::string LimitFileSize(rlim_t bytes);

#endif // _FAULT_PROCESS_H
