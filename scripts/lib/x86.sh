# How this machine runs the 32-bit build, the one users run. Three answers:
#   native    the kernel runs 32-bit programs itself;
#   emulated  it does not, but Debian 13's static qemu-i386, unpacked into the build
#             folder, runs them inside a private user namespace (scripts/lib/x86-namespace);
#   skipped   neither works; ST_X86_WHY says why.
# ST_X86=0 forces "skipped"; ST_X86=emulated forces emulation where native would do.
# shellcheck shell=bash

WINE32=/usr/lib/wine/wine
ST_QEMU_DIR=$ST_BUILD/qemu
ST_QEMU_I386=$ST_QEMU_DIR/qemu-i386
ST_X86_NAMESPACE=$ST_ROOT/scripts/lib/x86-namespace
# The emulator comes from Debian 13's qemu-user: Debian 12's qemu 7.2 maps fixed
# addresses wrongly for Wine and faults in the test tiers.
ST_QEMU_SUITE=trixie
ST_QEMU_MIRROR=${ST_QEMU_MIRROR:-http://deb.debian.org/debian}

# A 132-byte static i386 ELF that writes "32-bit code runs" and exits 0: proof by its
# own output that 32-bit code ran, since a loader that gives up may still exit 0.
st_x86_probe() {
  printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'`
        `'\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'`
        `'\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00'`
        `'\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08'`
        `'\x00\x80\x04\x08\x84\x00\x00\x00\x84\x00\x00\x00\x05\x00\x00\x00'`
        `'\x00\x10\x00\x00'`
        `'\xbb\x01\x00\x00\x00\xb9\x73\x80\x04\x08\xba\x11\x00\x00\x00'`
        `'\xb8\x04\x00\x00\x00\xcd\x80\x31\xdb\xb8\x01\x00\x00\x00\xcd\x80'`
        `'32-bit code runs\n' >"$1"
  chmod +x "$1"
}
ST_X86_PROBE_SAYS="32-bit code runs"

# Runs the probe, directly or through the given launcher; prints why on failure.
st_x86_probe_runs() {
  local probe out rc
  probe=$(mktemp) || return 1
  st_x86_probe "$probe"
  out=$("$@" "$probe" 2>&1)
  rc=$?
  rm -f "$probe"
  [ "$rc" -eq 0 ] && [ "$out" = "$ST_X86_PROBE_SAYS" ] && return 0
  out=${out%%$'\n'*}
  echo "a 32-bit test program ended with status $rc${out:+: ${out##*: }}"
  return 1
}

# Whether the kernel itself runs 32-bit programs. uname and /proc cannot tell.
st_kernel_runs_x86() {
  ST_X86_WHY=
  local why
  why=$(st_x86_probe_runs) && return 0
  ST_X86_WHY="the kernel cannot run 32-bit programs ($why)"
  return 1
}

# Unpacks qemu-i386 from Debian 13's qemu-user into the build folder, through an apt
# configuration of its own: the system's sources, lists and cache stay as they are.
st_fetch_qemu() {
  [ -x "$ST_QEMU_I386" ] && return 0
  local apt_dir="$ST_QEMU_DIR/apt" deb
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/get" || return 1
  echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $ST_QEMU_MIRROR $ST_QEMU_SUITE main" \
    >"$apt_dir/sources.list"
  local opts=(-q -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
              -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
              -o APT::Architectures::=amd64 -o APT::Sandbox::User=root -o Debug::NoLocking=1)
  st_log "fetching qemu-i386 from Debian $ST_QEMU_SUITE's qemu-user into $ST_QEMU_DIR"
  apt-get "${opts[@]}" update >"$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log" >&2; return 1; }
  (cd "$apt_dir/get" && apt-get "${opts[@]}" download qemu-user) >"$apt_dir/download.log" 2>&1 ||
    { cat "$apt_dir/download.log" >&2; return 1; }
  deb=$(ls "$apt_dir"/get/qemu-user_*.deb 2>/dev/null | head -1)
  [ -n "$deb" ] || return 1
  dpkg-deb --fsys-tarfile "$deb" | tar -x -O ./usr/bin/qemu-i386 >"$ST_QEMU_I386.part" || return 1
  chmod +x "$ST_QEMU_I386.part" && mv "$ST_QEMU_I386.part" "$ST_QEMU_I386"
  rm -rf "$apt_dir"
}

# The X extensions that Wine's display driver loads at run time, which wine32 only
# recommends: without them a 32-bit program cannot, for one, change the display layout.
ST_WINE32_X_LIBS=(libxrandr2:i386 libxrender1:i386 libxinerama1:i386 libxcomposite1:i386
                  libxcursor1:i386 libxi6:i386 libxfixes3:i386 libxxf86vm1:i386)

# 32-bit Wine: Debian's i386 architecture, wine32:i386 and its X extensions, once.
st_install_wine32() {
  dpkg -s wine32:i386 "${ST_WINE32_X_LIBS[@]}" >/dev/null 2>&1 && return 0
  local sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  st_log "installing: wine32:i386 ${ST_WINE32_X_LIBS[*]}"
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
  $sudo apt-get update -qq
  # It moves shared libraries such as libc6 to the i386 packages' versions.
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    wine32:i386 "${ST_WINE32_X_LIBS[@]}" >/dev/null
}

# Decides the answer and readies it: exports ST_X86_MODE, ST_X86_READY (1 unless
# skipped), ST_X86_WHY (when skipped, or why native was not used) and
# ST_X86_LAUNCH, the prefix that puts a command where 32-bit programs run.
st_check_x86() {
  ST_X86_MODE=skipped ST_X86_READY=0 ST_X86_WHY= ST_X86_LAUNCH=
  local why
  if [ "${ST_X86:-}" = 0 ]; then
    ST_X86_WHY="ST_X86=0 is set"
  elif [ "${ST_X86:-}" != emulated ] && st_kernel_runs_x86; then
    ST_X86_MODE=native
  else
    [ "${ST_X86:-}" = emulated ] && ST_X86_WHY="ST_X86=emulated is set"
    if ! st_fetch_qemu; then
      ST_X86_WHY="${ST_X86_WHY:+$ST_X86_WHY; }qemu-i386 could not be fetched from Debian $ST_QEMU_SUITE"
    elif why=$(st_x86_probe_runs "$ST_X86_NAMESPACE"); then
      ST_X86_MODE=emulated ST_X86_LAUNCH=$ST_X86_NAMESPACE
    else
      ST_X86_WHY="${ST_X86_WHY:+$ST_X86_WHY; }emulation failed: $why under qemu-i386 in a private namespace"
    fi
  fi
  if [ "$ST_X86_MODE" != skipped ]; then
    if ! st_install_wine32; then
      ST_X86_MODE=skipped ST_X86_WHY="wine32:i386 could not be installed"
    elif ! $ST_X86_LAUNCH "$WINE32" --version 2>/dev/null | grep -q '^wine-'; then
      ST_X86_MODE=skipped ST_X86_WHY="32-bit Wine ($WINE32) does not start ($ST_X86_MODE)"
    fi
  fi
  [ "$ST_X86_MODE" = skipped ] || ST_X86_READY=1
  export ST_X86_MODE ST_X86_READY ST_X86_WHY ST_X86_LAUNCH ST_QEMU_I386
}

# The one line each script says about it.
st_x86_line() {
  case $ST_X86_MODE in
    native) echo "x86: native (this kernel runs 32-bit programs)" ;;
    emulated) echo "x86: emulated (qemu-i386 in a private namespace: ${ST_X86_WHY:-this kernel refuses 32-bit programs})" ;;
    *) echo "x86: skipped ($ST_X86_WHY)" ;;
  esac
}
