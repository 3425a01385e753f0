#!/usr/bin/env bash
# A read-only settings file, a folder where no new file can be made, and a settings
# file that is a symbolic link, as a user without privileges meets them: Wine run by
# root ignores permissions. So the program runs as user 65534 (nobody), on a display of
# this script's own that lets other users in, with a Wine prefix and a home of that
# user's own.
#   settings_permissions.sh ScreenTint.exe e2e_tests.exe launcher...
set -u
exe=$1 driver=$2
shift 2
run=("$@")
. "$(dirname "$0")/../../scripts/lib/harness.sh"
fail() { echo "FAIL: $*"; exit 1; }

user=65534
base="$ST_BUILD/wine/nobody"
home="$base/home" prefix="$base/prefix"
as_user() {
  setpriv --reuid=$user --regid=$user --clear-groups \
    env HOME="$home" WINEPREFIX="$prefix" DISPLAY="${DISPLAY:-}" WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=" "$@"
}
# Only root may become that user (scripts/lib/x86-namespace maps it where 32-bit
# programs are emulated); another user's run says why it skips.
as_user true 2>/dev/null || { echo "skipped: cannot run a program as user $user here (run as root)"; exit 77; }
mkdir -p "$home" "$prefix"
chown "$user:$user" "$base" "$home" "$prefix"

pids=()
dirs=()
cleanup() {
  as_user /usr/lib/wine/wineserver -k >/dev/null 2>&1
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "${dirs[@]}"
}
trap cleanup EXIT

n=$(st_free_display) || fail "no free display"
Xvfb ":$n" -ac -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
st_wait_for 100 test -e "/tmp/.X11-unix/X$n" || fail "Xvfb did not start"
export DISPLAY=:$n
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
st_wait_for 50 xprop -root _NET_SUPPORTING_WM_CHECK


# Made once, where 32-bit programs run when they do, as the harness makes its own.
if [ ! -f "$prefix/.screentint-ready" ] ||
   { [ "${ST_X86_READY:-0}" = 1 ] && [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; }; then
  echo "making the Wine prefix of user $user (once)"
  as_user /usr/lib/wine/wineserver -k >/dev/null 2>&1
  find "$prefix" -mindepth 1 -delete
  as_user /usr/lib/wine/wine64 wineboot -i </dev/null >/dev/null 2>&1
  as_user /usr/lib/wine/wineserver -w
  as_user touch "$prefix/.screentint-ready"
fi
as_user /usr/lib/wine/wineserver -p

title=$(printf 'Tarvelo\345\261\217\345\271\225\350\211\262\345\275\251\344\272\256\345\272\246\350\260\203\350\212\202\345\231\250' | iconv -f UTF-8 -t GB2312)
settings() { printf '[%s]\r\nColor=10\r\nAV=%s\r\n' "$title" "$1"; }

# A folder for one scene, with the program in it; its owner is given.
scene_folder() {
  local dir
  dir=$(mktemp -d "$base/scene.XXXXXX")
  dirs+=("$dir")
  chmod 755 "$dir"
  cp "$exe" "$dir/ScreenTint.exe"
  chmod 755 "$dir/ScreenTint.exe"
  chown "$1:$1" "$dir"
  echo "$dir"
}

start() {  # folder: starts the program there as the user, waits for its overlay
  as_user "${run[@]}" "$1/ScreenTint.exe" </dev/null >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 300); do xwininfo -root -tree 2>/dev/null | grep -q '"Form1"' && return 0; sleep 0.1; done
  fail "the overlay never appeared"
}

request() {  # folder switches...: the command line handed to the running copy
  local dir=$1
  shift
  # Its error output a file, so that a refusal is written there, not shown in a box.
  as_user "${run[@]}" "$dir/ScreenTint.exe" "$@" </dev/null >/dev/null 2>"$base/request.err"
}

