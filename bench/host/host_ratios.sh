#!/usr/bin/env bash
# Times whole quillet runs against baselines on the same files in the same run, and prints
# the ratios: ranges --count against wc -w, color --format html against highlight, the
# cost per byte (beyond the fixed cost of a run on an empty file) of a 1 MiB single-line
# text against the 10 MiB many-line one, the start-up of ranges --count on an empty file
# against an empty C program's, and the peak resident memory of color --format html on a
# 100 MiB document against the document's size.
# Usage: host_ratios.sh BUILD_FOLDER   (a Release build holding quillet/ and its Languages/)
set -euo pipefail
build=${1:?usage: host_ratios.sh BUILD_FOLDER}
# Whole paths: the timer starts programs by path, some of them from the scratch folder.
build=$(cd "$build" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
quillet="$build/quillet/quillet"
image=$(readlink -f "$build/quillet/Languages/Lexitint-Lang-C" 2>/dev/null || true)
[ -x "$quillet" ] || { echo "host_ratios.sh: no $quillet" >&2; exit 1; }
[ -f "$image" ] || { echo "host_ratios.sh: no Lexitint image in $build/quillet/Languages" >&2; exit 1; }
command -v highlight >/dev/null || { echo "host_ratios.sh: highlight is not installed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quillet-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$here/make_corpus.sh" "$work"
mkdir -p "$work/Languages/Wordfiles" "$work/settings"
ln -s "$image" "$work/Languages/Lexitint-Lang-Bench"
mv "$work/WordFileBench" "$work/Languages/Wordfiles/"
export XDG_CONFIG_HOME="$work/settings"
languages=(--languages "$work/Languages" --language Bench)
# Colours of a user's choosing, one for each group: the page then carries a style for each
# kind of word, as highlight's does.
"$quillet" colors --languages "$work/Languages" Bench BG=fffff0ff Text=202020ff \
	String=b22222ff Comment=2e8b57ff 1=0000c0ff 2=8b008bff 3=a0522dff 4=006080ff 5=806000ff

# An empty C program: the floor of any process's start-up on this machine; and the timer,
# which starts each command itself, so that no shell's own start-up is counted.
printf 'int main(void) { return 0; }\n' > "$work/empty.c"
cc -O2 -o "$work/empty" "$work/empty.c"
cc -O2 -o "$work/spawn_time" "$here/spawn_time.c"
cc -O2 -o "$work/peak_rss" "$here/peak_rss.c"
: > "$work/empty.txt"

# Warms the file cache and checks that every command works before anything is timed.
for file in "$work/corpus.c" "$work/oneline.c"; do
	cat "$file" > /dev/null
	"$quillet" ranges "${languages[@]}" --count "$file" > /dev/null 2>&1
done

# How busy the machine was while the ratios were taken: the ratios are meant to hold loaded.
load_before=$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo "?")
corpus_bytes=$(stat -c %s "$work/corpus.c")
oneline_bytes=$(stat -c %s "$work/oneline.c")
ranges=$("$quillet" ranges "${languages[@]}" --count "$work/corpus.c" 2>/dev/null)

# Every round runs each command of a group once, one after the other, so that a busy moment
# of the machine falls on all of them alike; each ratio is taken between medians of rounds.
# highlight writes its style sheet into the current folder, so it runs in the scratch folder.
wc_program=$(command -v wc)
highlight_program=$(command -v highlight)
# The runs on the empty file give each command's fixed cost (starting, loading the module),
# which the cost per byte of the two texts leaves out.
{ read -r wc_time; read -r ranges_time; read -r color_time; read -r oneline_ranges_time
	read -r oneline_color_time; read -r empty_ranges_fixed; read -r empty_color_fixed; } < <(
	"$work/spawn_time" "${HOST_RATIO_ROUNDS:-9}" \
	-- "$wc_program" -w "$work/corpus.c" \
	-- "$quillet" ranges "${languages[@]}" --count "$work/corpus.c" \
	-- "$quillet" color "${languages[@]}" --format html "$work/corpus.c" \
	-- "$quillet" ranges "${languages[@]}" --count "$work/oneline.c" \
	-- "$quillet" color "${languages[@]}" --format html "$work/oneline.c" \
	-- "$quillet" ranges "${languages[@]}" --count "$work/empty.txt" \
	-- "$quillet" color "${languages[@]}" --format html "$work/empty.txt")
{ read -r highlight_time; read -r color_beside_highlight_time; } < <(cd "$work" &&
	"$work/spawn_time" "${HOST_RATIO_HIGHLIGHT_ROUNDS:-5}" \
	-- "$highlight_program" --syntax=c --out-format=html --input="$work/corpus.c" \
	-- "$quillet" color "${languages[@]}" --format html "$work/corpus.c")
{ read -r empty_program_time; read -r empty_ranges_time; } < <("$work/spawn_time" \
	"${HOST_RATIO_START_ROUNDS:-41}" -- "$work/empty" \
	-- "$quillet" ranges "${languages[@]}" --count "$work/empty.txt")

# Ten copies of the corpus, removed once measured.
for copy in 1 2 3 4 5 6 7 8 9 10; do cat "$work/corpus.c"; done > "$work/large.c"
large_bytes=$(stat -c %s "$work/large.c")
large_peak=$("$work/peak_rss" "$quillet" color "${languages[@]}" --format html "$work/large.c")
load_after=$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo "?")
rm -f "$work/large.c"

