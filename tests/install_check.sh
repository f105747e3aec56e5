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
# The installed program brings no Data.mdb: started from the menu, it makes
# the teacher's file in the teacher's data folder and shows its main menu
# (SIGTERM then ends it as its exit button does).
home="$stage/home"
mkdir -p "$home" "$stage/runtime"
chmod 700 "$stage/runtime"
HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$stage/runtime" QT_QPA_PLATFORM=offscreen \
  "$root/bin/mizan" > "$stage/program.log" 2>&1 &
program=$!
data="$home/.local/share/mizan/Data.mdb"
for _ in $(seq 1 100); do
  [ -s "$data" ] && break
  kill -0 "$program" 2> /dev/null || break
  sleep 0.1
done
sleep 0.5
kill -0 "$program" 2> /dev/null || { cat "$stage/program.log" >&2; fail "the installed program did not keep running"; }
kill -TERM "$program"
wait "$program" || { cat "$stage/program.log" >&2; fail "the installed program did not end cleanly"; }
[ -s "$data" ] || fail "the installed program made no Data.mdb in the teacher's data folder"
[ "$(head -c 15 "$data")" = "SQLite format 3" ] || fail "$data is not a database"
[ ! -e "$root/bin/Data.mdb" ] || fail "the installed program wrote a Data.mdb beside itself"

echo "installed and checked under $root"
