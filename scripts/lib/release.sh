# The release: both builds' programs, zipped and in installers, signed when a
# certificate is given, with their SHA-256 sums. Used by scripts/release and scripts/test.
# shellcheck shell=bash

# The one version, as project(... VERSION ...) in CMakeLists.txt sets it.
st_version() {
  sed -n 's/^project(ScreenTint VERSION \([0-9.]*\).*/\1/p' "$ST_ROOT/CMakeLists.txt"
}

# File times in the zips and installers: the commit's time, unless the caller fixes one.
st_source_date_epoch() {
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    echo "$SOURCE_DATE_EPOCH"
  elif git -C "$ST_ROOT" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$ST_ROOT" log -1 --format=%ct
  else
    echo 0
  fi
}

# Only the programs the release needs. A build folder that scripts/test made keeps its
# tests; a new one is made without them.
st_release_build() {
  local arch toolchain jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  for arch in x86 x64; do
    toolchain=mingw-x86_64.cmake
    [ "$arch" = x86 ] && toolchain=mingw-i686.cmake
    if [ ! -f "$ST_BUILD/$arch/CMakeCache.txt" ]; then
      cmake -S "$ST_ROOT" -B "$ST_BUILD/$arch" -DCMAKE_BUILD_TYPE=Release -DST_BUILD_TESTS=OFF \
            -DCMAKE_TOOLCHAIN_FILE="$ST_ROOT/cmake/$toolchain" >/dev/null || return 1
    fi
    cmake --build "$ST_BUILD/$arch" -j"$jobs" --target ScreenTint uninstall || return 1
  done
}

# Says how files will be signed, or that they will not be: "cert", "pkcs12" or "none".
st_sign_mode() {
  if [ -n "${ST_SIGN_CERT:-}" ] && [ -n "${ST_SIGN_KEY:-}" ]; then
    echo cert
  elif [ -n "${ST_SIGN_PKCS12:-}" ] && [ -n "${ST_SIGN_PASSWORD:-}" ]; then
    echo pkcs12
  else
    echo none
  fi
}

# Packs what the build folders hold into $1 (default dist/release), staging each
# architecture's files in $2/<arch> (default build/release/<arch>).
st_release_pack() {
  local out=${1:-$ST_ROOT/dist/release} stages=${2:-$ST_BUILD/release}
  local version epoch mode arch exe stage setup zip
  version=$(st_version)
  [ -n "$version" ] || { st_log "no version in CMakeLists.txt's project()"; return 1; }
  epoch=$(st_source_date_epoch)
  mode=$(st_sign_mode)
  export SOURCE_DATE_EPOCH=$epoch
  rm -rf "$out"
  mkdir -p "$out" "$stages" || return 1
  # Kept with the staged files, so the release can be made again with the same times.
  echo "$epoch" >"$stages/source-date-epoch"
  for arch in x86 x64; do
    exe="$ST_BUILD/$arch/src/app/ScreenTint.exe"
    [ -f "$exe" ] || { st_log "missing $exe: build first"; return 1; }
    stage="$stages/$arch"
    rm -rf "$stage"
    mkdir -p "$stage" || return 1
    cp "$exe" "$stage/ScreenTint.exe"
    cp "$ST_BUILD/$arch/src/app/mainicon.ico" "$stage/ScreenTint.ico"
    python3 "$ST_ROOT/packaging/make_side_image.py" "$stage/ScreenTint.ico" "$stage/wizard-side.bmp" ||
      return 1
    sed -e "s/@VERSION@/$version/g" -e "s/@ARCH@/$arch/g" -e 's/$/\r/' \
        "$ST_ROOT/packaging/README.txt" >"$stage/README.txt"
    if [ "$mode" != none ]; then
      "$ST_ROOT/scripts/lib/sign-file" "$stage/ScreenTint.exe" || return 1
    fi
    # What goes into the packages carries the commit's time, not the build's.
    touch -h -d "@$epoch" "$stage/ScreenTint.exe" "$stage/README.txt" "$stage/ScreenTint.ico" \
          "$stage/wizard-side.bmp"

    zip="$out/ScreenTint-$version-$arch.zip"
    python3 "$ST_ROOT/packaging/make_zip.py" "$zip" \
      "ScreenTint.exe=$stage/ScreenTint.exe" "README.txt=$stage/README.txt" || return 1

    setup="$out/ScreenTint-$version-$arch-setup.exe"
    # The uninstall.exe that waits for the uninstall wizard, packed into the installer.
    cp "$ST_BUILD/$arch/src/uninstaller/uninstall.exe" "$stage/uninstall.exe" || return 1
    if [ "$mode" != none ]; then
      "$ST_ROOT/scripts/lib/sign-file" "$stage/uninstall.exe" || return 1
    fi
    touch -h -d "@$epoch" "$stage/uninstall.exe"
    local sign_args=()
    # The wizard is signed as makensis writes it, before it is packed; a copy stays in
    # the staging folder for checking.
    [ "$mode" != none ] &&
      sign_args=("-DSIGN_COMMAND=\"$ST_ROOT/scripts/lib/sign-file\" --copy \"$stage/uninstall-wizard.exe\"")
    makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DARCH="$arch" \
      -DEXE="$stage/ScreenTint.exe" -DICON="$stage/ScreenTint.ico" -DOUTFILE="$setup" \
      -DSIDE_IMAGE="$stage/wizard-side.bmp" \
      -DUNINSTALL_FRONT="$stage/uninstall.exe" \
      "${sign_args[@]}" "$ST_ROOT/packaging/ScreenTint.nsi" >"$stage/makensis.log" 2>&1 ||
      { cat "$stage/makensis.log" >&2; return 1; }
    if [ "$mode" != none ]; then
      "$ST_ROOT/scripts/lib/sign-file" "$setup" || return 1
    fi
  done
  (cd "$out" && sha256sum -- ScreenTint-* >SHA256SUMS) || return 1
  if [ "$mode" = none ]; then
    st_log "UNSIGNED: the executables, uninstallers and installers in $out are not signed" \
           "(set ST_SIGN_CERT and ST_SIGN_KEY, or ST_SIGN_PKCS12 and ST_SIGN_PASSWORD, to sign)"
  else
    st_log "signed ($mode): both executables, both uninstallers (front and wizard) and both installers"
  fi
  st_log "release $version written to $out"
}
