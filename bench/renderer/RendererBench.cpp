// Writing a coloured 10 MiB document, as a page and as terminal escapes, shared out among
// threads against one thread: each pair measured in turns, its ratio checked against a bound.
#include "../support/RatioReporter.h"
#include "DocumentRenderer.h"
#include "HostOutput.h"
#include "OrderedWork.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

std::string sText;
std::unique_ptr<RangePainter> sPainter;
int sNull = -1;

const rgb_color BACKGROUND = {255, 255, 240, 0};
const rgb_color PLAIN = {32, 32, 32, 0};

// Ranges as a colorer's come: a word each, in one of a few colours chosen by the word, a
// comment to the end of its line, a string from quote to quote.
void
Paint(RangePainter& painter, const std::string& text)
{
	const rgb_color colors[] = {{0, 0, 192, 0}, {139, 0, 139, 0}, {160, 82, 45, 0}, {0, 96, 128, 0},
	                            PLAIN,          {128, 96, 0, 0}};
	const rgb_color comment = {46, 139, 87, 0};
	const rgb_color string = {178, 34, 34, 0};
	size_t size = text.size();
	for (size_t index = 0; index < size;) {
		char byte = text[index];
		if (byte == '/' && index + 1 < size && text[index + 1] == '/') {
			size_t end = text.find('\n', index);
			end = end == std::string::npos ? size : end;
			painter.Add(int32(index), int32(end - 1), comment);
			index = end;
		} else if (byte == '"') {
			size_t end = text.find_first_of("\"\n", index + 1);
			end = end == std::string::npos ? size - 1 : end;
			painter.Add(int32(index), int32(end), string);
			index = end + 1;
		} else if (isalnum(uint8(byte)) || byte == '_') {
			size_t end = index;
			uint32 hash = 0;
			while (end < size && (isalnum(uint8(text[end])) || text[end] == '_'))
				hash = hash * 31 + uint8(text[end++]);
			painter.Add(int32(index), int32(end - 1), colors[hash % 6]);
			index = end;
		} else
			index++;
	}
	painter.Resolve();
}

void
Write(int threads, bool html)
{
	DocumentRenderer renderer(sText, *sPainter, BACKGROUND, PLAIN);
	renderer.SetSharing(threads);
	HostOutput output(sNull);
	if (html)
		renderer.WriteHtml(output, "corpus.c");
	else
		renderer.WriteAnsi(output);
	output.Flush();
}

void
BM_Html_SharedAgainstOneThread(benchmark::State& state)
{
	int threads = OrderedWork::ThreadsFor(sText.size());
	MeasureInTurns(
	        state, [&]() { Write(threads, true); }, []() { Write(1, true); });
}

void
BM_Ansi_SharedAgainstOneThread(benchmark::State& state)
{
	int threads = OrderedWork::ThreadsFor(sText.size());
	MeasureInTurns(
	        state, [&]() { Write(threads, false); }, []() { Write(1, false); });
}

} // namespace

BENCHMARK(BM_Html_SharedAgainstOneThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ansi_SharedAgainstOneThread)->Unit(benchmark::kMillisecond);

int
main(int argc, char** argv)
{
	std::ifstream stream(std::string(RENDERER_CORPUS) + "/corpus.c", std::ios::binary);
	std::stringstream content;
	content << stream.rdbuf();
	sText = content.str();
	sNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
	if (sText.empty() || sNull < 0) {
		fprintf(stderr, "no corpus in %s\n", RENDERER_CORPUS);
		return 1;
	}
	sPainter = std::make_unique<RangePainter>(sText.size(), sText.size());
	Paint(*sPainter, sText);

	benchmark::Initialize(&argc, argv);
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	close(sNull);

	// Shared out over four processors or more, writing takes at most three quarters of the
	// time of one thread, even on a busy machine.
	std::vector<RatioReporter::Bound> bounds;
	if (OrderedWork::ThreadsFor(sText.size()) >= 4) {
		bounds.push_back({"page of 10 MiB, shared out against one thread",
		                  "BM_Html_SharedAgainstOneThread", nullptr, 0.75});
		bounds.push_back({"terminal escapes of 10 MiB, shared out against one thread",
		                  "BM_Ansi_SharedAgainstOneThread", nullptr, 0.75});
	}
	return reporter.CheckBounds(bounds);
}
