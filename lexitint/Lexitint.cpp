// The language colorer: turns a text into coloured ranges by the rules of its word file.
#include "Lexitint.h"

#include "ModuleState.h"
#include "TPreferences.h"

#include <support/StopWatch.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <pthread.h>
#include <typeinfo>

Lexitint::Lexitint() : fWalkCursor(0), fLastSplit{0, 0}, fCarriedText(nullptr), fCarried()
{
	fWords.Load(word_file_path().String());

	fBackgroundColor = BACKGROUND_COLOR;
	fStringColor = STRING_COLOR;
	fCommentColor = COMMENT_COLOR;
	const rgb_color defaults[KEYWORD_GROUP_COUNT] = {COLOR_0, COLOR_1, COLOR_2, COLOR_3, COLOR_4,
	                                                 COLOR_5, COLOR_6, COLOR_7, COLOR_8, COLOR_9};
	memcpy(fGroupColor, defaults, sizeof(fGroupColor));
	LoadColors();

	BuildLookups();
}

Lexitint::~Lexitint()
{
}

void
Lexitint::LoadColors()
{
	// Group 9 has no key and always keeps its start value.
	struct ColorKey
	{
		const char* name;
		rgb_color* color;
	};
	const ColorKey keys[] = {
	        {"BG", &fBackgroundColor},   {"Text", &fGroupColor[0]}, {"String", &fStringColor},
	        {"Comment", &fCommentColor}, {"1", &fGroupColor[1]},    {"2", &fGroupColor[2]},
	        {"3", &fGroupColor[3]},      {"4", &fGroupColor[4]},    {"5", &fGroupColor[5]},
	        {"6", &fGroupColor[6]},      {"7", &fGroupColor[7]},    {"8", &fGroupColor[8]},
	};

	// The store rewrites its file when it goes, at the end of this function.
	TPreferences preferences(preferences_name().String());
	BMessage colors;
	if (preferences.FindMessage("Colors", &colors) != B_OK)
		return;
	for (const ColorKey& key : keys) {
		const void* data;
		ssize_t size;
		// An item shorter than a colour counts as missing rather than being read past.
		if (colors.FindData(key.name, B_RGB_COLOR_TYPE, &data, &size) == B_OK &&
		    size >= ssize_t(sizeof(rgb_color)))
			memcpy(key.color, data, sizeof(rgb_color));
	}
}

void
Lexitint::BuildLookups()
{
	memset(fIsDelimiter, 0, sizeof(fIsDelimiter));
	for (char delimiter : fWords.fDelimiters)
		fIsDelimiter[static_cast<unsigned char>(delimiter)] = true;
	// The text's terminator is where every scan stops, never a delimiter inside it.
	fIsDelimiter[0] = false;

	// Only groups 1 up to the current group are ever searched.
	size_t keywordCount = 0;
	size_t byteCount = 0;
	for (int32 group = 1; group <= fWords.fCurrentGroup; group++) {
		keywordCount += fWords.fKeywords[group].size();
		for (const BString& keyword : fWords.fKeywords[group])
			byteCount += size_t(keyword.Length());
	}
	fKeywordIndex.Reserve(keywordCount, byteCount);
	for (int32 group = 1; group <= fWords.fCurrentGroup; group++) {
		const std::vector<BString>& keywords = fWords.fKeywords[group];
		for (size_t index = 0; index < keywords.size(); index++) {
			const BString& keyword = keywords[index];
			fKeywordIndex.Add(std::string_view(keyword.String(), size_t(keyword.Length())), group,
			                  int32(index));
		}
	}
	fKeywordIndex.Finish();
	fEmptyKeyword = fKeywordIndex.Find("", 0, "");

	fScanner.SetMarker(fWords.fLineComment.String(), size_t(fWords.fLineComment.Length()));
	fSweep.SetMarker(fWords.fLineComment.String(), size_t(fWords.fLineComment.Length()),
	                 fWords.fHasLineComment);
	fSweep.SetDelimiters(fIsDelimiter);
	fSplitter.SetDelimiters(fIsDelimiter);

	for (int32 group = 0; group < KEYWORD_GROUP_COUNT; group++)
		fQueuedGroupColor[group] = fRanges.Prepare(fGroupColor[group]);
	fQueuedStringColor = fRanges.Prepare(fStringColor);
	fQueuedCommentColor = fRanges.Prepare(fCommentColor);
}

