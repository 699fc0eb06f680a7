#!/usr/bin/env bash
# Times whole quillet runs against baselines on the same files in the same run, and prints
# the ratios: ranges --count against wc -w, color --format html against highlight, and the
# cost per byte of a 1 MiB single-line text against the 10 MiB many-line one.
# Usage: host_ratios.sh BUILD_FOLDER   (a Release build holding quillet/ and its Languages/)
set -euo pipefail
build=${1:?usage: host_ratios.sh BUILD_FOLDER}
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

# The best of several runs, in nanoseconds: the least disturbed by the rest of the machine.
best_time() {
	local runs=$1
	shift
	local best= run start end
	for ((run = 0; run < runs; run++)); do
		start=$(date +%s%N)
		"$@" > /dev/null 2> "$work/stderr" || { cat "$work/stderr" >&2; return 1; }
		end=$(date +%s%N)
		if [ -z "$best" ] || [ $((end - start)) -lt "$best" ]; then
			best=$((end - start))
		fi
	done
	echo "$best"
}

# Warms the file cache and checks that every command works before anything is timed.
for file in "$work/corpus.c" "$work/oneline.c"; do
	cat "$file" > /dev/null
	"$quillet" ranges "${languages[@]}" --count "$file" > /dev/null 2>&1
done

corpus_bytes=$(stat -c %s "$work/corpus.c")
oneline_bytes=$(stat -c %s "$work/oneline.c")
ranges=$("$quillet" ranges "${languages[@]}" --count "$work/corpus.c" 2>/dev/null)

wc_time=$(best_time 5 wc -w "$work/corpus.c")
ranges_time=$(best_time 5 "$quillet" ranges "${languages[@]}" --count "$work/corpus.c")
color_time=$(best_time 3 "$quillet" color "${languages[@]}" --format html "$work/corpus.c")
# highlight writes its style sheet into the current folder, so it runs in the scratch folder.
highlight_time=$(cd "$work" && best_time 1 highlight --syntax=c --out-format=html --input="$work/corpus.c")
oneline_ranges_time=$(best_time 5 "$quillet" ranges "${languages[@]}" --count "$work/oneline.c")
oneline_color_time=$(best_time 3 "$quillet" color "${languages[@]}" --format html "$work/oneline.c")

awk -v corpus="$corpus_bytes" -v oneline="$oneline_bytes" -v ranges="$ranges" \
	-v wc="$wc_time" -v rt="$ranges_time" -v ct="$color_time" -v ht="$highlight_time" \
	-v ort="$oneline_ranges_time" -v oct="$oneline_color_time" '
function mbs(bytes, ns) { return bytes / 1048576 / (ns / 1e9) }
function verdict(ok) { return ok ? "met" : "NOT MET" }
BEGIN {
	printf "corpus: %d bytes of C, %d ranges; single line: %d bytes\n", corpus, ranges, oneline
	printf "  wc -w                     %8.3f s  %8.1f MB/s\n", wc / 1e9, mbs(corpus, wc)
	printf "  quillet ranges --count    %8.3f s  %8.1f MB/s\n", rt / 1e9, mbs(corpus, rt)
	printf "  highlight, html           %8.3f s  %8.1f MB/s\n", ht / 1e9, mbs(corpus, ht)
	printf "  quillet color, html       %8.3f s  %8.1f MB/s\n", ct / 1e9, mbs(corpus, ct)
	printf "  single line, ranges       %8.3f s  %8.1f MB/s\n", ort / 1e9, mbs(oneline, ort)
	printf "  single line, color html   %8.3f s  %8.1f MB/s\n", oct / 1e9, mbs(oneline, oct)
	r1 = wc / rt; r2 = ht / ct
	r3 = (ort / oneline) / (rt / corpus); r4 = (oct / oneline) / (ct / corpus)
	printf "ratio: ranges throughput / wc -w throughput       %7.2f  (target >= 0.5: %s)\n", r1, verdict(r1 >= 0.5)
	printf "ratio: color html speed / highlight html speed    %7.2f  (target >= 30: %s)\n", r2, verdict(r2 >= 30)
	printf "ratio: single-line cost per byte, ranges          %7.2f  (target <= 3: %s)\n", r3, verdict(r3 <= 3)
	printf "ratio: single-line cost per byte, color html      %7.2f  (target <= 3: %s)\n", r4, verdict(r4 <= 3)
}'
