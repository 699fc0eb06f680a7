// A language add-on for the host's tests, whose colorer delivers the ranges its word file lists.
//
// The word file "Wordfiles/WordFile<Name>" beside the image holds one range a line,
// "START END RRGGBBAA", added by ReparseAll in that order; a line "BG RRGGBBAA" sets the
// background, and other lines (the extension line) are passed over. TextInserted adds (position,
// position) in 01020304 and TextDeleted in 05060708, so that a test sees which was called where.
// The module accepts documents whose name ends in
// "." followed by its name, and writes console lines to standard output as real modules do.
#include <addon/LanguageAddOn.h>
#include <storage/AppFileInfo.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef SCRIPTED_MODULE_DESCRIBED
// Every kind of flag, one the kit has no name for included.
DECLARE_APPLICATION_METADATA("application/x-vnd.Quillet-Described",
                             "application/x-vnd.Quillet-Test",
                             B_EXCLUSIVE_LAUNCH | B_BACKGROUND_APP | B_ARGV_ONLY | 0x100, 2, 5, 1,
                             "Described 2.5.1", "Described 2.5.1, a scripted module");
#endif

namespace {

std::string sPath;
int sInitCount = 0;

std::string
ModuleName()
{
	if (sInitCount == 0)
		return "called-before-InitModule";
	std::string leaf = sPath.substr(sPath.rfind('/') + 1);
	std::string name = leaf.size() > 14 ? leaf.substr(14) : "";
	// A module state shared with another name of the same image shows up here.
	return sInitCount == 1 ? name : name + "-initialised-" + std::to_string(sInitCount) + "-times";
}

rgb_color
ParseColor(const std::string& text)
{
	unsigned long value = strtoul(text.c_str(), nullptr, 16);
	return rgb_color{uint8(value >> 24), uint8(value >> 16), uint8(value >> 8), uint8(value)};
}

class ScriptedColorer : public SyntaxColorer
{
public:
	ScriptedColorer() : fBackground{255, 255, 255, 0}, fCursor(0)
	{
		std::string folder = sPath.substr(0, sPath.rfind('/') + 1);
		std::ifstream script(folder + "Wordfiles/WordFile" + ModuleName());
		std::string line;
		while (std::getline(script, line)) {
			std::istringstream fields(line);
			std::string first;
			std::string second;
			std::string color;
			fields >> first >> second >> color;
			if (first == "BG")
				fBackground = ParseColor(second);
			else if (!first.empty() && (isdigit(uint8(first[0])) || first[0] == '-'))
				fScript.push_back(
				        Range{std::stoi(first), std::stoi(second), ParseColor(color), true});
		}
	}

	rgb_color GetBackgroundColor() override { return fBackground; }

	void ReparseAll(const char*) override
	{
		printf("Scripted: ReparseAll adds %zu ranges\n", fScript.size());
		fRanges.insert(fRanges.end(), fScript.begin(), fScript.end());
	}

	void TextInserted(int position, int, const char*) override
	{
		fRanges.push_back(Range{position, position, {1, 2, 3, 4}, true});
	}

	void TextDeleted(int position, int, const char*) override
	{
		fRanges.push_back(Range{position, position, {5, 6, 7, 8}, true});
	}

	void InitColorGet() override { fCursor = 0; }

	bool GetColorRange(int& start, int& end, rgb_color& color) override
	{
		for (; fCursor < fRanges.size(); fCursor++) {
			Range& range = fRanges[fCursor];
			if (range.pending) {
				range.pending = false;
				start = range.start;
				end = range.end;
				color = range.color;
				return true;
			}
		}
		return false;
	}

private:
	struct Range
	{
		int start;
		int end;
		rgb_color color;
		bool pending;
	};

	std::vector<Range> fScript;
	std::vector<Range> fRanges;
	rgb_color fBackground;
	size_t fCursor;
};

} // namespace

extern "C" {

void
InitModule(BString path)
{
	sInitCount++;
	sPath = path.String();
	printf("Scripted: InitModule %s\n", sPath.c_str());
}

BString
GetModuleName()
{
	return BString(ModuleName().c_str());
}

bool
handles_type(BString, BString fileName)
{
	std::string name = fileName.String();
	std::string suffix = "." + ModuleName();
	return name.size() >= suffix.size() &&
	       name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

#ifndef SCRIPTED_MODULE_WITHOUT_COLORER
SyntaxColorer*
instantiate_language()
{
	return new ScriptedColorer;
}
#endif

} // extern "C"
