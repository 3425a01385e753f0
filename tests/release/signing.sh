#!/usr/bin/env bash
# A release signed with a throw-away self-signed certificate, given either as a PEM
# certificate and key or as a PKCS#12 file with its password: every executable,
# uninstaller (the front and its wizard) and installer passes osslsigncode verify, and the zips carry the signed
# programs. Without a certificate the release says it is unsigned, and is.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/common.sh"
. "$root/scripts/lib/release.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/screentint-sign.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
unset ST_SIGN_CERT ST_SIGN_KEY ST_SIGN_PKCS12 ST_SIGN_PASSWORD ST_SIGN_TIMESTAMP_URL

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=ScreenTint test signer" \
  -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null || exit 1
openssl pkcs12 -export -in "$work/cert.pem" -inkey "$work/key.pem" -out "$work/cert.p12" \
  -passout pass:throw-away || exit 1

status=0
fail() { echo "FAIL: $*"; status=1; }
verified() {  # file
  osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1 &&
    grep -q "Signature verification: ok" "$work/verify.log"
}
version=$(st_version)

for mode in cert pkcs12; do
  out="$work/$mode/dist" stage="$work/$mode/stage"
  if [ $mode = cert ]; then
    (export ST_SIGN_CERT="$work/cert.pem" ST_SIGN_KEY="$work/key.pem"; st_release_pack "$out" "$stage")
  else
    (export ST_SIGN_PKCS12="$work/cert.p12" ST_SIGN_PASSWORD=throw-away; st_release_pack "$out" "$stage")
  fi >"$work/$mode.log" 2>&1 || { cat "$work/$mode.log"; fail "$mode: the release failed"; continue; }
  grep -q "signed ($mode)" "$work/$mode.log" || fail "$mode: the release did not say it signed"
  for arch in x86 x64; do
    for f in "$stage/$arch/ScreenTint.exe" "$stage/$arch/uninstall.exe" \
             "$stage/$arch/uninstall-wizard.exe" "$out/ScreenTint-$version-$arch-setup.exe"; do
      if [ ! -f "$f" ]; then
        fail "$mode: no $f"
      elif verified "$f"; then
        echo "$mode: verified ${f#"$work/"}"
      else
        cat "$work/verify.log"; fail "$mode: $f does not verify"
      fi
    done
    python3 -c 'import sys, zipfile; sys.exit(zipfile.ZipFile(sys.argv[1]).read("ScreenTint.exe") != open(sys.argv[2], "rb").read())' \
      "$out/ScreenTint-$version-$arch.zip" "$stage/$arch/ScreenTint.exe" ||
      fail "$mode: the $arch zip does not carry the signed program"
  done
done

# Unsigned: said plainly, and nothing verifies.
st_release_pack "$work/none/dist" "$work/none/stage" >"$work/none.log" 2>&1 || fail "the unsigned release failed"
grep -q "UNSIGNED" "$work/none.log" || fail "an unsigned release did not say so"
for f in "$work/none/stage/x86/ScreenTint.exe" "$work/none/dist/ScreenTint-$version-x64-setup.exe"; do
  verified "$f" && fail "$f verifies without being signed"
done
exit $status
