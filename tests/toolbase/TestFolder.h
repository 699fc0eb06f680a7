// A fresh folder of a test's own, with small helpers for the files the tool tests lay out.
#ifndef _TEST_FOLDER_H
#define _TEST_FOLDER_H

#include "AppTestSupport.h"

#include <string>
#include <vector>

// The folder is made under $TMPDIR (or /tmp) when the object is built and removed, with
// everything in it, when it goes.
class TestFolder
{
public:
	TestFolder();
	~TestFolder();
	TestFolder(const TestFolder&) = delete;
	TestFolder& operator=(const TestFolder&) = delete;

	const std::string& Path() const { return fPath; }
	// The path of name inside the folder; name may hold slashes.
	std::string operator/(const std::string& name) const { return fPath + "/" + name; }

	// Makes the folder at relativePath and every folder above it that is missing.
	std::string MakeFolder(const std::string& relativePath) const;

private:
	std::string fPath;
};

// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents);
// Writes a whole file with the given mode; false on any failure.
bool WriteWholeFile(const std::string& path, const std::string& contents, int mode = 0644);

// Runs program with the arguments and waits for it; answers its wait status, or -1 when it
// could not be started. Its standard output and error go to the files named, when given.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& outputPath = "", const std::string& errorPath = "");

#endif // _TEST_FOLDER_H
