# The native core under AddressSanitizer and UndefinedBehaviorSanitizer: its tests, and
# the fuzz targets. Both are built by Debian's clang; each has a build folder of its own.
# Needs common.sh sourced first.
# shellcheck shell=bash

ST_CLANG=${ST_CLANG:-clang-14}
ST_CLANGXX=${ST_CLANGXX:-clang++-14}
ST_CLANG_PACKAGES=(clang-14 libclang-rt-14-dev)

# A finding stops the program at once, with its stack.
ST_SANITIZER_ENV=(
  "ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:check_initialization_order=1}"
  "UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
)

# Installs clang and its sanitizer and libFuzzer runtimes when missing.
st_install_sanitizer_deps() {
  local need=()
  command -v cmake >/dev/null 2>&1 || need+=(cmake)
  command -v make >/dev/null 2>&1 || need+=(make)
  command -v g++ >/dev/null 2>&1 || need+=(g++)  # libstdc++'s headers
  [ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
  if ! command -v "$ST_CLANGXX" >/dev/null 2>&1; then
    need+=("${ST_CLANG_PACKAGES[@]}")
  else
    local rt
    rt="$("$ST_CLANGXX" -print-resource-dir)/lib/linux/libclang_rt.fuzzer-$(uname -m).a"
    [ -f "$rt" ] || need+=("${ST_CLANG_PACKAGES[1]}")
  fi
  [ ${#need[@]} -eq 0 ] && return 0
  st_log "installing: ${need[*]}"
  local sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
}

# Configures a clang build in $1 with the extra cache settings that follow, and builds
# the targets named in $2, separated by spaces.
st_build_clang() {
  local dir=$1 targets
  read -r -a targets <<<"$2"
  shift 2
  st_install_sanitizer_deps || return 1
  cmake -S "$ST_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER="$ST_CLANG" -DCMAKE_CXX_COMPILER="$ST_CLANGXX" "$@" >/dev/null &&
    cmake --build "$dir" -j"$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}"
}

# The native core tests, built with both sanitizers.
st_build_sanitized() {
  st_build_clang "$ST_BUILD/native-san" core_tests -DST_SANITIZE=ON
}

# Builds and runs them; any sanitizer report fails the test it happens in.
st_test_sanitized() {
  st_build_sanitized || return 1
  env "${ST_SANITIZER_ENV[@]}" ctest --test-dir "$ST_BUILD/native-san" --output-on-failure
}

# The libFuzzer targets: the settings value text and the settings path, and the quick
# request's bytes and command line.
st_build_fuzz() {
  st_build_clang "$ST_BUILD/fuzz" "settings_fuzz quick_request_fuzz" -DST_FUZZ=ON -DST_BUILD_TESTS=OFF
}
