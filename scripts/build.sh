#!/usr/bin/env bash
# Configures and builds into build/ (incremental; ccache when present): the named targets, or the
# whole tree when none is named. The build's output is kept in build/kvn-build.log; a failure ends
# on one line saying what failed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KVN_BUILD_DIR:-$root/build}"
# Paths below the checkout are hashed relative to it, so another clone or work tree of the same
# sources (CI's clean clone among them) finds the objects already compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
mkdir -p "$build"
log="$build/kvn-build.log"
shown="${log#"$root"/}"
targets=()
for target in "$@"; do targets+=(--target "$target"); done

# Runs a step with its output both on the terminal and in the log.
logged() {
    "$@" 2>&1 | tee -a "$log"
    return "${PIPESTATUS[0]}"
}

# The first failed output ninja names, and a hint when the system killed a job (out of memory).
# Only the lines after `from` are read: those of the last attempt.
from=1
failure() {
    local what why="" last
    last="$(tail -n "+$from" "$log")"
    what="$(sed -n 's/^FAILED: //p' <<<"$last" | head -n 1 | cut -d' ' -f1)"
    if grep -q -E 'signal 9|Killed|virtual memory exhausted|Cannot allocate memory' <<<"$last"; then
        why=" (zadanie przerwane przez system, zapewne z braku pamięci)"
    fi
    echo "Budowanie nie powiodło się${what:+ przy $what}${why}: szczegóły w $shown" >&2
    exit 1
}

: > "$log"
if [ ! -f "$build/build.ninja" ]; then
    logged cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVN_WERROR=ON \
        || failure
fi
if ! logged cmake --build "$build" -j "$(nproc)" "${targets[@]}"; then
    # After files arrive from another branch, Qt's automatic moc step sometimes misses new
    # Q_OBJECT headers; its generated folders are cheap to make again.
    echo "Ponawiam budowanie po usunięciu plików generowanych przez moc" | tee -a "$log"
    from=$(($(wc -l <"$log") + 1))
    find "$build" -maxdepth 2 -type d -name '*_autogen' -prune -exec rm -rf {} +
    logged cmake --build "$build" -j "$(nproc)" "${targets[@]}" || failure
fi
