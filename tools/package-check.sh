#!/usr/bin/env bash
# Checks the install and the Debian package the way Debian checks packages, from an existing
# build (build/default unless named): stages `cmake --install` under a DESTDIR and runs the staged
# programs and library, validates the desktop entry, the AppStream metadata and the manual pages,
# builds the package with CPack and runs lintian on it. Exits non-zero at the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package-check: $*" >&2; exit 1; }

echo "== staged install (DESTDIR, prefix /usr)"
stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
# What CMake says it installed is exactly what arrived under DESTDIR, all of it below the prefix.
outside=$(grep -v '^/usr/' "$build/install_manifest.txt" || true)
[ -z "$outside" ] || fail "installed outside the prefix: $outside"
diff <(sort "$build/install_manifest.txt") <(cd "$stage" && find . ! -type d | sed 's/^\.//' | sort) ||
    fail "the files under DESTDIR differ from the install manifest"
bin=$stage/usr/bin

echo "== staged programs on a real song"
song=/usr/share/planetblupi/music/music002.mid
[ -f "$song" ] || song=$(dpkg -L planetblupi-music-midi | grep -m1 -i '\.mid$')
[ "$("$bin/tonaro2-cli" --version)" = "tonaro2-cli $version" ] || fail "tonaro2-cli --version is not $version"
[ "$("$bin/tonaro2" --version)" = "tonaro2 $version" ] || fail "tonaro2 --version is not $version"
"$bin/tonaro2-cli" convert "$song" -o "$work/out" >/dev/null
info=$("$bin/tonaro2-cli" info "$work"/out/*.PDB)
grep -q '^  payload           SMF' <<<"$info" || fail "info does not show the converted song"
# A whole-song score of the synthesizer's own format: one note held 500 ms.
printf 'MMMD\0\0\0\036MTR\001\0\0\0\026\0\0\0\0\0\0Mtsq\0\0\0\010\0\045\202\164\0\0\0\0' >"$work/note.mmd"
# Both renders must load the staged library through the installed programs' own lookup.
render() {  # render <input> <output> <least bytes>
    LD_DEBUG=files "$bin/tonaro2-cli" render "$1" -o "$2" 2>"$work/loader.log" >/dev/null ||
        fail "render $(basename "$1"): $(grep -v '^ *[0-9]*:' "$work/loader.log")"
    loaded=$(sed -n 's/.*file=\([^ ]*libmevo22k\.so\) .*generating link map.*/\1/p' "$work/loader.log")
    [ "$(realpath -m "$loaded")" = "$(realpath "$stage"/usr/lib/*/tonaro2/libmevo22k.so)" ] ||
        fail "render $(basename "$1") loaded '${loaded:-no library}' instead of the staged one"
    [ "$(stat -c %s "$2")" -gt "$3" ] || fail "render $(basename "$1") wrote too little"
}
render "$song" "$work/song.wav" 1000000
render "$work/note.mmd" "$work/note.wav" 44100

echo "== desktop entry, AppStream metadata, manual pages"
desktop-file-validate "$stage/usr/share/applications/tonaro2.desktop"
# The component id is the program's name, as the desktop entry's (tonaro2.desktop): the project
# owns no domain name to build a reverse-DNS id from.
appstream=(--no-net --override=cid-desktopapp-is-not-rdns=info)
appstreamcli validate "${appstream[@]}" "$stage/usr/share/metainfo/tonaro2.metainfo.xml" >/dev/null
appstreamcli validate-tree "${appstream[@]}" "$stage" >/dev/null
for page in "$stage"/usr/share/man/man1/tonaro2.1.gz "$stage"/usr/share/man/man1/tonaro2-cli.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
[ "$(dpkg-parsechangelog -l res/doc/changelog -S Version)" = "$version" ] || fail "res/doc/changelog is not at $version"
grep -q "<release version=\"$version\"" "$stage/usr/share/metainfo/tonaro2.metainfo.xml" ||
    fail "the metainfo has no release $version"

echo "== Debian package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$build/package/tonaro2_${version}_$(dpkg --print-architecture).deb
# Every tag fails the check, the informational ones too (the missing hardening is one), except
# these two, which stay by choice:
# - binary-has-unneeded-section .comment: the compiler's version string; CPack strips with plain
#   strip, which keeps it, where Debian's own packaging tools remove it. Harmless.
# - possible-documentation-but-no-doc-base-registration: doc/tonaro2/html holds the program's help
#   pages, which the program shows in its own help window (F1); no document browser needs them.
quiet=binary-has-unneeded-section,possible-documentation-but-no-doc-base-registration
lintian --pedantic --display-info --suppress-tags "$quiet" --fail-on error,warning,info,pedantic "$deb" \
    >"$work/lintian.log" 2>&1 || lintian_failed=1
grep -v '^running with root privileges' "$work/lintian.log" || true
[ -z "${lintian_failed:-}" ] || fail "lintian reports the tags above"
dpkg-deb --contents "$deb" >"$work/contents"
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "no dependencies computed"
while read -r path; do
    case $path in
        ./usr/bin/tonaro2 | ./usr/bin/tonaro2-cli | ./usr/lib/*/tonaro2/libmevo22k.so) ;;
        ./usr/share/applications/tonaro2.desktop | ./usr/share/metainfo/tonaro2.metainfo.xml) ;;
        ./usr/share/icons/hicolor/scalable/apps/tonaro2.svg | ./usr/share/icons/hicolor/*x*/apps/tonaro2.png) ;;
        ./usr/share/man/man1/tonaro2.1.gz | ./usr/share/man/man1/tonaro2-cli.1.gz) ;;
        ./usr/share/doc/tonaro2/copyright | ./usr/share/doc/tonaro2/changelog.gz | ./usr/share/doc/tonaro2/html/*) ;;
        */) ;;
        *) fail "unexpected file in the package: $path" ;;
    esac
done < <(awk '{print $6}' "$work/contents")
for size in 16 22 24 32 48 64 128 256; do
    grep -q "/hicolor/${size}x${size}/apps/tonaro2.png$" "$work/contents" || fail "no ${size}x${size} icon"
done
for path in usr/bin/tonaro2 usr/share/man/man1/tonaro2.1.gz usr/share/doc/tonaro2/copyright; do
    grep -q " \./$path$" "$work/contents" || fail "$path is missing from the package"
done
dpkg-deb -x "$deb" "$work/unpacked"
if grep -rlF "$PWD" "$work/unpacked"; then fail "the package holds paths of the build tree"; fi
echo "package-check: $(basename "$deb"), $(stat -c %s "$deb") bytes: passed"
