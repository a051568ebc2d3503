#!/usr/bin/env bash
# make install into a temporary prefix: every file in its place, the program
# runs from there, the menu entry passes desktop-file-validate, the icon uses
# the program's colours only, the manual page renders without a warning, and
# the capture keys and --record are documented everywhere.
#
#   install_test.sh BUILD_DIR
set -u
build=${1:?usage: install_test.sh BUILD_DIR}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/fwk-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
# shellcheck source=tests/install/checks.sh
. "$(dirname "$0")/checks.sh"
for tool in desktop-file-validate groff; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: install test: $tool is not installed"
        exit 77
    fi
done

prefix=$tmp/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
    cat "$tmp/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi
docs=$prefix/share/doc/faltwerk
for f in bin/faltwerk share/doc/faltwerk/fwk.doc share/applications/faltwerk.desktop \
    share/icons/hicolor/scalable/apps/faltwerk.svg share/man/man1/faltwerk.1.gz; do
    check "installed: $f" test -s "$prefix/$f"
done
for f in "$source_dir"/examples/*.fwk; do
    check "installed example: ${f##*/}" cmp -s "$f" "$docs/examples/${f##*/}"
done
check "installed: the program is executable" test -x "$prefix/bin/faltwerk"

version=$("$prefix/bin/faltwerk" --version)
check "the installed faltwerk --version says 'Faltwerk 4.8' (got '$version')" \
    test "$version" = "Faltwerk 4.8"
# From another folder, with an installed example: the whole run to Q Q.
out=$(cd "$tmp" && "$prefix/bin/faltwerk" --headless --keys " qq" \
    "$docs/examples/rectangular_pulse.fwk" 2>&1)
check "the installed program runs an installed example" grep -q "Faltwerk has terminated" <<<"$out"

desktop=$prefix/share/applications/faltwerk.desktop
report=$(desktop-file-validate "$desktop" 2>&1)
check "desktop-file-validate accepts the menu entry${report:+: $report}" test -z "$report"
check "the menu entry runs faltwerk" grep -qx "Exec=faltwerk %F" "$desktop"
check "the menu entry's icon is the installed one" grep -qx "Icon=faltwerk" "$desktop"

# The icon is drawn in the 16 colours of the screen.
palette=" 000000 0000AA 00AA00 00AAAA AA0000 AA00AA AA5500 AAAAAA 555555 5555FF 55FF55 55FFFF FF5555 FF55FF FFFF55 FFFFFF "
stray=
for c in $(grep -o '#[0-9A-Fa-f]\{6\}' "$prefix/share/icons/hicolor/scalable/apps/faltwerk.svg" |
    tr -d '#' | tr a-f A-F | sort -u); do
    [[ $palette == *" $c "* ]] || stray+=" #$c"
done
check "the icon uses only the program's colours${stray:+ (not:$stray)}" test -z "$stray"

man=$(zcat "$prefix/share/man/man1/faltwerk.1.gz")
warnings=$(groff -man -ww -z -Tutf8 <<<"$man" 2>&1)
check "the manual page renders without warnings${warnings:+: $warnings}" test -z "$warnings"
help=$("$prefix/bin/faltwerk" --help)
guide=$(cat "$docs/fwk.doc")
for word in F11 F12 Shift+F12 --record; do
    roff_word=${word//-/\\-}
    check "the manual page names $word" grep -qF -- "$roff_word" <<<"$man"
    check "--help names $word" grep -qF -- "$word" <<<"$help"
    check "the user guide names $word" grep -qF -- "$word" <<<"$guide"
done

finish_checks "install test"
