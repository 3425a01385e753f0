#!/usr/bin/env bash
# The overlay asks to be left out of screen captures; Wine refuses (error 8), and the
# program must run on as if it had not asked. Run inside a harness of its own
# (scripts/with-wine), since Wine's trace of the request goes to the program's stderr.
#   capture_refused.sh ScreenTint.exe e2e_tests.exe launcher...
set -u
exe=$1 driver=$2
shift 2
run=("$@")
fail() { echo "FAIL: $*"; exit 1; }

probe() { "${run[@]}" "$driver" --gtest_also_run_disabled_tests --gtest_filter="Capture.DISABLED_$1" 2>&1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
title=$(printf 'Tarvelo\345\261\217\345\271\225\350\211\262\345\275\251\344\272\256\345\272\246\350\260\203\350\212\202\345\231\250' | iconv -f UTF-8 -t GB2312)

for scene in default off; do
  rm -f "$dir"/*
  cp "$exe" "$dir/ScreenTint.exe"
  if [ "$scene" = off ]; then printf '[%s]\r\nHideFromCapture=0\r\n' "$title" >"$dir/ScreenTint.ini"; fi
  ini_before=$(cat "$dir/ScreenTint.ini" 2>/dev/null | od -c)
  WINEDEBUG=-all,fixme+win "${run[@]}" "$dir/ScreenTint.exe" </dev/null >/dev/null 2>"$dir/trace" &
  pid=$!
  out=$(probe RunsOnWhole) || { echo "$out"; fail "$scene: the program does not run on whole"; }
  overlays=$(printf '%s\n' "$out" | tr -d '\r' | sed -n 's/^overlay \([0-9a-f]*\)$/\1/p')
  [ -n "$overlays" ] || { echo "$out"; fail "$scene: no overlay reported"; }
  probe Close >/dev/null || fail "$scene: could not close the program"
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$scene: the program did not end"
  wait "$pid"
  rc=$?
  [ "$rc" -eq 0 ] || fail "$scene: exit status $rc"
  ls "$dir"/*.dmp >/dev/null 2>&1 && fail "$scene: the program crashed"
  # The key is read and never written; without an apply the file stays as it was.
  [ "$(cat "$dir/ScreenTint.ini" 2>/dev/null | od -c)" = "$ini_before" ] || fail "$scene: the settings file changed"

  # Wine traces each request as "SetWindowDisplayAffinity (<window>, <affinity>)".
  requests=$(sed -n 's/.*SetWindowDisplayAffinity (\([0-9A-Fa-f]*\), \([0-9]*\)).*/\1 \2/p' "$dir/trace")
  if [ "$scene" = default ]; then
    [ -n "$requests" ] || { cat "$dir/trace"; fail "default: no request was made"; }
    while read -r wnd affinity; do
      [ "$affinity" = 17 ] || fail "default: a request for affinity $affinity, not WDA_EXCLUDEFROMCAPTURE (17)"
    done <<<"$requests"
    # Every overlay window asked once, and nothing else did.
    [ "$(wc -l <<<"$requests")" -eq "$(wc -l <<<"$overlays")" ] ||
      fail "default: $(wc -l <<<"$requests") requests for $(wc -l <<<"$overlays") overlays"
    for overlay in $overlays; do
      found=0
      while read -r wnd affinity; do
        [ $((16#$wnd)) -eq $((16#$overlay)) ] && found=$((found + 1))
      done <<<"$requests"
      [ "$found" -eq 1 ] || fail "default: the overlay $overlay was asked $found times, not once"
    done
    echo "requests for $(wc -l <<<"$overlays") overlay windows, each refused, each once"
  else
    [ -z "$requests" ] || fail "off: HideFromCapture=0 still made a request: $requests"
  fi
done
echo "PASS: the refused request changed nothing, and HideFromCapture=0 made none"
