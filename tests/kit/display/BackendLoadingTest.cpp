// The display back end (SDL2, SDL2_ttf, fontconfig) is loaded only when a font or a screen is
// first used, each case in a freshly started copy of this program.
#include <app/Message.h>
#include <interface/Font.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace {

// The libraries of the back end found in this process's memory map, by name.
std::string
LoadedBackendLibraries()
{
	std::ifstream maps("/proc/self/maps");
	std::string line;
	std::string found;
	for (const char* name : {"libkit-display.so", "libSDL2", "libfontconfig", "libfreetype"}) {
		maps.clear();
		maps.seekg(0);
		while (std::getline(maps, line)) {
			if (line.find(name) != std::string::npos) {
				found += std::string(name) + " ";
				break;
			}
		}
	}
	return found;
}

struct LoadingCase
{
	const char* what;
	std::function<void()> use;
	bool loads;
};

} // namespace

TEST(DisplayBackendLoading, LoadsOnlyWhenAFontOrAWindowIsUsed)
{
	// Each case runs in a new process started from scratch, so nothing an earlier test did
	// is loaded already.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const LoadingCase cases[] = {
	        {"the system fonts exist at start", [] { (void)be_bold_font->Size(); }, false},
	        {"a font is copied and sized",
	         [] {
		         BFont font(be_fixed_font);
		         font.SetSize(20);
	         },
	         false},
	        {"messages are made and flattened",
	         [] {
		         BMessage message('test');
		         message.AddString("name", "value");
		         (void)message.FlattenedSize();
	         },
	         false},
	        {"a string is measured", [] { (void)be_plain_font->StringWidth("measured"); }, true},
	        {"a font's height is asked",
	         [] {
		         font_height height;
		         be_plain_font->GetHeight(&height);
	         },
	         true},
	};
	for (const LoadingCase& row : cases) {
		EXPECT_EXIT(
		        {
			        setenv("KIT_DISPLAY", "headless", 1);
			        std::string before = LoadedBackendLibraries();
			        row.use();
			        std::string after = LoadedBackendLibraries();
			        if (!before.empty()) {
				        fprintf(stderr, "loaded at start: %s\n", before.c_str());
				        exit(3);
			        }
			        exit(after.empty() == !row.loads ? 0 : 4);
		        },
		        testing::ExitedWithCode(0), "")
		        << row.what
		        << (row.loads ? ": the back end was not loaded" : ": the back end was loaded");
	}
}
