#!/usr/bin/env bash
# Installs the game into a temporary prefix and builds its Debian package, then
# checks what a player gets: the files where Linux games go, a menu entry that
# names the launcher, and a launcher that runs the game from a per-user folder
# in which resources/ is found and screenshots can be written. The package's
# launcher is also started as a player does, by a normal user (one made for
# the test when it runs as root) on an X server, twice, with XDG_DATA_HOME and
# without, each time taking a screenshot into the player's folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/game-window.sh"
build="$1"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tmp="$(mktemp -d)"
player="" game_pid=""
cleanup() {
  stop_game "$game_pid"
  stop_xvfb
  [[ -z "$player" ]] || userdel "$player" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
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

# ---------------------------------------------------------------- as a player
# A normal user, who may read the installed game and write only in a home of
# the test's; as root, one of this run's own, gone with it
as_player=()
if [[ "$(id -u)" == 0 ]]; then
  player="celldash-$$"
  useradd --system --no-create-home --shell /usr/sbin/nologin "$player"
  as_player=(setpriv --reuid="$player" --regid="$player" --clear-groups)
fi
chmod 755 "$tmp"
home="$tmp/player"
mkdir -p "$home"
[[ -z "$player" ]] || chown "$player:" "$home"
start_xvfb "$tmp/xvfb.log"
title="$(game_title "$source_dir")"

# Starts the package's launcher as the player with the environment given,
# takes a screenshot of the title and quits; the game must have run in FOLDER
play_once() { # what folder [NAME=VALUE...]
  local what="$1" folder="$2" window status=0
  shift 2
  rm -f "$home/.local/share/cell-dash/screenshot000.png" "$home/data/cell-dash/screenshot000.png"
  "${as_player[@]}" env -i PATH=/usr/bin:/bin DISPLAY="$x_display" HOME="$home" "$@" \
    "$tmp/root/usr/games/cell-dash" >"$tmp/player.out" 2>&1 </dev/null &
  game_pid=$!
  window="$(await_game_window "$game_pid" "$title")" || fail "$what: no game window: $(cat "$tmp/player.out")"
  title_screenshot "$game_pid" "$window" "$folder" || fail "$what: no screenshot in $folder: $(cat "$tmp/player.out")"
  escape_and_wait "$game_pid" || status=$?
  game_pid=""
  [[ "$status" == 0 ]] || fail "$what: the game ended with $status: $(cat "$tmp/player.out")"
  [[ -L "$folder/resources" && -f "$folder/resources/newPrisoner.png" ]] || fail "$what: no link to the pictures in $folder"
}
cases=(
  "first start|$home/.local/share/cell-dash|"
  "second start|$home/.local/share/cell-dash|"
  "first start with XDG_DATA_HOME|$home/data/cell-dash|XDG_DATA_HOME=$home/data"
  "second start with XDG_DATA_HOME|$home/data/cell-dash|XDG_DATA_HOME=$home/data"
)
for row in "${cases[@]}"; do
  IFS='|' read -r what folder setting <<<"$row"
  play_once "$what" "$folder" ${setting:+"$setting"}
  # The folder XDG_DATA_HOME names is the only one the game wrote in
  if [[ -n "$setting" && -e "$home/.local/share/cell-dash/screenshot000.png" ]]; then
    fail "$what: a screenshot in ~/.local/share, not in XDG_DATA_HOME"
  fi
done
echo "install and package: ok ($(basename "$deb")), and played by ${player:-$(id -un)} as a player would"
