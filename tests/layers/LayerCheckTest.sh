#!/usr/bin/env bash
# The layer check on trees of its own: each row plants one include and expects the check to
# fail naming it, or to pass.
set -euo pipefail
check=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/layer-check-XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
# name | file | include line | expected: "pass" or a piece of the message
while IFS='|' read -r name file include expected; do
	[ -n "$name" ] || continue
	tree="$work/$name"
	mkdir -p "$tree/kit/interface/private" "$tree/kit/support" "$tree/kit/testing" \
		"$tree/lexitint" "$tree/huewave" "$tree/host/core" "$tree/host/editor" "$tree/toolbase"
	touch "$tree/kit/interface/View.h" "$tree/kit/interface/private/Painter.h" \
		"$tree/kit/support/String.h" "$tree/kit/testing/TestDriver.h" "$tree/huewave/MainWnd.h" \
		"$tree/host/editor/DocumentWindow.h" "$tree/host/core/HostContext.h" \
		"$tree/toolbase/ToolAddon.h"
	mkdir -p "$tree/$(dirname "$file")"
	printf '%s\n' "$include" >"$tree/$file"
	status=0
	output=$(bash "$check" "$tree" 2>&1) || status=$?
	if [ "$expected" = pass ]; then
		[ $status -eq 0 ] || { echo "FAIL $name: the check refused it: $output"; failures=$((failures + 1)); }
	elif [ $status -eq 0 ] || [[ "$output" != *"$expected"* ]]; then
		echo "FAIL $name: status $status, wanted a refusal with '$expected': $output"
		failures=$((failures + 1))
	fi
done <<'ROWS'
an add-on on the public kit|lexitint/A.cpp|#include <interface/View.h>|pass
a tool on the tool base|huewave/A.cpp|#include <toolbase/ToolAddon.h>|pass
the kit on its own private header|kit/interface/A.cpp|#include <interface/private/Painter.h>|pass
an add-on on a kit private header|lexitint/A.cpp|#include <interface/private/Painter.h>|a kit private header is for the kit alone
an add-on on the test driver|lexitint/A.cpp|#include <testing/TestDriver.h>|lexitint may not include testing
an add-on on another add-on|lexitint/A.cpp|#include "MainWnd.h"|lexitint may not include huewave
the support kit on the interface kit|kit/support/A.cpp|#include <interface/View.h>|base may not include interface
the host core on the editor|host/core/A.cpp|#include "DocumentWindow.h"|host-core may not include host-editor
the editor on the host core|host/editor/A.cpp|#include "HostContext.h"|pass
ROWS
[ $failures -eq 0 ] && echo "every row as expected"
exit $((failures > 0))
