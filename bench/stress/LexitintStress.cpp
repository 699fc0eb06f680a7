// Puts the colorer under load as a long editing session would: a 50 MB document coloured
// by a word file of 9000 keywords, then 100,000 random insertions and deletions, each told
// to the colorer and followed by a walk. Reports the time per edit and the memory, which
// must not grow with the number of edits: a walk gives back every range it delivers.
//
//   lexitint_stress [--megabytes N] [--keywords N] [--edits N] [--seed N]
#include <addon/LanguageAddOn.h>

#include <dlfcn.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Settings
{
	size_t megabytes = 50;
	size_t keywords = 9000;
	size_t edits = 100000;
	unsigned seed = 1;
};

using Clock = std::chrono::steady_clock;

double
Seconds(Clock::duration duration)
{
	return std::chrono::duration<double>(duration).count();
}

double
PeakMegabytes()
{
	rusage usage;
	getrusage(RUSAGE_SELF, &usage);
	return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

double
CurrentMegabytes()
{
	long pages = 0;
	long resident = 0;
	if (FILE* file = fopen("/proc/self/statm", "r")) {
		if (fscanf(file, "%ld %ld", &pages, &resident) != 2)
			resident = 0;
		fclose(file);
	}
	return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the heap holds in use, which is what the colorer keeps; resident memory also counts
// what the allocator keeps for reuse after a walk freed it.
double
HeapMegabytes()
{
	struct mallinfo2 info = mallinfo2();
	return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

std::string
RandomWord(std::mt19937& random, size_t minimum, size_t maximum)
{
	std::uniform_int_distribution<size_t> length(minimum, maximum);
	std::uniform_int_distribution<int> letter('a', 'z');
	std::string word(length(random), ' ');
	for (char& c : word)
		c = char(letter(random));
	return word;
}

// Nine groups of keywords, a thousand each for the default 9000, with a line comment, so
// that every kind of range the colorer makes occurs.
std::vector<std::string>
WriteWordFile(const fs::path& path, size_t count, std::mt19937& random)
{
	std::vector<std::string> keywords;
	std::ofstream file(path, std::ios::binary);
	file << "/L1\"Stress\" Line Comment = // File Extensions = st\n";
	file << "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<>,.?\t\n";
	size_t perGroup = (count + 8) / 9;
	for (size_t group = 1; group <= 9 && keywords.size() < count; group++) {
		file << "/C" << group << "\n";
		for (size_t index = 0; index < perGroup && keywords.size() < count; index++) {
			keywords.push_back(RandomWord(random, 3, 10));
			file << keywords.back() << (index % 12 == 11 ? "\n" : " ");
		}
		file << "\n";
	}
	return keywords;
}

// Lines of keywords, other words, strings and comments, to the size asked.
std::string
MakeDocument(size_t bytes, const std::vector<std::string>& keywords, std::mt19937& random)
{
	std::string text;
	text.reserve(bytes + 256);
	std::uniform_int_distribution<size_t> pick(0, keywords.size() - 1);
	std::uniform_int_distribution<int> kind(0, 99);
	while (text.size() < bytes) {
		size_t words = 4 + size_t(kind(random) % 8);
		for (size_t index = 0; index < words; index++) {
			int what = kind(random);
			if (what < 40)
				text += keywords[pick(random)];
			else if (what < 45) {
				text += '"';
				text += RandomWord(random, 1, 8);
				text += ' ';
				text += RandomWord(random, 1, 8);
				text += '"';
			} else
				text += RandomWord(random, 1, 9);
			text += what % 7 == 0 ? "(" : " ";
		}
		if (kind(random) < 10)
			text += "// " + RandomWord(random, 2, 9);
		text += ";\n";
	}
	text.resize(bytes);
	return text;
}

bool
ParseArguments(int argc, char** argv, Settings& settings)
{
	for (int index = 1; index + 1 < argc; index += 2) {
		unsigned long long value = strtoull(argv[index + 1], nullptr, 10);
		if (strcmp(argv[index], "--megabytes") == 0)
			settings.megabytes = value;
		else if (strcmp(argv[index], "--keywords") == 0)
			settings.keywords = value;
		else if (strcmp(argv[index], "--edits") == 0)
			settings.edits = value;
		else if (strcmp(argv[index], "--seed") == 0)
			settings.seed = unsigned(value);
		else
			return false;
	}
	return argc % 2 == 1 && settings.megabytes > 0 && settings.keywords > 0;
}

} // namespace

int
main(int argc, char** argv)
{
	Settings settings;
	if (!ParseArguments(argc, argv, settings)) {
		fprintf(stderr, "usage: %s [--megabytes N] [--keywords N] [--edits N] [--seed N]\n",
		        argv[0]);
		return 2;
	}
	std::mt19937 random(settings.seed);

	// A private copy of the image beside its word file, with a settings folder of its own.
	char pattern[] = "/tmp/lexitint-stress-XXXXXX";
	if (mkdtemp(pattern) == nullptr) {
		perror("mkdtemp");
		return 1;
	}
	fs::path folder = pattern;
	fs::create_directories(folder / "Languages" / "Wordfiles");
	fs::create_directories(folder / "settings");
	setenv("XDG_CONFIG_HOME", (folder / "settings").c_str(), 1);
	fs::copy_file(LEXITINT_IMAGE_PATH, folder / "Languages" / "Lexitint-Lang-Stress");
	std::vector<std::string> keywords = WriteWordFile(
	        folder / "Languages" / "Wordfiles" / "WordFileStress", settings.keywords, random);

	std::string image = (folder / "Languages" / "Lexitint-Lang-Stress").string();
	void* handle = dlopen(image.c_str(), RTLD_NOW | RTLD_LOCAL);
	auto initModule =
	        handle != nullptr
	                ? reinterpret_cast<init_module_func>(dlsym(handle, INIT_MODULE_SYMBOL))
	                : nullptr;
	auto instantiate = handle != nullptr ? reinterpret_cast<instantiate_language_func>(
	                                               dlsym(handle, INSTANTIATE_LANGUAGE_SYMBOL))
	                                     : nullptr;
	if (initModule == nullptr || instantiate == nullptr) {
		fprintf(stderr, "cannot load %s: %s\n", image.c_str(), dlerror());
		fs::remove_all(folder);
		return 1;
	}
	initModule(BString(image.c_str()));

	std::string text = MakeDocument(settings.megabytes * 1024 * 1024, keywords, random);
	// Room for the edits to grow it without moving it.
	text.reserve(text.size() + settings.edits * 8 + 1);
	double documentMegabytes = CurrentMegabytes();
	double heapWithDocument = HeapMegabytes();
	printf("document: %zu bytes, word file: %zu keywords, edits: %zu\n", text.size(),
	       keywords.size(), settings.edits);

	SyntaxColorer* colorer = instantiate();
	int rangeStart;
	int rangeEnd;
	rgb_color color;
	Clock::time_point start = Clock::now();
	colorer->ReparseAll(text.c_str());
	double afterParse = CurrentMegabytes();
	double heapAfterParse = HeapMegabytes();
	size_t parsedRanges = 0;
	colorer->InitColorGet();
	while (colorer->GetColorRange(rangeStart, rangeEnd, color))
		parsedRanges++;
	Clock::duration parse = Clock::now() - start;
	double afterFirstWalk = CurrentMegabytes();
	double heapAfterFirstWalk = HeapMegabytes();
	printf("whole re-parse and walk: %.3f s, %zu ranges\n", Seconds(parse), parsedRanges);

	std::uniform_int_distribution<int> what(0, 1);
	std::uniform_int_distribution<size_t> size(1, 8);
	std::uniform_int_distribution<int> byte(0, 99);
	const char alphabet[] = "abcdefghijklmnopqrstuvwxyz  \n\"/(;";
	Clock::duration inColorer{};
	size_t editRanges = 0;
	double peakDuringEdits = 0;
	double heapPeakDuringEdits = 0;
	for (size_t edit = 0; edit < settings.edits; edit++) {
		std::uniform_int_distribution<size_t> where(0, text.size());
		size_t position = where(random);
		size_t length = size(random);
		bool insert = what(random) == 0 || text.size() < 16;
		if (insert) {
			std::string piece(length, ' ');
			for (char& c : piece)
				c = alphabet[size_t(byte(random)) % (sizeof(alphabet) - 1)];
			text.insert(position, piece);
		} else {
			length = std::min(length, text.size() - std::min(position, text.size()));
			text.erase(position, length);
		}
		// The colorer's own cost: the call and the walk that follows it.
		Clock::time_point before = Clock::now();
		if (insert)
			colorer->TextInserted(int(position), int(length), text.c_str());
		else
			colorer->TextDeleted(int(position), int(length), text.c_str());
		colorer->InitColorGet();
		while (colorer->GetColorRange(rangeStart, rangeEnd, color))
			editRanges++;
		inColorer += Clock::now() - before;
		if (edit % 1000 == 0) {
			peakDuringEdits = std::max(peakDuringEdits, CurrentMegabytes());
			heapPeakDuringEdits = std::max(heapPeakDuringEdits, HeapMegabytes());
		}
	}
	double afterEdits = CurrentMegabytes();
	double heapAfterEdits = HeapMegabytes();
	delete colorer;

	printf("edits: %.2f us per edit and walk (%zu ranges delivered)\n",
	       Seconds(inColorer) * 1e6 / double(std::max<size_t>(settings.edits, 1)), editRanges);
	printf("resident: %.1f MB with the document, %.1f MB with all ranges pending, "
	       "%.1f MB after the first walk, %.1f MB at most during the edits, %.1f MB after them\n",
	       documentMegabytes, afterParse, afterFirstWalk, peakDuringEdits, afterEdits);
	printf("heap in use: %.1f MB with the document, %.1f MB with all ranges pending, %.1f MB after "
	       "the first walk, "
	       "%.1f MB at most during the edits, %.1f MB after them\n",
	       heapWithDocument, heapAfterParse, heapAfterFirstWalk, heapPeakDuringEdits,
	       heapAfterEdits);
	printf("peak resident (maxrss): %.1f MB\n", PeakMegabytes());
	printf("growth over the edits: %.1f MB resident, %.1f MB of heap\n",
	       afterEdits - afterFirstWalk, heapAfterEdits - heapAfterFirstWalk);
	fs::remove_all(folder);
	return 0;
}
