// A private folder for each host test: a Languages folder of module images and word files,
// and a user settings directory of its own.
#ifndef _HOST_FIXTURE_H
#define _HOST_FIXTURE_H

#include "QuilletRun.h"

#include <gtest/gtest.h>

#include <string>

class HostFixture : public testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Installs an image under "<prefix of 14 characters><name>" with its word file.
	void InstallLexitint(const std::string& name, const std::string& wordFile);
	void InstallScripted(const std::string& name, const std::string& script);
	void InstallImage(const char* imagePath, const std::string& name, const std::string& wordFile);

	// Runs quillet with the fixture's settings directory.
	ProgramResult Run(const std::vector<std::string>& arguments);

	std::string WriteDocument(const std::string& name, const std::string& content);
	static void WriteFile(const std::string& path, const std::string& content);
	static std::string ReadFile(const std::string& path);
	std::string ColorSetPath(const std::string& name) const;

	static bool HaveLexitint();

	std::string fRoot;
	std::string fLanguages;
	std::string fSettings;
};

#endif // _HOST_FIXTURE_H
