# shellcheck shell=bash
# Shell functions that the scripts, the benchmarks and the tests share. Source it:
#   source "$root/scripts/lib/common.sh"
# Each function says what it sets; none of them changes the caller's options.

# A reader that stops at its first match or line (grep -q, head) ends the command writing to it
# with SIGPIPE as soon as that command writes again, which pipefail turns into the pipe's failure:
# whether it fails then hangs on how much the writer had left to write and when. These two read
# all that comes before they answer, so a pipe into them fails only where its writer does.

# Whether a line of standard input matches, as grep -q with the same arguments tells
has_line() { # GREP ARGS...
  local status=0
  grep -q "$@" || status=$?
  cat >/dev/null
  return "$status"
}

# The first COUNT (1 if not given) lines of standard input, as head -n COUNT prints them
first_lines() { # [COUNT]
  sed -n "1,${1:-1}p"
}

xvfb_pid=""
# shellcheck disable=SC2034 # for the scripts that source this
x_display=""
common_lib="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# Starts Xvfb (1280x720, or xvfb_screen's WIDTHxHEIGHT if set) through start-xvfb beside this
# file, through COMMAND (e.g. taskset -c 2,3) if given, on a display it picks itself; once it
# accepts clients, sets xvfb_pid and x_display (e.g. :3), and empties WAYLAND_DISPLAY, so that
# the programs started from here on open their windows on that server, not on a Wayland desktop
# this runs in. stop_xvfb ends it
start_xvfb() { # LOG [COMMAND...]
  local log="$1" numbers="$1.display" limit=$((SECONDS + 15))
  shift
  : >"$numbers"
  "$@" "$common_lib/start-xvfb" "${xvfb_screen:-1280x720}" >"$numbers" 2>"$log" &
  xvfb_pid=$!
  until [[ -s "$numbers" ]] && grep -q '^[0-9]' "$numbers"; do
    if ((SECONDS > limit)) || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "$(basename "$0"): Xvfb did not come up; its log:" >&2
      cat "$log" >&2
      return 1
    fi
    sleep 0.1
  done
  # shellcheck disable=SC2034 # for the scripts that source this
  x_display=":$(head -1 "$numbers")"
  export WAYLAND_DISPLAY=""
}

