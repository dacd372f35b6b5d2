#!/usr/bin/env bash
# Builds the Debian package from the build and checks its dependencies and
# contents with dpkg-deb.
# Usage: check_deb.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  fail "cpack could not make the package"
}
debs=("$out"/korvana_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single korvana_*.deb in the output"
deb=${debs[0]}
dpkg-deb -I "$deb"

[ "$(dpkg-deb -f "$deb" Package)" = korvana ] || fail "the package is not named korvana"
depends=$(dpkg-deb -f "$deb" Depends)
# The package names alone, one a line, without their versions.
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
# Found by dpkg-shlibdeps from the program's links, and named by hand.
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6charts6 libsqlcipher0 libssl3 libstdc++6 \
         qt6-translations-l10n fonts-wqy-microhei fonts-arphic-gbsn00lp; do
  grep -qxF "$p" <<<"$names" || fail "Depends lacks $p: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/korvana "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
         "./usr/share/icons/hicolor/scalable/apps/$id.svg" "./usr/share/icons/hicolor/48x48/apps/$id.png" \
         ./usr/share/korvana/help.html ./usr/share/korvana/image/001.jpg; do
  grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done
stray=$(grep -v '^\./usr/' <<<"$contents" | grep -vx '\./' || true)
[ -z "$stray" ] || fail "files outside /usr: $stray"

# Stripped: the debugging sections stay in the build.
dpkg-deb -x "$deb" "$out/root"
! readelf -S "$out/root/usr/bin/korvana" | grep -q '\.debug_info' || fail "the packaged program is not stripped"
echo "package OK: $(basename "$deb")"
