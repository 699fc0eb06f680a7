#!/usr/bin/env bash
# Makes the host benchmark's inputs from real C sources found on this machine:
#   corpus.c      10 MiB of C headers from /usr/include, cut at a line's end
#   oneline.c     1 MiB of the same text with every line feed made a space
#   WordFileBench a word file of 300 keywords in 5 groups, the corpus's commonest words
# Usage: make_corpus.sh OUTPUT_FOLDER
set -euo pipefail
out=${1:?usage: make_corpus.sh OUTPUT_FOLDER}
mkdir -p "$out"
export LC_ALL=C

corpus_size=$((10 * 1024 * 1024))
oneline_size=$((1024 * 1024))

# The same files in the same order on every run, so that runs compare.
find /usr/include -type f -name '*.[ch]' -size -512k -print0 | sort -z > "$out/sources.list"
[ -s "$out/sources.list" ] || { echo "make_corpus.sh: no C sources in /usr/include" >&2; exit 1; }
: > "$out/corpus.raw"
while [ "$(stat -c %s "$out/corpus.raw")" -lt "$corpus_size" ]; do
	# head stops reading early; the cat it leaves behind is not a failure.
	{ xargs -0 cat < "$out/sources.list" 2>/dev/null || true; } \
		| head -c $((corpus_size + 65536)) >> "$out/corpus.raw"
done
{ head -c "$corpus_size" "$out/corpus.raw" || true; } | sed '$d' > "$out/corpus.c"
rm -f "$out/corpus.raw" "$out/sources.list"

{ head -c "$oneline_size" "$out/corpus.c" || true; } | tr '\n' ' ' > "$out/oneline.c"

# 44 C keywords, then the corpus's commonest other words, 300 in all, 60 to a group.
keywords="auto break case char const continue default do double else enum extern float for
goto if inline int long register restrict return short signed sizeof static struct switch
typedef union unsigned void volatile while _Bool _Complex _Imaginary _Alignas _Alignof _Atomic
_Generic _Noreturn _Static_assert _Thread_local"
# head ends these pipelines early on purpose.
set +o pipefail
{
	printf '%s\n' $keywords
	grep -oE '[A-Za-z_][A-Za-z0-9_]{2,}' "$out/corpus.c" | sort | uniq -c | sort -k1,1nr -k2 \
		| awk '{print $2}' | grep -vxF -f <(printf '%s\n' $keywords) | head -n 300
} | head -n 300 > "$out/keywords.list"
set -o pipefail
[ "$(wc -l < "$out/keywords.list")" -eq 300 ] || { echo "make_corpus.sh: too few words" >&2; exit 1; }

{
	printf 'File Extensions = c h\n'
	printf '/L Line Comment = // \n'
	printf '/D Delimiters = \t();,{}[]*&|!<>=+-%%^~?:.#\n'
	for group in 1 2 3 4 5; do
		printf '/C%d\n' "$group"
		sed -n "$(((group - 1) * 60 + 1)),$((group * 60))p" "$out/keywords.list" \
			| paste -d ' ' - - - - - - - - - -
	done
} > "$out/WordFileBench"
rm -f "$out/keywords.list"
