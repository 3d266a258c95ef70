#!/usr/bin/env bash
# Fails when a tracked C++ source drifts from the repository's .clang-format; `--fix` formats them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}" 2> >(head -n 40 >&2); then
    echo "Formatowanie odbiega od .clang-format: bash scripts/check-format.sh --fix" >&2
    exit 1
fi
