// The names under which a document is offered to the modules' own extension tests.
#include "LanguageDetection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each row pairs a path and a text with the exact list of names offered. A path with an extension
// comes first and unchanged; a name built from a clue follows, with the directory dropped. So
// "bin/run" starting with "#!/bin/sh" gives only "run.sh", while "a.cgi" with a perl line gives
// "a.cgi", then "a.cgi.pl".
TEST(LanguageDetectionTest, NamesAndFirstLinesGiveTheNamesOffered)
{
	struct Case
	{
		const char* name;
		std::string path;
		std::string text;
		// Order counts, since vectors are compared element by element. An empty list means that no
		// name is offered.
		std::vector<std::string> expected;
	};
	// The interpreter rows cover what must be skipped to find the program: its directory, a
	// version as in "python3.11", the options and variables after env, and a carriage return at
	// the line's end. The path "-" takes the base name "stdin".
	const Case cases[] = {
	        {"an extension alone", "src/a.c", "int x;\n", {"src/a.c"}},
	        {"no extension, no clue", "/usr/include/c++/12/vector", "// x\n", {}},
	        {"a leading dot is no extension", ".hidden", "", {}},
	        {"Makefile", "dir/Makefile", "all:\n", {"Makefile.mk"}},
	        {"GNUmakefile", "GNUmakefile", "", {"GNUmakefile.mk"}},
	        {"Makefile.am keeps its own extension first",
	         "Makefile.am",
	         "",
	         {"Makefile.am", "Makefile.am.mk"}},
	        {"CMakeLists.txt",
	         "a/CMakeLists.txt",
	         "project(x)\n",
	         {"a/CMakeLists.txt", "CMakeLists.txt.cmake"}},
	        {"Dockerfile", "Dockerfile", "FROM debian\n", {"Dockerfile.dockerfile"}},
	        {"Dockerfile.dev",
	         "Dockerfile.dev",
	         "",
	         {"Dockerfile.dev", "Dockerfile.dev.dockerfile"}},
	        {".bashrc", "/a/.bashrc", "", {".bashrc.bash"}},
	        {"a shell line", "bin/run", "#!/bin/sh\necho\n", {"run.sh"}},
	        {"bash", "x", "#! /bin/bash -e\n", {"x.bash"}},
	        {"dash is sh", "x", "#!/bin/dash\n", {"x.sh"}},
	        {"env python3", "tool", "#!/usr/bin/env python3\n", {"tool.py"}},
	        {"a versioned python", "tool", "#!/usr/bin/python3.11 -E\n", {"tool.py"}},
	        {"env -S with options", "t", "#!/usr/bin/env -S perl -w\n", {"t.pl"}},
	        {"env with a variable", "t", "#!/usr/bin/env LC_ALL=C ruby\n", {"t.rb"}},
	        {"node", "t", "#!/usr/bin/env node\r\n", {"t.js"}},
	        {"make -f", "t", "#!/usr/bin/make -f\n", {"t.mk"}},
	        {"tclsh8.6", "t", "#!/usr/bin/tclsh8.6\n", {"t.tcl"}},
	        {"an unknown interpreter", "t", "#!/usr/bin/awk -f\n", {}},
	        {"a #! only on the first line", "t", "\n#!/bin/sh\n", {}},
	        {"a page without extension", "README", "<!DOCTYPE html>\n", {"README.html"}},
	        {"markup in other letter case", "p", "<HTML>\n", {"p.html"}},
	        {"XML", "p", "<?xml version=\"1.0\"?>\n", {"p.xml"}},
	        {"PHP", "index", "<?php echo 1;\n", {"index.php"}},
	        {"the standard input", "-", "#!/bin/bash\n", {"stdin.bash"}},
	        {"a script with an extension keeps it first",
	         "a.cgi",
	         "#!/usr/bin/perl\n",
	         {"a.cgi", "a.cgi.pl"}},
	};
	for (const Case& row : cases) {
		// EXPECT lets the remaining rows run after a mismatch, and the row's name tells which one
		// failed.
		EXPECT_EQ(LanguageDetection::Candidates(row.path, row.text), row.expected) << row.name;
	}
}
