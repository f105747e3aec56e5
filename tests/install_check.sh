#!/usr/bin/env bash
# Installs the built program into a temporary folder (DESTDIR) and checks what
# a desktop needs: the program, a valid desktop entry with Arabic and English
# names in the Education category, and the icon in every size.
#   install_check.sh BUILD_DIR
set -euo pipefail
build_dir="$1"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
prefix=/usr/local

DESTDIR="$stage" cmake --install "$build_dir" --prefix "$prefix" > /dev/null
root="$stage$prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$root/bin/mizan" ] || fail "no program in bin"
[ ! -e "$root/bin/Data.mdb" ] || fail "a Data.mdb was installed beside the program"

entry="$root/share/applications/mizan.desktop"
[ -f "$entry" ] || fail "no desktop entry"
if ! command -v desktop-file-validate > /dev/null; then
  echo "desktop-file-validate is missing (Debian's desktop-file-utils; scripts/setup installs it)" >&2
  exit 1
fi
report="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx 'Name=Mizan' "$entry" || fail "no English name"
grep -qx 'Name\[ar\]=ميزان' "$entry" || fail "no Arabic name"
grep -q '^Categories=\(.*;\)\?Education;' "$entry" || fail "not in the Education category"
grep -qx 'Exec=mizan' "$entry" || fail "Exec is not the installed program"
grep -qx 'Icon=mizan' "$entry" || fail "Icon is not the installed icon"

# Each icon a PNG of its size: the width and height stand in the header.
for size in 16 22 24 32 48 64 128 256; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/mizan.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$icon is not a PNG"
  width=$((16#$(od -An -tx1 -j16 -N4 "$icon" | tr -d ' \n')))
  height=$((16#$(od -An -tx1 -j20 -N4 "$icon" | tr -d ' \n')))
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$icon is ${width}x${height}"
done
echo "installed and checked under $root"
