// An environment variable set for the length of a test, and put back afterwards.
#include "ScopedEnvironment.h"

#include <cstdlib>

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : fName(name)
{
	const char* old = getenv(name);
	fWasSet = old != nullptr;
	if (fWasSet)
		fOldValue = old;
	if (value != nullptr)
		setenv(name, value, 1);
	else
		unsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment()
{
	if (fWasSet)
		setenv(fName.c_str(), fOldValue.c_str(), 1);
	else
		unsetenv(fName.c_str());
}
