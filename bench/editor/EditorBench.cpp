// What one keystroke costs in the editor in a 5 MB document against a 5 KB one: the text
// view's edit, the colorer's call with the whole text, the walk and the colours applied, and
// in the second pair the redraw as well. The program prints the ratios and fails when one
// exceeds its bound.
#include "ColoringSession.h"
#include "DocumentFile.h"
#include "DocumentWindow.h"
#include "EditorSession.h"

#include "../support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// One window per size, made once: loading and colouring 5 MB is not what is measured.
struct Editor
{
	std::string path;
	DocumentWindow* window = nullptr;
	// The same place of the sample in both sizes, near the middle: the word printf, which
	// Lexitint colours as a plain word in a line of code.
	int32 place = 0;
};

EditorSession* sSession = nullptr;

Editor&
EditorFor(int32 length)
{
	static std::map<int32, Editor> editors;
	Editor& editor = editors[length];
	if (editor.window != nullptr)
		return editor;

	std::string sample;
	DocumentFile::Read(SAMPLE_SOURCE, sample);
	std::string text;
	while (int32(text.size()) < length)
		text += sample;
	text.resize(length);
	char pattern[] = "/tmp/quillet-editor-bench-XXXXXX.c";
	int descriptor = mkstemps(pattern, 2);
	write(descriptor, text.data(), text.size());
	close(descriptor);
	editor.path = pattern;
	int32 copies = int32(text.size() / sample.size());
	editor.place = int32(copies / 2 * sample.size() + sample.find("printf"));
	editor.window = sSession->OpenWindow(BRect(0, 0, 639, 479), pattern);
	return editor;
}

// What a paste brings: 1 MB of the same code.
std::string
PastedText()
{
	std::string sample;
	DocumentFile::Read(SAMPLE_SOURCE, sample);
	std::string text;
	while (text.size() < 1024 * 1024)
		text += sample;
	return text;
}

// In the middle of the document, where the session's copy of the text moves the most bytes:
// a letter typed into a word and taken back out, so that the document stays as it was.
void
Keystroke(benchmark::State& state, bool redraw)
{
	Editor& editor = EditorFor(int32(state.range(0)));
	DocumentWindow* window = editor.window;
	window->Lock();
	BTextView* view = window->TextView();
	int32 caret = editor.place;
	view->Select(caret, caret);
	view->ScrollToSelection();
	const char backspace = B_BACKSPACE;
	for (auto _ : state) {
		view->KeyDown("x", 1);
		if (redraw)
			view->Draw(view->Bounds());
		benchmark::DoNotOptimize(view->PointAt(caret + 1));
		view->KeyDown(&backspace, 1);
		if (redraw)
			view->Draw(view->Bounds());
		benchmark::DoNotOptimize(view->PointAt(caret));
	}
	window->Unlock();
	state.SetLabel("two keystrokes");
}

// The colorer's call with the whole text and the walk, the colours applied: the part of a
// keystroke that the colouring contract itself asks for, without the edit.
void
CallAndWalk(benchmark::State& state)
{
	Editor& editor = EditorFor(int32(state.range(0)));
	DocumentWindow* window = editor.window;
	window->Lock();
	for (auto _ : state)
		window->Coloring().RecolorAt(editor.place, window->Colors());
	window->Unlock();
}
BENCHMARK(CallAndWalk)->Arg(5 * 1024)->Arg(5 * 1024 * 1024);

void
KeystrokeColored(benchmark::State& state)
{
	Keystroke(state, false);
}
BENCHMARK(KeystrokeColored)->Arg(5 * 1024)->Arg(5 * 1024 * 1024);

void
KeystrokeColoredAndDrawn(benchmark::State& state)
{
	Keystroke(state, true);
}
BENCHMARK(KeystrokeColoredAndDrawn)->Arg(5 * 1024)->Arg(5 * 1024 * 1024);

// 1 MB of code pasted into the middle of 5 MB and taken out again: the paste colours the
// lines it touches, as a document of their own.
void
PasteIntoDocument(benchmark::State& state)
{
	Editor& editor = EditorFor(5 * 1024 * 1024);
	std::string pasted = PastedText();
	DocumentWindow* window = editor.window;
	window->Lock();
	BTextView* view = window->TextView();
	int32 place = editor.place;
	for (auto _ : state) {
		view->Insert(place, pasted.c_str(), int32(pasted.size()));
		benchmark::DoNotOptimize(view->PointAt(place + int32(pasted.size())));
		state.PauseTiming();
		view->Delete(place, place + int32(pasted.size()));
		state.ResumeTiming();
	}
	window->Unlock();
}
BENCHMARK(PasteIntoDocument)->Unit(benchmark::kMillisecond);

// The same 1 MB coloured alone: a document of just that text, coloured whole and applied.
void
ColorPastedTextAlone(benchmark::State& state)
{
	Editor& editor = EditorFor(int32(PastedText().size()));
	DocumentWindow* window = editor.window;
	window->Lock();
	for (auto _ : state)
		window->Coloring().ColorAll(window->Colors());
	window->Unlock();
}
BENCHMARK(ColorPastedTextAlone)->Unit(benchmark::kMillisecond);

} // namespace

int
main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	EditorSession session(LANGUAGES_FOLDER, "");
	std::vector<std::string> problems;
	session.LoadModules(problems);
	for (const std::string& problem : problems)
		fprintf(stderr, "editor_bench: %s\n", problem.c_str());
	sSession = &session;

	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	// The whole text must reach the colorer in one piece after every edit, so the copy moves
	// the bytes after the edit each time: linear in the document, a memory move per
	// keystroke. Shown, not bounded.
	printf("a keystroke with its edit, call and walk in 5 MB against 5 KB: %.2fx\n",
	       reporter.Ratio("KeystrokeColored/5242880", "KeystrokeColored/5120"));
	return reporter.CheckBounds({
	        {"the call and walk of a keystroke in 5 MB against 5 KB", "CallAndWalk/5242880",
	         "CallAndWalk/5120", 3},
	        {"a keystroke coloured and drawn in 5 MB against 5 KB",
	         "KeystrokeColoredAndDrawn/5242880", "KeystrokeColoredAndDrawn/5120", 3},
	        {"a 1 MB paste into 5 MB against colouring the 1 MB alone", "PasteIntoDocument",
	         "ColorPastedTextAlone", 2},
	});
}