awk -v corpus="$corpus_bytes" -v oneline="$oneline_bytes" -v ranges="$ranges" \
	-v wc="$wc_time" -v rt="$ranges_time" -v ct="$color_time" -v ht="$highlight_time" \
	-v cht="$color_beside_highlight_time" \
	-v ort="$oneline_ranges_time" -v oct="$oneline_color_time" \
	-v erf="$empty_ranges_fixed" -v ecf="$empty_color_fixed" \
	-v ept="$empty_program_time" -v ert="$empty_ranges_time" \
	-v large="$large_bytes" -v peak="$large_peak" -v load_before="$load_before" \
	-v load_after="$load_after" -v cores="$(nproc 2>/dev/null || echo "?")" '
function mbs(bytes, ns) { return bytes / 1048576 / (ns / 1e9) }
function verdict(ok) { return ok ? "met" : "NOT MET" }
BEGIN {
	printf "load average %s before, %s after, on %s cores\n", load_before, load_after, cores
	printf "corpus: %d bytes of C, %d ranges; single line: %d bytes\n", corpus, ranges, oneline
	printf "  wc -w                     %8.3f s  %8.1f MB/s\n", wc / 1e9, mbs(corpus, wc)
	printf "  quillet ranges --count    %8.3f s  %8.1f MB/s\n", rt / 1e9, mbs(corpus, rt)
	printf "  highlight, html           %8.3f s  %8.1f MB/s\n", ht / 1e9, mbs(corpus, ht)
	printf "  quillet color, html       %8.3f s  %8.1f MB/s\n", ct / 1e9, mbs(corpus, ct)
	printf "  single line, ranges       %8.3f s  %8.1f MB/s\n", ort / 1e9, mbs(oneline, ort)
	printf "  single line, color html   %8.3f s  %8.1f MB/s\n", oct / 1e9, mbs(oneline, oct)
	printf "  ranges, color of empty    %8.2f ms  %8.2f ms  (fixed costs, left out per byte)\n", erf / 1e6, ecf / 1e6
	printf "  an empty C program        %8.2f ms\n", ept / 1e6
	printf "  quillet ranges, empty     %8.2f ms\n", ert / 1e6
	printf "  color html, %.0f MiB file %8.1f MiB resident at most\n", large / 1048576, peak / 1048576
	r1 = wc / rt; r2 = ht / cht
	# Cost per byte: the time beyond the run of the same command on the empty file.
	r3 = ((ort - erf) / oneline) / ((rt - erf) / corpus)
	r4 = ((oct - ecf) / oneline) / ((ct - ecf) / corpus)
	r5 = ert / ept; r6 = peak / large
	printf "ratio: ranges throughput / wc -w throughput       %7.2f  (target >= 1.0: %s)\n", r1, verdict(r1 >= 1.0)
	printf "ratio: color html speed / highlight html speed    %7.2f  (target >= 60: %s)\n", r2, verdict(r2 >= 60)
	printf "ratio: single-line cost per byte, ranges          %7.2f  (target <= 1.5: %s)\n", r3, verdict(r3 <= 1.5)
	printf "ratio: single-line cost per byte, color html      %7.2f  (target <= 1.5: %s)\n", r4, verdict(r4 <= 1.5)
	printf "ratio: start-up, empty file / empty C program     %7.2f  (target <= 3: %s)\n", r5, verdict(r5 <= 3)
	printf "ratio: color html peak memory / document size     %7.2f  (target <= 2: %s)\n", r6, verdict(r6 <= 2)
}'