rgb_color
Lexitint::GetBackgroundColor()
{
	// The host reads the colour in the order it is stored: red, green, blue, alpha.
	return fBackgroundColor;
}

void
Lexitint::AddItem(int start, int end, rgb_color color)
{
	fRanges.Append(start, end, color);
}

void
Lexitint::InitColorGet()
{
	fWalkCursor = 0;
}

bool
Lexitint::GetColorRange(int& start, int& end, rgb_color& color)
{
	// Everything before the first pending range has been delivered, so the cursor moves
	// past all of it in one step instead of visiting each delivered range again.
	if (fWalkCursor < fRanges.CountDelivered())
		fWalkCursor = fRanges.CountDelivered();
	return fRanges.TakeFirst(start, end, color);
}

void
Lexitint::TextDeleted(int position, int length, const char* text)
{
	TextInserted(position, length, text);
}

// A chunk of a whole re-parse: its own sweep and ranges, so that the thread colouring it
// writes nothing another reads until it is joined. Whichever thread claims it first colours
// it.
struct Lexitint::Chunk
{
	const Lexitint* colorer;
	const char* text;
	TextSweep sweep;
	RangeQueue ranges;
	std::atomic<bool> claimed = false;
};

void
Lexitint::ReparseAll(const char* text)
{
	BStopWatch watch("Parser");
	if (text == nullptr)
		return;

	// One pass finds each step's delimiter and what the step's questions about its line
	// need. A class derived from this one sees every step, in order, through its
	// TextInserted on this thread.
	if (typeid(*this) == typeid(Lexitint)) {
		const int32 length = int32(strlen(text));
		std::vector<int32> firstSteps;
		fSplitter.Plan(text, length, firstSteps);
		fLastSplit = SplitReport{int32(firstSteps.size()), 0};
		if (firstSteps.size() > 1) {
			ReparseInChunks(text, length, firstSteps);
			return;
		}
		fSweep.Start(text, length, 0, length);
		ColorSteps(fSweep, fRanges, text);
		return;
	}
	fLastSplit = SplitReport{1, 0};
	fSweep.Start(text);
	StepFacts facts;
	fCarriedText = text;
	while (fSweep.Next(facts)) {
		fCarried = facts;
		TextInserted(facts.position, facts.delimiter + 1, text);
	}
	fCarriedText = nullptr;
}

void
Lexitint::ColorSteps(TextSweep& sweep, RangeQueue& ranges, const char* text) const
{
	StepFacts facts;
	while (sweep.Next(facts)) {
		AddStepRanges(ranges, text, facts);
		// The rest of a comment's line adds its range once for each step.
		if (facts.kind == StepFacts::COMMENT) {
			ranges.AppendAgain(facts.start, facts.end, fQueuedCommentColor,
			                   sweep.SkipSameComment(facts));
		}
	}
}

void*
Lexitint::ColorChunk(void* data)
{
	Chunk* chunk = static_cast<Chunk*>(data);
	if (!chunk->claimed.exchange(true, std::memory_order_acq_rel))
		chunk->colorer->ColorSteps(chunk->sweep, chunk->ranges, chunk->text);
	return nullptr;
}

namespace {

// The threads of one whole re-parse, joined when it goes: no thread outlives the chunks it
// colours, even when an allocation fails on the calling thread and ReparseAll is left early.
class ChunkThreads
{
public:
	explicit ChunkThreads(size_t count) { fThreads.reserve(count); }
	~ChunkThreads() { JoinAll(); }

	// Whether a thread was started; the list never grows past its reserve, so nothing is
	// allocated once one runs.
	bool Start(void* (*function)(void*), void* argument)
	{
		pthread_t thread;
		if (fThreads.size() == fThreads.capacity() ||
		    pthread_create(&thread, nullptr, function, argument) != 0)
			return false;
		fThreads.push_back(thread);
		return true;
	}
	void JoinAll()
	{
		for (pthread_t thread : fThreads)
			pthread_join(thread, nullptr);
		fThreads.clear();
	}

private:
	std::vector<pthread_t> fThreads;
};

} // namespace

