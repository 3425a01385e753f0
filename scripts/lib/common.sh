# Shared by scripts/run, scripts/test and scripts/bench: installing, building, paths.
# shellcheck shell=bash

ST_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
ST_BUILD=${ST_BUILD:-$ST_ROOT/build}
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

WINE32=/usr/lib/wine/wine

st_log() { printf '[screentint] %s\n' "$*" >&2; }

# Whether this machine runs 32-bit x86 programs, which depends on its kernel alone:
# uname and /proc cannot tell, so a 96-byte i386 ELF that only exits with status 42
# is run. ST_X86=0 forces the answer to no. Sets ST_X86_WHY when the answer is no.
st_kernel_runs_x86() {
  ST_X86_WHY=
  if [ "${ST_X86:-}" = 0 ]; then
    ST_X86_WHY="ST_X86=0 is set"
    return 1
  fi
  local probe rc
  probe=$(mktemp) || return 1
  printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'`
        `'\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'`
        `'\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00'`
        `'\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08'`
        `'\x00\x80\x04\x08\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00'`
        `'\x00\x10\x00\x00'`
        `'\xbb\x2a\x00\x00\x00\xb8\x01\x00\x00\x00\xcd\x80' >"$probe"  # exit(42)
  chmod +x "$probe"
  "$probe" 2>/dev/null
  rc=$?
  rm -f "$probe"
  [ "$rc" -eq 42 ] && return 0
  ST_X86_WHY="the kernel cannot run 32-bit programs (a 32-bit test program ended with status $rc, not 42)"
  return 1
}

# Whether the 32-bit Wine tier can run: the kernel allows it and 32-bit Wine answers.
# Its own output is checked, since a Wine without its 32-bit half can still exit 0.
# Exports ST_X86_READY (1 or 0) and, when 0, ST_X86_WHY for the harness's children.
st_check_x86() {
  ST_X86_READY=0
  if st_kernel_runs_x86; then
    if "$WINE32" --version 2>/dev/null | grep -q '^wine-'; then
      ST_X86_READY=1
    else
      ST_X86_WHY="32-bit Wine ($WINE32) does not start"
    fi
  fi
  export ST_X86_READY ST_X86_WHY
}

# Installs from Debian's packages whatever is missing; nothing when all is there.
st_install_deps() {
  local need=()
  local -A probe=(
    [cmake]=cmake [g++]=g++ [make]=make [python3]=python3
    [x86_64-w64-mingw32-g++-posix]=g++-mingw-w64-x86-64
    [i686-w64-mingw32-g++-posix]=g++-mingw-w64-i686
    [$WINE64]=wine64 [Xvfb]=xvfb [openbox]=openbox [picom]=picom [xdotool]=xdotool
    [xwininfo]=x11-utils [import]=imagemagick
  )
  local cmd
  for cmd in "${!probe[@]}"; do
    command -v "$cmd" >/dev/null 2>&1 || [ -x "$cmd" ] || need+=("${probe[$cmd]}")
  done
  dpkg -s wine >/dev/null 2>&1 || need+=(wine)
  [ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
  [ -f /usr/include/X11/Xlib.h ] || need+=(libx11-dev)
  [ -f /usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf ] || need+=(fonts-arphic-gbsn00lp)
  local sudo= i386=0
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  # 32-bit Wine only where the kernel can run it. It moves shared libraries such as
  # libc6 to the i386 packages' versions, so it goes in before anything is built.
  if st_kernel_runs_x86; then
    dpkg --print-foreign-architectures | grep -qx i386 || i386=1
    dpkg -s wine32:i386 >/dev/null 2>&1 || need+=(wine32:i386)
  fi
  [ ${#need[@]} -eq 0 ] && return 0
  st_log "installing: ${need[*]}"
  [ "$i386" = 0 ] || $sudo dpkg --add-architecture i386
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
}

# Xorg with the dummy driver, for the tests that need two monitors (Xvfb shows Wine
# one). Only those tests call this, so no other run pulls in Xorg.
st_install_xorg_dummy() {
  [ -x /usr/lib/xorg/Xorg ] && [ -f /usr/lib/xorg/modules/drivers/dummy_drv.so ] &&
    command -v xrandr >/dev/null 2>&1 && return 0
  local sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  st_log "installing: xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils >/dev/null
}

# Native core and tests, then each Windows build with its tests: the 32-bit one, the
# program users run, and the 64-bit one.
st_build() {
  local jobs arch toolchain
  jobs=$(nproc 2>/dev/null || echo 2)
  cmake -S "$ST_ROOT" -B "$ST_BUILD/native" -DCMAKE_BUILD_TYPE=Release >/dev/null || return 1
  cmake --build "$ST_BUILD/native" -j"$jobs" || return 1
  for arch in x86 x64; do
    toolchain=mingw-x86_64.cmake
    [ "$arch" = x86 ] && toolchain=mingw-i686.cmake
    cmake -S "$ST_ROOT" -B "$ST_BUILD/$arch" -DCMAKE_BUILD_TYPE=Release -DST_BUILD_TESTS=ON \
          -DCMAKE_TOOLCHAIN_FILE="$ST_ROOT/cmake/$toolchain" >/dev/null || return 1
    cmake --build "$ST_BUILD/$arch" -j"$jobs" || return 1
  done
}
