#!/usr/bin/env bash
# Installs the game into a temporary prefix and builds its Debian package, then
# checks what a player gets: the files where Linux games go, a menu entry that
# names the launcher, and a launcher that runs the game from a per-user folder
# in which resources/ is found and screenshots can be written.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/common.sh"
build="$1"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

check_tree() { # root prefix-as-seen-by-the-game
  local root="$1" prefix="$2"
  [[ -x "$root/games/cell-dash" ]] || fail "no launcher in $root/games"
  [[ -x "$root/lib/games/cell-dash/cell-dash" ]] || fail "no game binary in $root/lib/games/cell-dash"
  local n
  n="$(find "$root/share/games/cell-dash/resources" -name '*.png' | wc -l)"
  [[ "$n" == 14 ]] || fail "expected 14 pictures, found $n"
  [[ -s "$root/share/icons/hicolor/64x64/apps/cell-dash.png" ]] || fail "no icon"
  cmp -s "$source_dir/LICENSE" "$root/share/doc/cell-dash/copyright" || fail "no licence in $root/share/doc/cell-dash/copyright"
  local desktop="$root/share/applications/cell-dash.desktop"
  grep -qx "Exec=$prefix/games/cell-dash" "$desktop" || fail "menu entry does not name the launcher: $(grep Exec "$desktop")"
  grep -qx "Icon=cell-dash" "$desktop" || fail "menu entry has no icon"
  if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi
}

run_launcher() { # root
  local home="$tmp/home-$RANDOM"
  mkdir -p "$home"
  # No display: the game must say so and stop, after the launcher made its folder
  local rc=0
  env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY=:none "$1/games/cell-dash" >"$tmp/out" 2>"$tmp/err" || rc=$?
  [[ "$rc" == 1 ]] || fail "launcher without a display ended with $rc"
  grep -q "could not open the game window" "$tmp/err" || fail "no clear message: $(cat "$tmp/err")"
  local folder="$home/.local/share/cell-dash"
  [[ -L "$folder/resources" ]] || fail "no resources link in $folder"
  [[ -f "$folder/resources/newPrisoner.png" ]] || fail "resources link does not lead to the pictures"
  [[ -w "$folder" ]] || fail "screenshot folder not writable"
  # A second start reuses the folder
  env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY=:none "$1/games/cell-dash" >/dev/null 2>&1 || true
  [[ -L "$folder/resources" ]] || fail "second start broke the link"
}

# ---------------------------------------------------------------- cmake --install
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
check_tree "$tmp/prefix" "$tmp/prefix"
run_launcher "$tmp/prefix"

# ---------------------------------------------------------------- cpack -G DEB
(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/deb" >/dev/null)
deb="$(find "$tmp/deb" -maxdepth 1 -name 'cell-dash_*.deb' | first_lines)"
[[ -n "$deb" ]] || fail "cpack made no package"
[[ "$(dpkg-deb -f "$deb" Package)" == cell-dash ]] || fail "package name"
[[ "$(dpkg-deb -f "$deb" Depends)" == *libc6* ]] || fail "package declares no dependencies"
dpkg-deb -c "$deb" >"$tmp/contents"
grep -q ' ./usr/games/cell-dash$' "$tmp/contents" || fail "package lacks /usr/games/cell-dash"
dpkg-deb -x "$deb" "$tmp/root"
check_tree "$tmp/root/usr" /usr
run_launcher "$tmp/root/usr"
echo "install and package: ok ($(basename "$deb"))"
