#!/usr/bin/env bash
# Fails when a product needs the test driver, libpng or GoogleTest at run time.
set -euo pipefail
failures=0
for product in "$@"; do
	needed=$(readelf -d "$product" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
	[ -n "$needed" ] || { echo "FAIL $product: no dynamic section read"; failures=$((failures + 1)); continue; }
	for library in $needed; do
		case "$library" in
		libkit_testing* | libpng* | libgtest* | libgmock*)
			echo "FAIL $product needs $library"
			failures=$((failures + 1))
			;;
		esac
	done
done
[ $failures -eq 0 ] && echo "$# products, none needs test code"
exit $((failures > 0))
