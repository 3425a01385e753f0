# Shared by scripts/run, scripts/test and scripts/bench: installing, building, paths.
# shellcheck shell=bash

ST_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
ST_BUILD=${ST_BUILD:-$ST_ROOT/build}
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

st_log() { printf '[screentint] %s\n' "$*" >&2; }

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
  [ ${#need[@]} -eq 0 ] && return 0
  st_log "installing: ${need[*]}"
  local sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
}

# Native core and tests, the 64-bit program with its tests, and the 32-bit program.
st_build() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  cmake -S "$ST_ROOT" -B "$ST_BUILD/native" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$ST_BUILD/native" -j"$jobs"
  cmake -S "$ST_ROOT" -B "$ST_BUILD/x64" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$ST_ROOT/cmake/mingw-x86_64.cmake" >/dev/null
  cmake --build "$ST_BUILD/x64" -j"$jobs"
  cmake -S "$ST_ROOT" -B "$ST_BUILD/x86" -DCMAKE_BUILD_TYPE=Release -DST_BUILD_TESTS=OFF \
        -DCMAKE_TOOLCHAIN_FILE="$ST_ROOT/cmake/mingw-i686.cmake" >/dev/null
  cmake --build "$ST_BUILD/x86" -j"$jobs"
}
