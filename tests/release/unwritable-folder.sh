#!/bin/sh
# Runs a command with ST_UNWRITABLE_FOLDER naming, as Wine's Z: path, a fresh folder
# that nothing can write to, then removes the folder:
#   unwritable-folder.sh PARENT command [arguments...]
# The tests run as root, whom permissions do not stop, so for root the folder is
# bind-mounted read-only in a mount namespace of the command's own, where the
# wineserver it starts opens files too. The immutable attribute would also stop root,
# but the x86 emulation's user namespace may not set it. Other users get a folder
# without write permission. Either way a write is tried first and must fail.
set -u
parent=$1
shift
mkdir -p "$parent" || exit 1
folder=$(mktemp -d "$parent/unwritable.XXXXXX") || exit 1
trap 'chmod u+w "$folder" 2>/dev/null; rm -rf "$folder"' EXIT
ST_UNWRITABLE_FOLDER=$(printf 'Z:%s' "$folder" | tr / '\\')
export ST_UNWRITABLE_FOLDER

if [ "$(id -u)" -eq 0 ]; then
  unshare --mount --propagation private -- sh -c '
    folder=$1
    shift
    mount --bind "$folder" "$folder" && mount -o remount,bind,ro "$folder" ||
      { echo "unwritable-folder: cannot mount $folder read-only" >&2; exit 125; }
    if touch "$folder/write-test" 2>/dev/null; then
      echo "unwritable-folder: $folder is still writable" >&2
      exit 125
    fi
    exec "$@"' sh "$folder" "$@"
else
  chmod a-w "$folder"
  if touch "$folder/write-test" 2>/dev/null; then
    echo "unwritable-folder: $folder is still writable" >&2
    exit 125
  fi
  "$@"
fi
