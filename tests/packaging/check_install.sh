#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the layout a desktop
# expects: the program, its menu entry, its icons, its AppStream file and the
# files a new home gets; nothing else.
# Usage: check_install.sh BUILD_DIR SOURCE_DIR APP_ID
set -euo pipefail
build=$1 source=$2 id=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

sizes=(16 22 24 32 48 64 128 256)
expected=(
  bin/korvana
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
  share/korvana/help.html
  share/korvana/image/001.jpg
)
for s in "${sizes[@]}"; do expected+=("share/icons/hicolor/${s}x${s}/apps/$id.png"); done

# Exactly these files: nothing missing, nothing stray (a test program, a header).
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) ||
  fail "the installed files differ from the expected layout (< expected, > installed)"

[ -x "$prefix/bin/korvana" ] || fail "bin/korvana is not executable"
cmp -s "$prefix/share/korvana/help.html" "$source/resources/seed/help.html" || fail "help.html differs from the source"
cmp -s "$prefix/share/korvana/image/001.jpg" "$source/resources/seed/001.jpg" || fail "001.jpg differs from the source"

# Each bitmap is a PNG of its size (width and height are the IHDR's bytes 16..23).
for s in "${sizes[@]}"; do
  png="$prefix/share/icons/hicolor/${s}x${s}/apps/$id.png"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  read -r w h < <(od -An -j16 -N8 -tu1 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w $h" = "$s $s" ] || fail "$png is ${w}x${h}, not ${s}x${s}"
done

desktop="$prefix/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused $desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli refused the metainfo file"

# The entry starts the installed program and names the installed icon; the
# metainfo file launches this entry and carries the project's version.
exec_cmd=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_cmd" = korvana ] || fail "Exec is '$exec_cmd', not the installed program's name"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || fail "Icon is not $id"
grep -q '^Name\[zh_CN\]=会员积分管理$' "$desktop" || fail "no Chinese name"
grep -q '^Categories=Office;Finance;$' "$desktop" || fail "not in Office and Finance"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo file does not launch $id.desktop"
! grep -q '@' "$prefix/share/metainfo/$id.metainfo.xml" || fail "an unreplaced @VARIABLE@ in the metainfo file"
echo "installed layout OK"
