// A fresh folder for one test, with the few file helpers the storage tests share.
#ifndef _SCRATCH_FOLDER_H
#define _SCRATCH_FOLDER_H

#include <string>

// Made under $TMPDIR (or /tmp) when built, removed with its contents when destroyed.
class ScratchFolder
{
public:
	ScratchFolder();
	~ScratchFolder();
	ScratchFolder(const ScratchFolder&) = delete;
	ScratchFolder& operator=(const ScratchFolder&) = delete;

	const std::string& Path() const { return fPath; }
	std::string operator/(const std::string& name) const { return fPath + "/" + name; }

private:
	std::string fPath;
};

std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);

// Sets an environment variable (or unsets it, for null) and puts it back when destroyed.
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

#endif // _SCRATCH_FOLDER_H
