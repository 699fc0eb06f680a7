#!/bin/sh
# Prints the files given, one a line.
set -e
for name in "$@"; do
	if [ -f "$name" ]; then
		echo "$name"
	else
		printf '%s\n' "missing $name" >&2
	fi
done
exit 0
