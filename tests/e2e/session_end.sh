#!/usr/bin/env bash
# Ends the Wine session while the program runs, as a log-off does, inside a harness of
# its own (scripts/with-wine).
#   session_end.sh ScreenTint.exe e2e_tests.exe ScreenTintPaintFails.exe launcher...
# The launcher (cmake/wine-run x86|x64) starts the build's own programs.
set -u
exe=$1 driver=$2 failing=$3
shift 3
run=("$@")
W=/usr/lib/wine/wine64
fail() { echo "FAIL: $*"; exit 1; }

probe() { "${run[@]}" "$driver" --gtest_also_run_disabled_tests --gtest_filter="Atom.DISABLED_$1" >/dev/null 2>&1; }

# The value the program adds while its browser control lives, and its own record of it.
emulation() {
  local key='HKCU\Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION'
  local value record
  "$W" reg query "$key" /v ScreenTint.exe </dev/null >/dev/null 2>&1 && value=1 || value=0
  "$W" reg query 'HKCU\Software\Tarvelo' </dev/null >/dev/null 2>&1 && record=1 || record=0
  case $1 in
    IsAdded) [ "$value$record" = 11 ] ;;
    IsGone) [ "$value$record" = 00 ] ;;
  esac
}

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# With the overlay alone, then with each kind of loop that runs inside a handler: the
# settings dialog's, the tray menu's, and an error report's (a variant whose painting
# fails reports at once).
for scene in plain dialog menu report; do
  if [ "$scene" = report ]; then cp "$failing" "$dir/ScreenTint.exe"; else cp "$exe" "$dir/ScreenTint.exe"; fi
  "${run[@]}" "$dir/ScreenTint.exe" </dev/null >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 100); do xwininfo -root -tree | grep -q '"Form1"' && break; sleep 0.1; done
  xwininfo -root -tree | grep -q '"Form1"' || fail "$scene: the overlay never appeared"
  probe IsHeld || fail "$scene: the running copy holds no hotkey atom"
  # The media window's browser control comes after the overlay, later still when emulated.
  for _ in $(seq 75); do emulation IsAdded && break; sleep 0.2; done
  emulation IsAdded || fail "$scene: the running copy added no browser-emulation value"
  case $scene in
    dialog) probe OpensTheDialogAndLeavesItOpen || fail "no dialog opened" ;;
    menu) probe OpensTheTrayMenuAndLeavesItOpen || fail "no tray menu opened" ;;
    report) probe ShowsAReport || fail "no report shown" ;;
  esac

  "$W" wineboot -e </dev/null >/dev/null 2>&1
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$scene: the program is still running after the session ended"
  wait "$pid"
  rc=$?
  [ "$rc" -eq 0 ] || fail "$scene: exit status $rc"
  # Cleanly: its exit released the global atom, so the next log-on's copy gets the hotkey.
  probe IsFree || fail "$scene: the hotkey atom outlived the session"
  emulation IsGone || fail "$scene: the browser-emulation value outlived the session"
  [ -e "$dir/ScreenTint.ini" ] && fail "$scene: a settings file appeared without an apply"
  ls "$dir"/*.dmp >/dev/null 2>&1 && fail "$scene: the program crashed"
done
echo "PASS: the session end ended the program cleanly, alone and with a dialog, menu or report open"
