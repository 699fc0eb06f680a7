// Writes the message fuzzer's seeds: flattened messages of every kind of field the kit and
// the add-ons store. Run with the corpus folder as its argument when the format changes.
#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/GraphicsDefs.h>
#include <interface/Point.h>
#include <interface/Rect.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void
WriteSeed(const std::string& folder, const char* name, const BMessage& message)
{
	std::vector<char> bytes(size_t(message.FlattenedSize()));
	message.Flatten(bytes.data(), ssize_t(bytes.size()));
	std::string path = folder + "/" + name;
	if (FILE* file = fopen(path.c_str(), "wb")) {
		fwrite(bytes.data(), 1, bytes.size(), file);
		fclose(file);
	} else
		perror(path.c_str());
}

} // namespace

int
main(int argc, char** argv)
{
	if (argc != 2) {
		fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
		return 2;
	}
	std::string folder = argv[1];

	WriteSeed(folder, "empty", BMessage('pref'));

	BMessage scalars('TYPE');
	scalars.AddBool("bool", true);
	scalars.AddInt8("int8", -8);
	scalars.AddInt16("int16", 1600);
	scalars.AddInt32("int32", -320000);
	scalars.AddInt64("int64", 6400000000LL);
	scalars.AddFloat("float", 1.5f);
	scalars.AddDouble("double", -2.25);
	scalars.AddString("string", "text");
	scalars.AddString("string", "a second, longer item");
	scalars.AddPoint("point", BPoint(3, 4));
	scalars.AddRect("rect", BRect(0, 0, 99, 49));
	WriteSeed(folder, "scalars", scalars);

	// The colour set as the settings panel stores it, inside the preferences message.
	BMessage colors(B_PASTE);
	const char* keys[] = {"BG", "Text", "String", "Comment", "1", "2"};
	for (const char* key : keys) {
		rgb_color color = {10, 20, 30, 255};
		colors.AddData(key, B_RGB_COLOR_TYPE, &color, sizeof(color));
	}
	BMessage preferences('pref');
	preferences.AddMessage("Colors", &colors);
	WriteSeed(folder, "colour-set", preferences);

	// A dropped colour, and nesting a few levels deep.
	BMessage drop(B_PASTE);
	rgb_color red = {255, 0, 0, 255};
	drop.AddData("RGBColor", B_RGB_COLOR_TYPE, &red, sizeof(red));
	WriteSeed(folder, "drop", drop);
	BMessage inner('INNR');
	inner.AddMessage("drop", &drop);
	BMessage outer('OUTR');
	outer.AddMessage("inner", &inner);
	outer.AddMessage("inner", &drop);
	WriteSeed(folder, "nested", outer);

	BMessage raw('RAWD');
	raw.AddData("variable", B_RAW_TYPE, "abc", 3, false);
	raw.AddData("variable", B_RAW_TYPE, "defgh", 5, false);
	WriteSeed(folder, "raw", raw);
	return 0;
}
