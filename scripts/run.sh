#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, makes a demo database in the user's data folder when there is
# none, writes a settings file pointing to it and starts a program (Roduroz unless another is named:
# Wrotnia, Riririvozedu, Doravizi). Further arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KVN_BUILD_DIR:-$root/build}"
program="${1:-Roduroz}"
[ $# -gt 0 ] && shift
case "$program" in
    Roduroz|Wrotnia|Riririvozedu|Doravizi) ;;
    *) echo "Nieznany program: $program (Roduroz, Wrotnia, Riririvozedu, Doravizi)" >&2; exit 2 ;;
esac

"$root/scripts/install-deps.sh"
# Only what runs here is built: the tests and benchmarks are built by scripts/test.sh.
KVN_BUILD_DIR="$build" "$root/scripts/build.sh" Roduroz Wrotnia Riririvozedu Doravizi kvn-createdb

data="${XDG_DATA_HOME:-$HOME/.local/share}/kvn"
mkdir -p "$data"
base="$data/demo.fdb"
createdb="$build/tools/kvn-createdb"
if [ -f "$base" ]; then
    # A file left half-made by an interrupted run of an older tool is put aside, never deleted:
    # it may hold somebody's work. Any other failure of the check (the file in use, unreadable)
    # stops here with the tool's message.
    check=0
    problem="$("$createdb" --check --demo "$base" 2>&1 >/dev/null)" || check=$?
    if [ "$check" -eq 3 ]; then
        aside="$base.niekompletna.$(date +%Y%m%d%H%M%S)"
        echo "Baza demonstracyjna $base jest niekompletna: przenoszę ją do $aside i tworzę od nowa" >&2
        mv "$base" "$aside"
    elif [ "$check" -ne 0 ]; then
        echo "$problem" >&2
        exit "$check"
    fi
fi
if [ ! -f "$base" ]; then
    echo "Tworzę bazę demonstracyjną $base"
    # The demo's installation key seals the service passwords its users store.
    "$createdb" --demo --key-file "$data/kvn.key" "$base"
fi
settings="$data/system.ini"
if [ ! -f "$settings" ]; then
    cat > "$settings" <<INI
[DEMO]
SERVER NAME=$base
[OSOBA]
USERNAME=ADMINISTRATOR
[PROGRAM]
LOG=$data/kvn.log
[INSTALACJA]
PlikKlucza=$data/kvn.key
INI
fi
# The embedded engine checks no password; any text fills the dialog's password box, so the demo
# administrator logs in with OK alone.
export KVN_DB_PASSWORD="${KVN_DB_PASSWORD:-demo}"
exec "$build/programs/$program" "$settings" "$@"