stop() {  # folder: the running copy exits as asked
  request "$1" /exit
  for _ in $(seq 100); do xwininfo -root -tree 2>/dev/null | grep -q '"Form1"' || return 0; sleep 0.1; done
  fail "the program did not exit"
}

probe() {  # test name, folder: the driver's check of the running copy, as the user
  as_user env ST_SETTINGS_FOLDER="$(printf 'Z:%s' "$2" | tr / '\\')" \
    "${run[@]}" "$driver" --gtest_also_run_disabled_tests --gtest_filter="SavePermissionsProbe.DISABLED_$1"
}

entries() { (cd "$1" && ls -A | tr '\n' ' '); }

# A read-only file: a request is applied but not saved, and says so; a quick key's save
# is refused with its message; the values stay on the screen, the file and the folder
# as they were; writable again, the next save works.
dir=$(scene_folder $user)
settings 127 >"$dir/ScreenTint.ini"
chown $user:$user "$dir/ScreenTint.ini"
chmod 444 "$dir/ScreenTint.ini"
as_user sh -c "echo x >>'$dir/ScreenTint.ini'" 2>/dev/null && fail "the user can still write the read-only file"
before=$(od -c "$dir/ScreenTint.ini")
start "$dir"
request "$dir" /opacity:33
status=$?
[ $status = 3 ] || fail "read-only: the request ended with status $status, not 3 (applied, not saved)"
grep -q "could not save" "$base/request.err" || fail "read-only: the request said $(cat "$base/request.err")"
probe ARefusedSaveShowsItsMessageAndKeepsTheValue "$dir" || fail "read-only: the refusal was not shown as it should be"
[ "$(od -c "$dir/ScreenTint.ini")" = "$before" ] || fail "read-only: the file changed"
[ "$(entries "$dir")" = "ScreenTint.exe ScreenTint.ini " ] || fail "read-only: the folder holds $(entries "$dir")"
chmod 644 "$dir/ScreenTint.ini"
request "$dir" /opacity:44 || fail "writable again: the save was refused"
[ "$(od -c "$dir/ScreenTint.ini")" = "$(settings 44 | od -c)" ] || fail "writable again: the file holds $(cat "$dir/ScreenTint.ini")"
[ "$(entries "$dir")" = "ScreenTint.exe ScreenTint.ini " ] || fail "writable again: the folder holds $(entries "$dir")"
stop "$dir"
echo "a read-only file: refused, shown, kept; writable again, saved"

# A folder the user may not add files to, holding a file the user may write.
dir=$(scene_folder 0)
settings 127 >"$dir/ScreenTint.ini"
chown $user:$user "$dir/ScreenTint.ini"
as_user touch "$dir/new-file" 2>/dev/null && fail "the user can still make files in the folder"
start "$dir"
request "$dir" /opacity:55 || fail "folder: the save was refused"
[ "$(od -c "$dir/ScreenTint.ini")" = "$(settings 55 | od -c)" ] || fail "folder: the file holds $(cat "$dir/ScreenTint.ini")"
stop "$dir"
echo "a folder without room for new files: saved"

# A symbolic link to a file elsewhere (Wine's CreateSymbolicLinkW makes none, so the
# link is the system's own): the save goes to that file, and the link stays a link.
dir=$(scene_folder $user)
kept=$(mktemp -d "$base/kept.XXXXXX")
dirs+=("$kept")
chmod 755 "$kept"
settings 127 >"$kept/ScreenTint.ini"
chown $user:$user "$kept/ScreenTint.ini"
ln -s "$kept/ScreenTint.ini" "$dir/ScreenTint.ini"
start "$dir"
request "$dir" /opacity:66 || fail "symbolic link: the save was refused"
[ -L "$dir/ScreenTint.ini" ] || fail "symbolic link: the link became a plain file"
[ "$(od -c "$kept/ScreenTint.ini")" = "$(settings 66 | od -c)" ] || fail "symbolic link: the file holds $(cat "$kept/ScreenTint.ini")"
stop "$dir"
echo "a symbolic link: saved through it, still a link"
echo "PASS"
