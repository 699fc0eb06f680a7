// An environment variable set for the length of a test, and put back afterwards.
#ifndef _SCOPED_ENVIRONMENT_H
#define _SCOPED_ENVIRONMENT_H

#include <string>

// Sets the variable (or unsets it, for a null value); the destructor restores what was there.
class ScopedEnvironment
{
public:
	ScopedEnvironment(const char* name, const char* value);
	~ScopedEnvironment();
	ScopedEnvironment(const ScopedEnvironment&) = delete;
	ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
	std::string fName;
	std::string fOldValue;
	bool fWasSet;
};

#endif // _SCOPED_ENVIRONMENT_H
