# shellcheck shell=bash
# Bare Debian systems for trying the game where a player or a newcomer starts:
# made once with debootstrap (minbase plus the named packages) into a cache
# folder outside the clone, and run as a fresh copy each time (an overlay on
# the cached system, thrown away afterwards), so that no run sees what an
# earlier one installed. Sourced by scripts/bare-debian and the tarball tests;
# needs root (debootstrap, chroot, mount).
#
#   root="$(debian_root NAME SUITE PACKAGE,PACKAGE...)"   made once, then reused
#   debian_run_copy ROOT             a fresh copy in $run_dir/root, mounted for a run
#   debian_in_copy COMMAND...        runs a command as root in the copy
#   "${debian_chroot[@]}" COMMAND... the same as a plain command, for a
#                                    process started with & whose id is the
#                                    command's own
#   debian_drop_copy                 unmounts and removes the copy
# The caller traps EXIT with debian_drop_copy, and INT, TERM and HUP with exit.

debian_roots_dir="${CELLDASH_ROOTS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/cell-dash/roots}"

# apt_mirror
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The mirror is whatever this machine's apt already uses for Debian's archive
debian_root_mirror() {
  local site
  site="$(apt_mirror Debian)"
  [[ -n "$site" ]] || {
    echo "debian-root: no Debian archive is configured in apt on this machine" >&2
    return 1
  }
  echo "$site"
}

# The suites a Debian installed from its installer reads: the release, its
# updates and its security updates (debootstrap names only the release, whose
# packages a real Debian 12 has long replaced), from this machine's mirrors
debian_root_sources() { # root
  local r="$1" codename site security
  codename="$(sed -n 's/^VERSION_CODENAME=//p' "$r/etc/os-release")"
  site="$(debian_root_mirror)" || return 1
  security="$(apt_mirror Debian-Security)"
  {
    echo "deb $site $codename main"
    echo "deb $site $codename-updates main"
    if [[ -n "$security" ]]; then echo "deb $security $codename-security main"; fi
  } >"$r/etc/apt/sources.list"
}

# Prints the folder of the system NAME, making it first if the cache lacks it.
# Several runs may ask for the same system at once: one makes it, the others wait
debian_root() { # name suite packages
  local name="$1" suite="$2" include="$3" root="$debian_roots_dir/$1" mirror
  mkdir -p "$debian_roots_dir"
  (
    flock 9
    [[ -f "$root/.made" ]] && exit 0
    command -v debootstrap >/dev/null || {
      echo "debian-root: debootstrap is missing (apt-get install debootstrap)" >&2
      exit 1
    }
    mirror="$(debian_root_mirror)" || exit 1
    echo "debian-root: making a bare Debian $suite in $root (once)" >&2
    rm -rf --one-file-system "$root"
    if ! debootstrap --variant=minbase --include="$include" "$suite" "$root" "$mirror" >"$root.log" 2>&1; then
      tail -n 20 "$root.log" >&2
      echo "debian-root: debootstrap of $suite failed (all of it in $root.log)" >&2
      exit 1
    fi
    # What the system was made with, for whoever wonders what it holds
    echo "$suite minbase + $include" >"$root/.made"
  ) 9>"$debian_roots_dir/$name.lock" || return 1
  echo "$root"
}

run_dir=""
run_mounts=()
debian_chroot=()

# A fresh copy of ROOT at $run_dir/root with /proc, /sys, /dev and the host's X
# sockets mounted. The copy reaches the package registries with this machine's
# apt settings and CA certificates, where it has any (a player's machine needs
# neither), and resolves names as this machine does
debian_run_copy() { # root
  local base="$1"
  run_dir="$(mktemp -d "${TMPDIR:-/tmp}/cell-dash-run.XXXXXX")"
  mkdir -p "$run_dir/upper" "$run_dir/work" "$run_dir/root"
  if mount -t overlay overlay -o "lowerdir=$base,upperdir=$run_dir/upper,workdir=$run_dir/work" "$run_dir/root" 2>/dev/null; then
    run_mounts+=("$run_dir/root")
  else
    cp -a "$base/." "$run_dir/root/"
  fi
  local r="$run_dir/root"
  mount -t proc proc "$r/proc" && run_mounts+=("$r/proc")
  mount -t sysfs sys "$r/sys" && run_mounts+=("$r/sys")
  mount --rbind /dev "$r/dev" && mount --make-rslave "$r/dev" && run_mounts+=("$r/dev")
  if [[ -d /tmp/.X11-unix ]]; then
    mkdir -p "$r/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$r/tmp/.X11-unix" && run_mounts+=("$r/tmp/.X11-unix")
  fi
  cp -L /etc/resolv.conf "$r/etc/resolv.conf" 2>/dev/null || true
  debian_root_sources "$r"
  if compgen -G '/etc/apt/apt.conf.d/*' >/dev/null; then cp -a /etc/apt/apt.conf.d/. "$r/etc/apt/apt.conf.d/"; fi
  if compgen -G '/usr/local/share/ca-certificates/*' >/dev/null; then
    mkdir -p "$r/usr/local/share/ca-certificates"
    cp -a /usr/local/share/ca-certificates/. "$r/usr/local/share/ca-certificates/"
    if [[ -x "$r/usr/sbin/update-ca-certificates" ]]; then chroot "$r" update-ca-certificates >/dev/null 2>&1 || true; fi
  fi
  # Commands run as root inside the copy, with a plain environment
  debian_chroot=(chroot "$r" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
}

debian_in_copy() { "${debian_chroot[@]}" "$@"; }

# Unmounts in the reverse order and removes the copy; never deletes across a
# mount that is still there
debian_drop_copy() {
  [[ -n "$run_dir" ]] || return 0
  local i
  for ((i = ${#run_mounts[@]} - 1; i >= 0; i--)); do
    umount -R "${run_mounts[$i]}" 2>/dev/null || umount -R -l "${run_mounts[$i]}" || true
  done
  run_mounts=()
  if findmnt -rn -o TARGET | has_line "^$run_dir/"; then
    echo "debian-root: $run_dir still has mounts; left in place" >&2
  else
    rm -rf --one-file-system "$run_dir"
  fi
  run_dir=""
}
