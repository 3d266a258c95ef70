#!/usr/bin/env bash
# Starts local stand-ins of the public services on 127.0.0.1 for the demo: the P1 platform
# (e-prescriptions, e-referrals), the ZUS e-ZLA service and the NFZ broker (eWUŚ, AP-KOLCE) — the
# tests' fakes, with a throw-away certificate authority made at each start. It prepares the demo
# that scripts/run.sh made (its data folder, settings file, database and installation key) to reach
# them, then serves until Ctrl+C. The embedded engine lets one process at a time open the demo
# database: start this before the programs, with none of them running; the programs then run in
# another terminal with scripts/run.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KVN_BUILD_DIR:-$root/build}"
data="${XDG_DATA_HOME:-$HOME/.local/share}/kvn"
if [ ! -f "$data/system.ini" ] || [ ! -f "$data/demo.fdb" ]; then
    echo "Brak danych demonstracyjnych w $data: uruchom najpierw bash scripts/run.sh" >&2
    exit 2
fi
KVN_BUILD_DIR="$build" "$root/scripts/build.sh" kvn-standins
exec "$build/tools/kvn-standins" "$data" "$@"