void
Lexitint::ReparseInChunks(const char* text, int32 length, const std::vector<int32>& firstSteps)
{
	// This thread colours the first chunk straight into the colorer's ranges, a thread of
	// its own each of the others into theirs, which then follow in order. Then it colours
	// every chunk whose thread has not begun yet, the last started first: a thread that
	// cannot be started, or that a busy machine lets wait, costs no more than its share.
	const size_t count = firstSteps.size();
	std::vector<std::unique_ptr<Chunk>> chunks(count);
	for (size_t index = 1; index < count; index++) {
		const int32 stop = index + 1 < count ? firstSteps[index + 1] : length;
		chunks[index].reset(new Chunk{this, text, fSweep, RangeQueue()});
		chunks[index]->sweep.Start(text, length, firstSteps[index], stop);
	}
	ChunkThreads threads(count - 1);
	for (size_t index = 1; index < count; index++)
		fLastSplit.threadsStarted += int32(threads.Start(ColorChunk, chunks[index].get()));

	fSweep.Start(text, length, 0, firstSteps[1]);
	ColorSteps(fSweep, fRanges, text);
	for (size_t index = count - 1; index >= 1; index--)
		ColorChunk(chunks[index].get());
	threads.JoinAll();
	for (size_t index = 1; index < count; index++)
		fRanges.Splice(chunks[index]->ranges);
}

void
Lexitint::TextInserted(int position, int, const char* text)
{
	if (text == nullptr || position < 0)
		return;
	if (text == fCarriedText && position == fCarried.position)
		AddStepRanges(fRanges, text, fCarried);
	else
		AddStepRanges(fRanges, text, Inspect(text, position));
}

StepFacts
Lexitint::Inspect(const char* text, int32 position)
{
	StepFacts facts{};
	facts.position = position;
	// The word around the position: it starts after wordStart (a delimiter, or index 0)
	// and ends before wordStop (a delimiter, or the terminator).
	facts.wordStart = 0;
	for (int32 index = position; index >= 1; index--) {
		if (IsDelimiter(text[index])) {
			facts.wordStart = index;
			break;
		}
	}
	int32 scan = position;
	while (text[scan] != '\0' && !IsDelimiter(text[scan]))
		scan++;
	facts.wordStop = scan;
	facts.delimiter = scan;

	facts.kind = StepFacts::WORD;
	const int32 lineStart = LineScanner::LineStart(text, position);
	if (fWords.fHasLineComment) {
		int32 commentStart = fScanner.CommentStart(text, lineStart, position);
		if (commentStart >= 0) {
			facts.kind = StepFacts::COMMENT;
			facts.start = commentStart;
			facts.end = fScanner.LineEnd(text, position);
			return facts;
		}
	}
	int32 openingQuote = LineScanner::OpeningQuote(text, lineStart, position);
	if (openingQuote >= 0) {
		facts.start = openingQuote;
		facts.end = fScanner.ClosingQuote(text, position);
		facts.kind = facts.end >= 0 ? StepFacts::STRING : StepFacts::UNCLOSED_STRING;
	}
	return facts;
}

inline void
Lexitint::AddStepRanges(RangeQueue& ranges, const char* text, const StepFacts& facts) const
{
	// Words are the usual step; one test sends them on.
	if (facts.kind == StepFacts::WORD) {
		AddWordRanges(ranges, text, facts.wordStart, facts.wordStop);
		return;
	}
	switch (facts.kind) {
	case StepFacts::WORD:
		break;
	case StepFacts::COMMENT:
		ranges.AppendAgain(facts.start, facts.end, fQueuedCommentColor);
		break;
	case StepFacts::STRING:
		ranges.AppendAgain(facts.start, facts.end, fQueuedStringColor);
		break;
	case StepFacts::UNCLOSED_STRING:
		// An unclosed string adds nothing.
		break;
	}
}

