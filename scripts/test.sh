#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (packages, build) and runs every test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KVN_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/check-format.sh"
"$root/scripts/check-local-readers.sh"
"$root/scripts/check-window-sql.sh"
KVN_BUILD_DIR="$build" "$root/scripts/build.sh"
if [ -x "$root/scripts/start-test-server.sh" ]; then
    "$root/scripts/start-test-server.sh"
fi
cd "$build"
ctest --output-on-failure -j "${KVN_TEST_JOBS:-6}" "$@"
