#!/usr/bin/env bash
# The Debian package: built with CPack from the build folder, installed with
# dpkg -i (faltwerk --version from /usr/bin), removed with dpkg -r, leaving
# nothing behind. Changes the machine, so it needs root and runs only where
# no faltwerk package or program is installed already (status 77 otherwise).
#
#   deb_test.sh BUILD_DIR
set -u
build=${1:?usage: deb_test.sh BUILD_DIR}
build=$(cd "$build" && pwd)
if [[ $(id -u) != 0 ]] || ! command -v dpkg >/dev/null || ! command -v cpack >/dev/null; then
    echo "SKIP: deb test: needs root, dpkg and cpack"
    exit 77
fi
if dpkg -s faltwerk >/dev/null 2>&1 || [[ -e /usr/bin/faltwerk ]]; then
    echo "SKIP: deb test: faltwerk is installed on this machine already; left alone"
    exit 77
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/fwk-deb.XXXXXX")
installed=
cleanup() {
    [[ -n $installed ]] && dpkg -r faltwerk >/dev/null 2>&1
    rm -rf "$tmp"
}
trap cleanup EXIT
# shellcheck source=tests/install/checks.sh
. "$(dirname "$0")/checks.sh"

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log"
    echo "FAIL: cpack"
    exit 1
fi
deb=$(ls "$tmp"/faltwerk_*.deb 2>/dev/null | head -1)
if [[ -z $deb ]]; then
    cat "$tmp/cpack.log"
    echo "FAIL: no package was built"
    exit 1
fi
ok "package built: ${deb##*/}"
info=$(dpkg-deb -f "$deb" Package Version Depends Section)
check "package name faltwerk" grep -qx "Package: faltwerk" <<<"$info"
check "version 4.8" grep -qx "Version: 4.8" <<<"$info"
check "depends on the libraries it links (SDL2, libpng, giflib)" \
    grep -q "libsdl2.*libpng\|libpng.*libsdl2" <<<"$info"
check "depends on giflib" grep -q "libgif" <<<"$info"

if dpkg -i "$deb" >"$tmp/install.log" 2>&1; then
    installed=yes
    ok "dpkg -i installs it"
else
    cat "$tmp/install.log"
    fail "dpkg -i"
fi
version=$(/usr/bin/faltwerk --version 2>&1)
check "/usr/bin/faltwerk --version says 'Faltwerk 4.8' (got '$version')" test "$version" = "Faltwerk 4.8"
for f in /usr/share/doc/faltwerk/fwk.doc /usr/share/doc/faltwerk/examples/sinc.fwk \
    /usr/share/applications/faltwerk.desktop /usr/share/icons/hicolor/scalable/apps/faltwerk.svg \
    /usr/share/man/man1/faltwerk.1.gz; do
    check "installed: $f" test -s "$f"
done
files=$(dpkg -L faltwerk)

if dpkg -r faltwerk >"$tmp/remove.log" 2>&1; then
    installed=
    ok "dpkg -r removes it"
else
    cat "$tmp/remove.log"
    fail "dpkg -r"
fi
check "no package left" bash -c '! dpkg -s faltwerk >/dev/null 2>&1'
left=
while read -r f; do
    [[ -f $f ]] && left+=" $f"
done <<<"$files"
check "none of its files left${left:+:$left}" test -z "$left"

finish_checks "deb test"
