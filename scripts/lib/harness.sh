# The Wine test stack: an Xvfb display, openbox, optionally picom and a strut
# "taskbar", and a reused Wine prefix with a persistent wineserver. Everything is
# started here and ended here by process id (the wineserver by its prefix).
# shellcheck shell=bash
# shellcheck source=common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ST_HARNESS_PIDS=()

# The first free display number from 90 on.
st_free_display() {
  local n
  for n in $(seq 90 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo "$n"; return; }
  done
  return 1
}

st_wait_for() {  # tries, command...
  local tries=$1; shift
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# Boots the prefix once; later runs reuse it. One prefix serves both architectures, but
# only if it was made where 32-bit programs ran: a prefix made elsewhere has a
# syswow64 folder with nothing in it, so a file in it is what tells.
st_prepare_prefix() {
  if [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/.screentint-ready" ]; then
    if [ "${ST_X86_READY:-0}" = 0 ] || [ -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
      return
    fi
    st_log "the Wine prefix $WINEPREFIX cannot start 32-bit programs: making it anew"
    "$WINESERVER" -k >/dev/null 2>&1
    rm -rf "$WINEPREFIX"
  fi
  st_log "creating the Wine prefix $WINEPREFIX (once)"
  mkdir -p "$WINEPREFIX"
  # Its 32-bit half is made by 32-bit programs, so they must run here.
  local launch=
  [ "${ST_X86_READY:-0}" = 1 ] && launch=${ST_X86_LAUNCH:-}
  $launch "$WINE64" wineboot -i </dev/null >/dev/null 2>&1
  "$WINESERVER" -w
  # "宋体" names the Song face; pin it to the installed GB2312 Song font.
  local reg="$WINEPREFIX/screentint-fonts.reg"
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"宋体"="AR PL SungtiL GB"\r\n' |
    iconv -f UTF-8 -t UTF-16 >"$reg"
  "$WINE64" regedit /S "Z:${reg//\//\\}" </dev/null >/dev/null 2>&1
  "$WINESERVER" -w
  touch "$WINEPREFIX/.screentint-ready"
}

# What Windows the prefix claims to be, on purpose: Windows 11 23H2, the one most users
# run (docs/windows-versions.md says why). A fresh Wine prefix says Windows 7 SP1. Both
# registry views carry it, so 32- and 64-bit programs hear the same answer. Written once
# for each claim, as a marker file records.
ST_PREFIX_WINDOWS_BUILD=22631
st_claim_windows_version() {
  local marker="$WINEPREFIX/.screentint-windows-$ST_PREFIX_WINDOWS_BUILD"
  [ -f "$marker" ] && return 0
  local reg="$WINEPREFIX/screentint-version.reg" view
  {
    printf 'REGEDIT4\r\n'
    for view in 'Software' 'Software\Wow6432Node'; do
      printf '\r\n[HKEY_LOCAL_MACHINE\\%s\\Microsoft\\Windows NT\\CurrentVersion]\r\n' "$view"
      printf '"CurrentVersion"="10.0"\r\n"CurrentBuildNumber"="%s"\r\n"CSDVersion"=-\r\n' \
        "$ST_PREFIX_WINDOWS_BUILD"
    done
  } >"$reg"
  "$WINE64" regedit /S "Z:${reg//\//\\}" </dev/null >/dev/null 2>&1
  "$WINESERVER" -w
  rm -f "$WINEPREFIX"/.screentint-windows-*
  touch "$marker"
}

# Two monitors, 1024x768 (primary) and 800x600 to its right, on Xorg's dummy driver:
# Xvfb shows Wine one monitor only. Prints the display number.
st_start_two_monitors() {
  st_install_xorg_dummy || return 1
  local conf="$ST_BUILD/xorg-dummy.conf" n pid
  mkdir -p "$ST_BUILD"
  cat >"$conf" <<'CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 65536
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 4096 2048
  EndSubSection
EndSection
CONF
  for _ in 1 2 3 4 5 6 7 8; do
    n=$(st_free_display) || break
    /usr/lib/xorg/Xorg ":$n" -config "$conf" -noreset -nolisten tcp -sharevts -novtswitch \
      -logfile "$ST_BUILD/xorg-$n.log" >/dev/null 2>&1 &
    pid=$!
    if st_wait_for 100 test -e "/tmp/.X11-unix/X$n" && sleep 0.3 && kill -0 "$pid" 2>/dev/null; then
      ST_HARNESS_PIDS+=("$pid")
      DISPLAY=:$n xrandr --addmode DUMMY1 800x600 >/dev/null 2>&1
      DISPLAY=:$n xrandr --output DUMMY0 --mode 1024x768 --pos 0x0 --primary \
                         --output DUMMY1 --mode 800x600 --pos 1024x0 || return 1
      # Wine reads the layout as its server starts: it must be in place by then.
      st_wait_for 50 sh -c "DISPLAY=:$n xrandr --listactivemonitors | grep -q '^Monitors: 2'" || return 1
      ST_MONITORS_DISPLAY=$n
      return 0
    fi
    wait "$pid" 2>/dev/null
  done
  return 1
}

# Options: --picom (compositor, for screenshots that show blending), --strut N
# (a N-pixel taskbar strip at the bottom), --prefix DIR, --screen WxHxD, --two-monitors
# (Xorg's dummy driver instead of Xvfb; --screen does not apply), --dpi N (Wine's
# system DPI; it is kept in the prefix, so give such a run a prefix of its own).
st_harness_up() {
  local picom=0 strut=0 monitors=0 dpi=96 screen=${ST_SCREEN:-1024x768x24}
  export WINEPREFIX=${WINEPREFIX:-$ST_BUILD/wine/prefix}
  while [ $# -gt 0 ]; do
    case $1 in
      --picom) picom=1 ;;
      --strut) strut=$2; shift ;;
      # One prefix, one spelling: a path through ".." lost Wine the second monitor.
      --prefix) WINEPREFIX=$(realpath -m "$2"); shift ;;
      --screen) screen=$2; shift ;;
      --two-monitors) monitors=1 ;;
      --dpi) dpi=$2; shift ;;
      *) st_log "unknown harness option $1"; return 2 ;;
    esac
    shift
  done
  export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml=" LANG=${LANG:-C.UTF-8}
  export ST_HARNESS_SCREEN=$screen ST_HARNESS_STRUT=$strut

  # Several harnesses may start at once: the loser of a display's lock moves on.
  local n pid started=0
  if [ "$monitors" = 1 ]; then
    st_start_two_monitors || { st_log "Xorg with two dummy monitors did not start"; return 1; }
    n=$ST_MONITORS_DISPLAY
    started=1
    screen=1024x768x24
  fi
  for _ in 1 2 3 4 5 6 7 8; do
    [ "$started" = 1 ] && break
    n=$(st_free_display) || break
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp -noreset >/dev/null 2>&1 &
    pid=$!
    if st_wait_for 100 test -e "/tmp/.X11-unix/X$n" && sleep 0.3 && kill -0 "$pid" 2>/dev/null; then
      started=1
      break
    fi
    wait "$pid" 2>/dev/null
  done
  [ "$started" = 1 ] || { st_log "Xvfb did not start"; return 1; }
  [ "$monitors" = 1 ] || ST_HARNESS_PIDS+=("$pid")
  export DISPLAY=:$n
  # Without a window manager every hide stalls 2 s and topmost is not kept.
  openbox --sm-disable >/dev/null 2>&1 &
  ST_HARNESS_PIDS+=($!)
  st_wait_for 50 xprop -root _NET_SUPPORTING_WM_CHECK
  if [ "$picom" = 1 ]; then
    picom --backend xrender >/dev/null 2>&1 &
    ST_HARNESS_PIDS+=($!)
  fi
  if [ "$strut" -gt 0 ]; then
    # Wine reads the work area when its server starts, so the strut comes first.
    local strut_bin="$ST_BUILD/strut"
    if [ ! -x "$strut_bin" ] || [ "$ST_ROOT/tests/support/strut.c" -nt "$strut_bin" ]; then
      mkdir -p "$ST_BUILD" && gcc -O2 -o "$strut_bin" "$ST_ROOT/tests/support/strut.c" -lX11
    fi
    "$strut_bin" "$strut" &
    ST_HARNESS_PIDS+=($!)
    local w=${screen%%x*} rest=${screen#*x}
    local h=${rest%%x*}
    st_wait_for 50 sh -c "xprop -root _NET_WORKAREA | grep -q '= 0, 0, $w, $((h - strut))'" ||
      st_log "warning: the work area did not shrink"
  fi

  st_prepare_prefix
  st_claim_windows_version
  if [ "$dpi" != 96 ]; then
    "$WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
      </dev/null >/dev/null 2>&1
    "$WINESERVER" -w
  fi
  export ST_HARNESS_DPI=$dpi
  "$WINESERVER" -p
  # Services start once here with closed stdio, so they never hold a test's pipes.
  "$WINE64" wineboot </dev/null >/dev/null 2>&1
  local keepalive="$ST_BUILD/x64/tests/support/keepalive.exe"
  if [ -f "$keepalive" ]; then
    "$WINE64" "$keepalive" </dev/null >/dev/null 2>&1 &
    ST_HARNESS_PIDS+=($!)
  fi
  st_log "harness up: DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX screen=$screen strut=$strut"
}

st_harness_down() {
  [ -n "${WINEPREFIX:-}" ] && "$WINESERVER" -k >/dev/null 2>&1
  local pid
  for pid in "${ST_HARNESS_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${ST_HARNESS_PIDS[@]}"; do wait "$pid" 2>/dev/null; done
  ST_HARNESS_PIDS=()
}
