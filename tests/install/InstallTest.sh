#!/usr/bin/env bash
# Installs the build into a temporary prefix (prefix) or makes and unpacks its Debian package
# (package), then runs the installed programs in a private mount namespace where the build
# tree and the sources are covered by empty folders, so that nothing can come from them.
#
#   InstallTest.sh prefix|package BUILD_DIR SOURCE_DIR SCRIPTED_USER_LIBRARY TEST_DRIVER_LIBRARY
#
# The scripted user (and the test driver it needs, which is not installed) closes the
# windows of the subcommands that open one.
#
# Exit status 0 when every check passed, 1 when one failed, 77 (skipped) when the namespace
# cannot be made.
set -u
mode=$1
build=$2
source=$3
scriptedUser=$4
testDriver=$5

if [ "$(id -u)" -ne 0 ] || ! unshare -m --propagation private true 2>/dev/null; then
	echo "skipped: hiding the build tree needs root and a private mount namespace (unshare -m)"
	exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quillet-install-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME EXPECTED ACTUAL: a row passes when ACTUAL holds EXPECTED.
check() {
	if [[ $3 == *"$2"* ]]; then
		echo "ok: $1"
	else
		echo "FAILED: $1"
		echo "  expected to hold: $2"
		echo "  came: $3"
		failures=$((failures + 1))
	fi
}

check_not() {
	if [[ $3 != *"$2"* ]]; then
		echo "ok: $1"
	else
		echo "FAILED: $1"
		echo "  expected not to hold: $2"
		echo "  came: $3"
		failures=$((failures + 1))
	fi
}

# Runs a script in the namespace, the build tree and the sources hidden; its output comes back.
hidden() {
	unshare -m --propagation private bash -c '
		mount -t tmpfs -o size=1m,mode=0755 hidden "$1" && mount -t tmpfs -o size=1m,mode=0755 hidden "$2" || exit 99
		shift 2
		eval "$1"' hidden "$build" "$source" "$1" 2>&1
}

mkdir -p "$work/settings" "$work/data" "$work/documents"
mkdir -p "$work/user"
cp "$scriptedUser" "$work/user/scripted-user.so"
cp "$testDriver" "$work/user/"
printf 'int main(void)\n{\n\treturn 0; // done\n}\n' >"$work/documents/x.c"
printf '<html><head><title>t</title></head><body><p>one<p>two</body></html>\n' \
	>"$work/documents/page.html"
export XDG_CONFIG_HOME=$work/settings XDG_DATA_HOME=$work/data
# A runtime folder of its own, so that the programs' temporary folders are not the shared
# one of every other process of this user.
mkdir -p "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
export KIT_DISPLAY=headless
export WORK=$work

# What the build tree's own program shows, for the installed copies to match.
treeColor=$("$build/quillet/quillet" color "$work/documents/x.c" 2>/dev/null)
treeLanguages=$("$build/quillet/quillet" languages 2>/dev/null | cut -f1,3)
# Empty, they would be found in any output.
if [ -z "$treeColor" ] || [ -z "$treeLanguages" ]; then
	echo "FAILED: the build tree's quillet wrote no colours or no languages"
	exit 1
fi

