// Running part of a storage test in a child process, as this user or as another one.
#ifndef _CHILD_RUN_H
#define _CHILD_RUN_H

#include <functional>
#include <string>
#include <sys/types.h>

// The user and group a test acts as when it needs a second user (nobody, on Debian).
const uid_t OTHER_USER = 65534;
const gid_t OTHER_GROUP = 65534;

// Runs body in a child process; as the other user when asUser. Answers what body answered,
// or how the child ended.
std::string RunChild(bool asUser, const std::function<std::string()>& body);

// "" when condition holds, else failure: a child's answer.
std::string Expect(bool condition, const std::string& failure);

#endif // _CHILD_RUN_H
