#!/usr/bin/env bash
# Two clean builds of the same sources in two different folders give the same release.
# The first is the release given (scripts/test packs it from its own build folders);
# the second is made here from a copy of the sources in another folder, built from
# nothing and without the tests. Then no shipped file may hold either folder's path.
#   reproducible.sh FIRST_RELEASE_DIR
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/common.sh"
. "$root/scripts/lib/release.sh"
first=${1:?the first release folder}
[ -f "$first/SHA256SUMS" ] || { echo "no release in $first: run scripts/test or scripts/release"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/screentint-repro.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
second_root="$work/elsewhere/ScreenTint-src"
mkdir -p "$second_root"
(cd "$root" && git ls-files -z --cached --others --exclude-standard -- . ':!build' ':!dist' |
   xargs -0 cp --parents -t "$second_root") || exit 1
# The same time as the first, as its packing recorded it: the copy has no history of
# its own, and the commit may have moved on since.
SOURCE_DATE_EPOCH=$(cat "$ST_BUILD/release/source-date-epoch" 2>/dev/null || st_source_date_epoch)
export SOURCE_DATE_EPOCH
unset ST_SIGN_CERT ST_SIGN_KEY ST_SIGN_PKCS12 ST_SIGN_PASSWORD

started=$(date +%s)
ST_BUILD="$work/build" nice -n 10 "$second_root/scripts/release" "$work/dist" >"$work/release.log" 2>&1 ||
  { cat "$work/release.log"; exit 1; }
echo "second clean build and release: $(( $(date +%s) - started )) s in $second_root"
grep -q "UNSIGNED" "$work/release.log" || { echo "an unsigned release did not say so"; exit 1; }

status=0
echo "--- first ($first)"; cat "$first/SHA256SUMS"
echo "--- second ($work/dist)"; cat "$work/dist/SHA256SUMS"
if ! cmp -s "$first/SHA256SUMS" "$work/dist/SHA256SUMS"; then
  echo "FAIL: the two builds differ (if the sources changed since $first was packed, pack it again)"
  status=1
fi
# Drawn at packing time and packed compressed: compared on its own as well, so that a
# drawing that is not reproducible is named.
for arch in x86 x64; do
  cmp -s "$ST_BUILD/release/$arch/wizard-side.bmp" "$work/build/release/$arch/wizard-side.bmp" ||
    { echo "FAIL: the $arch installer's side image differs between the two builds"; status=1; }
done
v=$(st_version)
expected=$(printf 'ScreenTint-%s\n' "$v-x64-setup.exe" "$v-x64.zip" "$v-x86-setup.exe" "$v-x86.zip" | sort)
listed=$(awk '{print $2}' "$first/SHA256SUMS" | sort)
[ "$listed" = "$expected" ] || { echo "FAIL: SHA256SUMS lists: $listed"; status=1; }

# Neither build's folders, in 8-bit or UTF-16 text, in a program, installer or zip.
python3 - "$root" "$ST_BUILD" "$second_root" "$work/build" -- \
    "$first"/* "$work/dist"/* "$ST_BUILD"/release/*/ScreenTint.exe "$work"/build/release/*/ScreenTint.exe <<'PY' || status=1
import sys, zipfile
args = sys.argv[1:]
cut = args.index("--")
needles = [p for p in args[:cut] if p]
bad = 0
for path in args[cut + 1:]:
    blobs = [open(path, "rb").read()]
    if path.endswith(".zip"):
        with zipfile.ZipFile(path) as z:
            blobs += [z.read(n) for n in z.namelist()]
    for needle in needles:
        for enc in ("utf-8", "utf-16-le"):
            if any(needle.encode(enc) in b for b in blobs):
                print(f"FAIL: {path} holds the build path {needle} ({enc})")
                bad = 1
sys.exit(bad)
PY
[ $status = 0 ] && echo "the two releases are byte-identical and hold no build path"
exit $status
