# Shared by scripts/run, scripts/test and scripts/bench: installing, building, paths.
# shellcheck shell=bash

ST_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
ST_BUILD=${ST_BUILD:-$ST_ROOT/build}
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

st_log() { printf '[screentint] %s\n' "$*" >&2; }

# shellcheck source=x86.sh
. "$ST_ROOT/scripts/lib/x86.sh"

# Installs from Debian's packages whatever is missing; nothing when all is there.
st_install_deps() {
  local need=()
  local -A probe=(
    [cmake]=cmake [g++]=g++ [make]=make [python3]=python3
    [x86_64-w64-mingw32-g++-posix]=g++-mingw-w64-x86-64
    [i686-w64-mingw32-g++-posix]=g++-mingw-w64-i686
    [$WINE64]=wine64 [Xvfb]=xvfb [openbox]=openbox [picom]=picom [xdotool]=xdotool
    [xwininfo]=x11-utils [import]=imagemagick
    [makensis]=nsis [osslsigncode]=osslsigncode [openssl]=openssl [sha256sum]=coreutils
  )
  local cmd
  for cmd in "${!probe[@]}"; do
    command -v "$cmd" >/dev/null 2>&1 || [ -x "$cmd" ] || need+=("${probe[$cmd]}")
  done
  dpkg -s wine >/dev/null 2>&1 || need+=(wine)
  [ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
  [ -f /usr/include/X11/Xlib.h ] || need+=(libx11-dev)
  [ -f /usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf ] || need+=(fonts-arphic-gbsn00lp)
  local sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  [ ${#need[@]} -eq 0 ] && return 0
  st_log "installing: ${need[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
}

# Xorg with the dummy driver, for the tests that need two monitors (Xvfb shows Wine
# one). Only scripts/test and those tests call this, so no other run pulls in Xorg.
st_install_xorg_dummy() {
  [ -x /usr/lib/xorg/Xorg ] && [ -f /usr/lib/xorg/modules/drivers/dummy_drv.so ] &&
    command -v xrandr >/dev/null 2>&1 && return 0
  if [ "${ST_X86_NAMESPACE_ACTIVE:-}" = 1 ]; then
    # apt cannot change users inside the emulation's namespace: install before entering it.
    st_log "Xorg's dummy driver is missing, and cannot be installed inside the x86 namespace"
    return 1
  fi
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