# Ends the Xvfb that start_xvfb started, if it runs, by its process id
stop_xvfb() {
  [[ -n "$xvfb_pid" ]] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# Makes the wine prefix PREFIX once, without a display, brings it up to date with this wine and
# leaves no server of it running; exports WINEPREFIX and the settings every run of the game needs
make_wine_prefix() { # PREFIX
  export WINEPREFIX="$1" WINEDEBUG=-all
  # No .NET or HTML engine: the game needs neither, and wine would offer to download them
  export WINEDLLOVERRIDES="mscoree,mshtml="
  if [[ ! -f "$WINEPREFIX/.made" ]]; then
    local started=$SECONDS log
    log="$(mktemp)"
    rm -rf "$WINEPREFIX"
    DISPLAY='' wineboot --init >"$log" 2>&1 || {
      cat "$log" >&2
      rm -f "$log"
      return 1
    }
    rm -f "$log"
    wineserver -w
    touch "$WINEPREFIX/.made"
    echo "$(basename "$0"): made the wine prefix $WINEPREFIX in $((SECONDS - started)) s" >&2
  fi
  # A server of this prefix left by an interrupted run ends first
  wineserver -k 2>/dev/null || true
  wineserver -w
  # Wine brings a prefix up to date with the first program it starts when wine
  # has changed since: here, then, not inside a game or a measurement. That
  # program leaves wine's desktop without a display, so its server goes too.
  # It also keeps wine's debugger from showing its crash dialog, which waits
  # for a click no test gives: a crash then prints its backtrace and ends the
  # program with the fault's code, a prompt failure rather than a hang
  DISPLAY='' wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    </dev/null >/dev/null 2>&1
  wineserver -k 2>/dev/null || true
  wineserver -w
}

# Prints the two CPUs with the most idle time over one second, of those this process may use,
# as a taskset list (e.g. 2,3): the benchmarks pin to them, so a larger machine stands in for a 2-core one
idlest_cpus() {
  local allowed a b
  allowed="$(taskset -pc $$ | sed 's/.*: //')"
  a="$(grep '^cpu[0-9]' /proc/stat)"
  sleep 1
  b="$(grep '^cpu[0-9]' /proc/stat)"
  # Idle ticks over the second, per CPU; the two idlest that we may use
  paste <(echo "$a") <(echo "$b") | awk -v allowed="$allowed" '
      BEGIN { n = split(allowed, parts, ","); for (i = 1; i <= n; i++) {
                  if (split(parts[i], r, "-") == 2) { for (c = r[1]; c <= r[2]; c++) ok[c] = 1 }
                  else ok[parts[i]] = 1 } }
      { cpu = substr($1, 4) + 0; if (cpu in ok) print ($16 + $17) - ($5 + $6), cpu }' |
    sort -k1,1nr | first_lines 2 | awk '{ print $2 }' | sort -n | paste -sd,
}

# Runs one benchmark program, which writes its summary line to the file after --log, and prints
# that line tagged with the round and label (for scripts/lib/medians.awk); the program's output
# goes to DIR/LABEL.out, shown when it fails, which ends the script
launch_measured() { # DIR ROUND LABEL COMMAND...
  local dir="$1" round="$2" label="$3"
  shift 3
  local line="$dir/line.txt"
  rm -f "$line"
  timeout 120 "$@" --log "$line" --launched-at "$EPOCHREALTIME" >"$dir/$label.out" 2>&1 </dev/null || {
    tail -5 "$dir/$label.out" >&2
    echo "$(basename "$0"): $label failed" >&2
    exit 1
  }
  echo "round=$round label=$label $(tr -d '\r' <"$line")"
}

# Calls LAUNCH for two programs in turn, B first when REVERSED is 1, so that neither always runs
# second; each ARGS is one string of a program and its arguments, split at spaces
launch_pair() { # LAUNCH ROUND REVERSED LABEL_A "ARGS_A" LABEL_B "ARGS_B"
  local launch="$1" round="$2"
  # shellcheck disable=SC2086 # the programs' words are split on purpose
  if (($3)); then
    "$launch" "$round" "$6" $7
    "$launch" "$round" "$4" $5
  else
    "$launch" "$round" "$4" $5
    "$launch" "$round" "$6" $7
  fi
}

# Prints the mirror that this machine's apt already uses for the archive whose Release files
# carry LABEL ("Debian", "Debian-Security"), or nothing. The labels come from downloaded Release
# files, which a machine that never ran apt-get update lacks: as root, Debian's gets one update
# shellcheck disable=SC2016 # $(SITE) is apt's own field, not the shell's
apt_mirror() { # LABEL
  local site
  site="$(apt-get indextargets --format '$(SITE)' "Label: $1" 2>/dev/null | sort -u | first_lines)"
  if [[ -z "$site" && "$1" == Debian && "$(id -u)" == 0 ]]; then
    apt-get update -qq
    site="$(apt-get indextargets --format '$(SITE)' "Label: $1" 2>/dev/null | sort -u | first_lines)"
  fi
  echo "$site"
}

# Runs scripts/debian-sources (in the checkout ROOT) and sets what it fetched: glfw_src and
# glfw_ver, raylib_src and raylib_ver (the source folders and package versions), raylib_cflags and
# raylib_opengl (the OpenGL version of every desktop raylib)
debian_sources() { # ROOT
  "$1/scripts/debian-sources"
  # shellcheck disable=SC2034 # for the set-up scripts that call this
  glfw_src="" glfw_ver="" raylib_src="" raylib_ver="" raylib_cflags="" raylib_opengl=""
  # shellcheck source=/dev/null # written by scripts/debian-sources
  source "$1/.deps/debian-sources.env"
}

# Sets hardening to the CMake arguments that build a dependency (raylib, GLFW) with the game's
# hardening flags: cmake/Hardening.cmake of the checkout ROOT, included after each project() of
# the dependency. The file's checksum is among them, so that build_once builds it again when the
# flags change
hardening_args() { # ROOT
  local file="$1/cmake/Hardening.cmake"
  # shellcheck disable=SC2034 # for the set-up scripts that call this
  hardening=(-DCMAKE_PROJECT_INCLUDE="$file" -DCELLDASH_HARDENING_SUM="$(sha256sum <"$file" | cut -c1-16)")
}

# Configures, builds and installs the CMake project in SRC into PREFIX (through the folder BUILD,
# its log beside it), unless PREFIX's stamp for NAME says the same WHAT with the same ARGS is there
# already; either way says which WHAT it uses. WHAT names the version and where it came from
build_once() { # NAME WHAT SRC BUILD PREFIX [CMAKE ARGS...]
  local name="$1" what="$2" src="$3" build="$4" prefix="$5"
  shift 5
  local stamp="$prefix/built/$name" log="$build.log" said
  said="$(printf '%s\n' "$what" "$@")"
  # Worktrees of one clone share .deps: a path into the tree that builds (its
  # toolchain file, say) does not make the build another one
  [[ -z "${root:-}" ]] || said="${said//"$root"/ROOT}"
  if [[ "$(cat "$stamp" 2>/dev/null)" != "$said" ]]; then
    echo "$(basename "$0"): building $what"
    rm -rf "$build" "$stamp"
    mkdir -p "$(dirname "$build")"
    {
      cmake -S "$src" -B "$build" -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
        cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" &&
        cmake --install "$build"
    } >"$log" 2>&1 || {
      tail -n 30 "$log" >&2
      echo "$(basename "$0"): building $name failed (log: $log)" >&2
      return 1
    }
    mkdir -p "$(dirname "$stamp")"
    printf '%s\n' "$said" >"$stamp"
  fi
  echo "$(basename "$0"): using $what, in ${prefix#"${root:-}/"}"
}

# Prints the build folder that CMakePresets.json (in the repository's ROOT) gives the configure
# preset NAME, such as ROOT/build/web for web; fails for a preset it does not name
build_dir() { # ROOT NAME
  local dir
  dir="$(awk -v want="$2" '
    /"name":/ { name = $0; sub(/.*"name": *"/, "", name); sub(/".*/, "", name) }
    /"binaryDir":/ && name == want { dir = $0; sub(/.*"binaryDir": *"/, "", dir); sub(/".*/, "", dir); print dir; exit }
  ' "$1/CMakePresets.json")"
  [[ -n "$dir" ]] || {
    echo "$(basename "$0"): CMakePresets.json names no build folder for the preset $2" >&2
    return 1
  }
  echo "${dir//\$\{sourceDir\}/$1}"
}

# Prints the folder under the build root where ./test, scripts/release and scripts/bare-debian
# keep their logs
logs_dir() { # ROOT
  echo "$1/build/logs"
}

# Installs the node packages of FOLDER's lockfile into FOLDER/node_modules (npm ci), which wipes
# and reinstalls them: only when the lockfile changed since the last install
npm_ci_once() { # FOLDER WHAT
  local folder="$1"
  cmp -s "$folder/package-lock.json" "$folder/node_modules/.installed-lock.json" && return 0
  echo "$(basename "$0"): installing $2 (npm ci in ${folder#"${root:-}/"})"
  (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  cp "$folder/package-lock.json" "$folder/node_modules/.installed-lock.json"
}