inline void
Lexitint::AddWordRanges(RangeQueue& ranges, const char* text, int32 wordStart, int32 wordStop) const
{
	const bool reachedEnd = text[wordStop] == '\0';
	const int32 wordEnd = wordStop - 1 + int32(reachedEnd);
	// The three candidates are the word, the word with its leading delimiter and the word
	// with its trailing one (a word that ran to the end of the text has none). Usually no
	// keyword starts or ends with those delimiters, and the word itself is answered at
	// once. A step at a delimiter has an empty word, which only the empty keyword can be;
	// every other candidate holds at least one byte, except the first step's word.
	if (wordStart == wordStop) {
		if (fEmptyKeyword.empty())
			ranges.Append(wordStart, wordEnd, fQueuedGroupColor[0]);
		for (const KeywordPosition& position : fEmptyKeyword)
			ranges.Append(wordStart, wordEnd, fQueuedGroupColor[position.group]);
		return;
	} else {
		const bool edges = fKeywordIndex.MayStartWith(text[wordStart]) |
		                   fKeywordIndex.MayEndWith(text[wordStop]);
		const int32 group = fKeywordIndex.QuickGroup(text + wordStart + 1,
		                                             size_t(wordStop - 1 - wordStart), text);
		if (!(edges | (group < 0))) {
			ranges.Append(wordStart, wordEnd, fQueuedGroupColor[group]);
			return;
		}
		// Only the word itself can be a keyword; the full search answers it.
		if (!edges) {
			std::span<const KeywordPosition> found = fKeywordIndex.Find(
			        text + wordStart + 1, size_t(wordStop - 1 - wordStart), text);
			if (found.empty())
				ranges.Append(wordStart, wordEnd, fQueuedGroupColor[0]);
			for (const KeywordPosition& position : found)
				ranges.Append(wordStart, wordEnd, fQueuedGroupColor[position.group]);
			return;
		}
	}
	if (!AddKeywordRanges(ranges, text, wordStart, wordEnd, reachedEnd ? wordStop : -1))
		ranges.Append(wordStart, wordEnd, fQueuedGroupColor[0]);
}

bool
Lexitint::AddKeywordRanges(RangeQueue& ranges, const char* text, int32 wordStart, int32 wordEnd,
                           int32 length) const
{
	int32 last = length >= 0 ? length - 1 : wordEnd;
	int32 trailingLast = length >= 0 ? length - 1 : wordEnd + 1;
	int32 wordLength = last - wordStart > 0 ? last - wordStart : 0;
	int32 leadingLength = last - wordStart + 1 > 0 ? last - wordStart + 1 : 0;
	int32 trailingLength = trailingLast - wordStart > 0 ? trailingLast - wordStart : 0;

	// A keyword takes the first candidate it equals; equal candidates find the same
	// keywords (the same span), so only the first of them counts.
	std::span<const KeywordPosition> found[3] = {
	        fKeywordIndex.Find(text + wordStart + 1, size_t(wordLength), text),
	        fKeywordIndex.Find(text + wordStart, size_t(leadingLength), text),
	        fKeywordIndex.Find(text + wordStart + 1, size_t(trailingLength), text)};
	const KeywordPosition* const firstFound[3] = {found[0].data(), found[1].data(),
	                                              found[2].data()};
	if (firstFound[1] != nullptr && firstFound[1] == firstFound[0])
		found[1] = {};
	if (firstFound[2] != nullptr &&
	    (firstFound[2] == firstFound[0] || firstFound[2] == firstFound[1]))
		found[2] = {};
	if (found[0].empty() && found[1].empty() && found[2].empty())
		return false;

	// Usually one keyword matches one candidate.
	for (int candidate = 0; candidate < 3; candidate++) {
		if (found[candidate].size() == 1 && found[(candidate + 1) % 3].empty() &&
		    found[(candidate + 2) % 3].empty()) {
			const int32 start = candidate == 1 ? wordStart - 1 : wordStart;
			const int32 end = candidate == 2 ? wordEnd + 1 : wordEnd;
			ranges.Append(start, end, fQueuedGroupColor[found[candidate][0].group]);
			return true;
		}
	}

	const int32 starts[3] = {wordStart, wordStart - 1, wordStart};
	const int32 ends[3] = {wordEnd, wordEnd, wordEnd + 1};
	size_t next[3] = {0, 0, 0};
	// Ranges go out in the order of the groups and of the keywords within them.
	while (true) {
		int best = -1;
		for (int candidate = 0; candidate < 3; candidate++) {
			if (next[candidate] >= found[candidate].size())
				continue;
			const KeywordPosition& position = found[candidate][next[candidate]];
			if (best < 0)
				best = candidate;
			else {
				const KeywordPosition& other = found[best][next[best]];
				if (position.group < other.group ||
				    (position.group == other.group && position.index < other.index))
					best = candidate;
			}
		}
		if (best < 0)
			return true;
		const KeywordPosition& position = found[best][next[best]];
		ranges.Append(starts[best], ends[best], fQueuedGroupColor[position.group]);
		next[best]++;
	}
}