if [ "$mode" = package ]; then
	if ! (cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1); then
		echo "FAILED: cpack -G DEB"
		cat "$work/cpack.log"
		exit 1
	fi
	deb=$(ls "$work"/deb/*.deb)
	depends=$(dpkg-deb -f "$deb" Depends)
	for package in tidy libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 fonts-dejavu-core; do
		check "the package depends on $package" "$package" "$depends"
	done
	check "the package recommends a browser" "chromium | www-browser" \
		"$(dpkg-deb -f "$deb" Recommends)"
	contents=$(dpkg-deb -c "$deb")
	for path in ./usr/bin/quillet ./usr/bin/huewave ./usr/lib/quillet/quillet \
		./usr/lib/quillet/Languages/Wordfiles/WordFileC ./usr/lib/quillet/Support/tidy \
		./usr/lib/quillet/lib/libkit.so ./usr/lib/quillet/lib/libkit-display.so \
		./usr/share/applications/quillet.desktop ./usr/share/man/man1/quillet.1 \
		./usr/share/bash-completion/completions/quillet; do
		check "the package holds $path" "$path" "$contents"
	done
	check "Support/tidy points at the system's tidy" "./usr/lib/quillet/Support/tidy -> /usr/bin/tidy" "$contents"
	dpkg-deb -x "$deb" "$work/root"
	# The links inside are relative, so the unpacked tree runs where it lies.
	result=$(hidden '"$WORK/root/usr/bin/quillet" color "$WORK/documents/x.c"; echo "status $?"')
	check "quillet color from the unpacked package" "$treeColor" "$result"
	check "quillet color from the unpacked package ends well" "status 0" "$result"
	result=$(hidden '"$WORK/root/usr/bin/quillet" languages | cut -f1,3')
	check "the package's languages are the build's" "$treeLanguages" "$result"
	[ "$failures" -eq 0 ]
	exit
fi

cmake --install "$build" --prefix "$work/a" >"$work/install.log" 2>&1 ||
	{ echo "FAILED: cmake --install"; cat "$work/install.log"; exit 1; }
cmake --install "$build" --prefix "$work/b" >>"$work/install.log" 2>&1 || exit 1
# The second prefix lacks a language, so that a mix of the two shows.
rm "$work/b/lib/quillet/Languages/Lexitint-Lang-Shell" "$work/b/lib/quillet/Languages/Wordfiles/WordFileShell"

check "the build tree is out of reach" "left 0" "$(hidden 'echo "left $(ls -A "'"$build"'" | wc -l)"')"

# Every subcommand, and Huewave, from the installed copy.
declare -a names commands expected
row() {
	names+=("$1")
	commands+=("$2")
	expected+=("$3")
}
A='"$WORK/a/bin/quillet"'
D='"$WORK/documents"'
row "languages lists the installed images" "$A languages" \
	"C	$work/a/lib/quillet/Languages/Lexitint-Lang-C	c h"
row "languages --verbose shows the image's metadata" "$A languages --verbose" \
	"signature: application/x-vnd.Quillet-Addon"
row "ranges counts a document's ranges" "$A ranges --count $D/x.c; echo status \$?" "status 0"
row "color shows the document coloured" "$A color $D/x.c" "$treeColor"
row "colors stores a colour" "$A colors C 1=FF000080 && $A colors C" "1 ff000080"
row "color --format html" "$A color --format html $D/x.c" "return"
row "tool runs Trimlet with the system's tidy" "$A tool --stdout Trimlet $D/page.html" "<!DOCTYPE html>"
row "tool --info reads Trimlet's menu data" "$A tool --info Trimlet" "Trimlet"
# Runs a subcommand whose window the scripted user closes: closing TITLE COMMAND [ACTION], the
# action close-window unless another is given.
closing() {
	echo "ASAN_OPTIONS=\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}verify_asan_link_order=0 \
		LD_LIBRARY_PATH=\$WORK/user LD_PRELOAD=\$WORK/user/scripted-user.so \
		SCRIPTED_USER_ACTION='${3:-close-window}:$1' SCRIPTED_USER_RECORD=\$WORK/user/record \
		$2; echo status \$?; cat \$WORK/user/record"
}
row "settings opens and saves on closing" "$(closing "C Settings" "$A settings C")" \
	"status 0"$'\n'"closed"
row "edit opens the document in its window" "$(closing "x.c" "$A edit $D/x.c")" \
	"status 0"$'\n'"closed"
row "huewave --html writes the fragment" '"$WORK/a/bin/huewave" --html "Hi yo"' \
	"<font color=#ff0000>H</font><font color=#aa0055>i</font>"$'\n'"<font color=#5500aa>y</font>"
row "huewave --page writes the whole page" '"$WORK/a/bin/huewave" --page --no-wrap "Hi"' "<HTML>"
row "the second prefix keeps to its own folder" '"$WORK/b/bin/quillet" languages' \
	"C	$work/b/lib/quillet/Languages/Lexitint-Lang-C	c h"
for index in "${!names[@]}"; do
	check "${names[index]}" "${expected[index]}" "$(hidden "${commands[index]}")"
done
check_not "the second prefix does not see the first's languages" "Shell" \
	"$(hidden '"$WORK/b/bin/quillet" languages')"
check_not "the first prefix does not see the second's" "$work/b" \
	"$(hidden '"$WORK/a/bin/quillet" languages')"

# The user's own word files: one adds a language, one replaces a shipped word file.
userFolder=$work/data/quillet/Languages
mkdir -p "$userFolder" "$work/runtime" "$work/home/.local/share/quillet/Languages"
printf 'File Extensions = foo\n/C1\nbar\n' >"$userFolder/WordFileFoo"
printf '/L1"C" File Extensions = c xc\n/C1\nint\n' >"$userFolder/WordFileC"
printf 'File Extensions = bar\n' >"$work/home/.local/share/quillet/Languages/WordFileBar"
printf 'bar baz\n' >"$work/documents/y.foo"
names=() commands=() expected=()
row "a user's word file adds a language served by the Lexitint image" "$A languages" \
	"Foo	$work/a/lib/quillet/Support/Lexitint	foo"
row "a user's word file replaces the shipped one" "$A languages" \
	"C	$work/a/lib/quillet/Languages/Lexitint-Lang-C	c xc"
row "languages --verbose names the user's new word file" "$A languages --verbose" \
	"word file: $userFolder/WordFileFoo (the user's own)"
row "languages --verbose names the replacing word file" "$A languages --verbose" \
	"word file: $userFolder/WordFileC (the user's own, in place of the languages folder's)"
row "languages --verbose names a shipped word file" "$A languages --verbose" \
	"word file: $work/a/lib/quillet/Languages/Wordfiles/WordFileHTML (the languages folder's)"
row "the added language colours its documents" "$A ranges --count $D/y.foo; echo status \$?" "status 0"
row "the replaced word file serves its new extension" "$A languages --for z.xc" "C	"
row "a folder given is taken alone" "$A languages --languages \$WORK/a/lib/quillet/Languages" \
	"C	$work/a/lib/quillet/Languages/Lexitint-Lang-C	c h"
row "without XDG_DATA_HOME the word files are in ~/.local/share" \
	"env -u XDG_DATA_HOME HOME=\$WORK/home $A languages" "Bar	$work/a/lib/quillet/Support/Lexitint	bar"
for index in "${!names[@]}"; do
	check "${names[index]}" "${expected[index]}" "$(hidden "${commands[index]}")"
done
check_not "a folder given leaves the user's word files out" "Foo" \
	"$(hidden "$A languages --languages \$WORK/a/lib/quillet/Languages")"
# Two at once, each with a folder of its own, and nothing left behind by either.
result=$(hidden "$A languages >\$WORK/first & $A languages >\$WORK/second; wait
	cat \$WORK/first \$WORK/second | grep -c '^Foo'; ls -A \$WORK/runtime/quillet | grep -c languages-")
check "two runs at once each see the user's language" "2" "$(echo "$result" | head -n 1)"
check "two runs at once leave no merged folder behind" "0" "$(echo "$result" | tail -n 1)"

# Huewave installed under a prefix nobody may write: its preview goes to the user's private
# folder, whole, and is opened from there (the opener copies the page as it gets it). The
# name it was given appears whole, by a rename, so that the wait below cannot read it half
# written.
printf '#!/bin/sh\ncp "$1" "$WORK/user/opened-page" && printf "%%s" "$1" >"$WORK/user/opened.new" && mv "$WORK/user/opened.new" "$WORK/user/opened"\n' \
	>"$work/user/open"
chmod +x "$work/user/open"
result=$(hidden "mount --bind \$WORK/a \$WORK/a && mount -o remount,bind,ro \$WORK/a || exit 98
	KIT_OPEN=\$WORK/user/open $(closing "Huewave|File|Preview in browser..." '"$WORK/a/bin/huewave"' choose-and-close)
	for try in \$(seq 300); do [ -e \$WORK/user/opened ] && break; sleep 0.1; done
	echo; echo \"opened \$(cat \$WORK/user/opened)\"; cat \$WORK/user/opened-page; echo
	echo \"pages in the prefix: \$(find \$WORK/a -name Preview.html | wc -l)\"")
check "huewave under a read-only prefix previews and ends" "status 0"$'\n'"closed" "$result"
check "huewave's preview lies in the user's private folder" \
	"opened $work/runtime/quillet/Huewave-" "$result"
check "huewave's preview is the whole page" "<TITLE>Huewave-Preview</TITLE>" "$result"
check "huewave's preview ends its page" "</H1>"$'\n'"</BODY>"$'\n'"</HTML>" "$result"
check "huewave wrote no page into the prefix" "pages in the prefix: 0" "$result"

# Moved elsewhere as a whole, the copy follows.
mv "$work/a" "$work/moved"
check "a moved prefix finds its own folder" \
	"Foo	$work/moved/lib/quillet/Support/Lexitint	foo" \
	"$(hidden '"$WORK/moved/bin/quillet" languages')"
mv "$work/moved" "$work/a"

# The desktop entries, the manual pages and the completion.
for entry in quillet huewave; do
	check "desktop-file-validate $entry.desktop" "status 0" \
		"$(desktop-file-validate "$work/a/share/applications/$entry.desktop" 2>&1; echo "status $?")"
done
desktop=$(cat "$work/a/share/applications/quillet.desktop")
check "the editor's entry opens a file" "Exec=quillet edit %f" "$desktop"
for type in text/plain text/x-csrc text/x-chdr text/html; do
	check "the editor's entry declares $type" "$type;" "$desktop"
done
# A file manager runs the entry's command with the file in place of %f.
exec=$(sed -n 's/^Exec=//p' "$work/a/share/applications/quillet.desktop")
check "the editor's entry opens a C file in the editor" "status 0"$'\n'"closed" \
	"$(hidden "PATH=\$WORK/a/bin:\$PATH; $(closing x.c "${exec/\%f/$D/x.c}")")"
check "the Huewave entry runs huewave" 'Exec="huewave"' "$(cat "$work/a/share/applications/huewave.desktop")"
for icon in scalable/apps/quillet.svg scalable/apps/huewave.svg 16x16/apps/huewave.svg; do
	check "icon $icon" "<svg" "$(cat "$work/a/share/icons/hicolor/$icon" 2>&1)"
done

manual=$(MANWIDTH=120 man -l "$work/a/share/man/man1/quillet.1" 2>&1)
for subcommand in "" languages ranges colors color tool edit settings; do
	# Each help's first line, as the program writes it, is in the page.
	line=$(hidden "$A $subcommand --help" | head -n 1)
	check "quillet(1) holds the help of '$subcommand'" "$line" "$manual"
done
check "huewave(1) holds Huewave's help" \
	"$(hidden '"$WORK/a/bin/huewave" --help' | sed -n 4p)" \
	"$(MANWIDTH=120 man -l "$work/a/share/man/man1/huewave.1" 2>&1)"

complete() {
	hidden "PATH=\$WORK/a/bin:\$PATH; source \$WORK/a/share/bash-completion/completions/quillet
		COMP_WORDS=($1); COMP_CWORD=\$((\${#COMP_WORDS[@]} - 1)); _quillet
		printf '%s\n' \"\${COMPREPLY[@]}\""
}
check "completion: the subcommands" "languages"$'\n'"ranges"$'\n'"colors" "$(complete 'quillet ""')"
check "completion: a subcommand's options" "--language"$'\n'"--languages" "$(complete 'quillet ranges --lang')"
check "completion: language names after --language" "Java"$'\n'"JavaScript" \
	"$(complete 'quillet color --language J')"
check "completion: a language name for colors" "HTML" "$(complete 'quillet colors H')"
check "completion: the user's language" "Foo" "$(complete 'quillet settings F')"
check "completion: files for color" "$work/documents/x.c" "$(complete "quillet color $work/documents/x")"

[ "$failures" -eq 0 ]
