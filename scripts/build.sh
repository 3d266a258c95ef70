#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (incremental; ccache when present).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KVN_BUILD_DIR:-$root/build}"
# Paths below the checkout are hashed relative to it, so another clone or work tree of the same
# sources (CI's clean clone among them) finds the objects already compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVN_WERROR=ON
fi
if ! cmake --build "$build" -j "$(nproc)"; then
    # After files arrive from another branch, Qt's automatic moc step sometimes misses new
    # Q_OBJECT headers; its generated folders are cheap to make again.
    echo "Ponawiam budowanie po usunięciu plików generowanych przez moc"
    find "$build" -maxdepth 2 -type d -name '*_autogen' -prune -exec rm -rf {} +
    cmake --build "$build" -j "$(nproc)"
fi
