#!/usr/bin/env bash
# Ends the Wine session while the program runs, as a log-off does, inside a harness of
# its own (scripts/with-wine). Usage: session_end.sh ScreenTint.exe e2e_tests.exe
set -u
exe=$1 driver=$2
W=/usr/lib/wine/wine64
fail() { echo "FAIL: $*"; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$exe" "$dir/ScreenTint.exe"
"$W" "$dir/ScreenTint.exe" </dev/null >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do xwininfo -root -tree | grep -q '"Form1"' && break; sleep 0.1; done
xwininfo -root -tree | grep -q '"Form1"' || fail "the overlay never appeared"
"$W" "$driver" --gtest_also_run_disabled_tests --gtest_filter='Atom.DISABLED_IsHeld' >/dev/null 2>&1 || fail "the running copy holds no hotkey atom"

"$W" wineboot -e </dev/null >/dev/null 2>&1
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program is still running after the session ended"
wait "$pid"
rc=$?
[ "$rc" -eq 0 ] || fail "exit status $rc"
# Cleanly: its exit released the global atom, so the next log-on's copy gets the hotkey.
"$W" "$driver" --gtest_also_run_disabled_tests --gtest_filter='Atom.DISABLED_IsFree' || fail "the hotkey atom outlived the session"
[ -e "$dir/ScreenTint.ini" ] && fail "a settings file appeared without an apply"
echo "PASS: the session end ended the program cleanly"
