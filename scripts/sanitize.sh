#!/usr/bin/env bash
# Builds test suites with AddressSanitizer and UndefinedBehaviorSanitizer into a build tree of their
# own (build-asan/) and runs them there. Names the suites to build and run (top folders: platform,
# reports …); without names, every suite. A sanitizer's first finding in a test ends that test with
# its report; the summary names the suites that failed.
#
#     bash scripts/sanitize.sh platform reports
#
# KVN_ASAN_BUILD_DIR moves the tree, KVN_ASAN_JOBS sets the build's jobs (default 4), and
# KVN_TEST_JOBS the tests run side by side (default 3). The tree is large: remove it when done.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KVN_ASAN_BUILD_DIR:-$root/build-asan}"
jobs="${KVN_ASAN_JOBS:-4}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"

flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVN_WERROR=OFF \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined -fuse-ld=lld" \
        -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined -fuse-ld=lld" \
        -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined -fuse-ld=lld" \
        -DCMAKE_JOB_POOLS=link=1 -DCMAKE_JOB_POOL_LINK=link
fi

suites=("$@")
if [ ${#suites[@]} -eq 0 ]; then
    mapfile -t suites < <(ninja -C "$build" -t targets all | sed -n 's/^\([a-z_]*\)_tests: phony$/\1/p')
fi
targets=()
tests=()
for suite in "${suites[@]}"; do
    targets+=(--target "${suite}_tests")
    tests+=("^${suite}(_[0-9]+)?\$")
done
nice cmake --build "$build" -j "$jobs" "${targets[@]}"

# Leaks are not counted: the libraries underneath (Qt, Firebird, fontconfig) keep theirs to the
# end of the process. The stand-in libraries the tests load by name need the runtime loaded first,
# which a sanitized test executable has.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0:halt_on_error=1:detect_odr_violation=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
pattern="$(IFS='|'; echo "${tests[*]}")"
cd "$build"
ctest --output-on-failure -j "${KVN_TEST_JOBS:-3}" -R "$pattern"
