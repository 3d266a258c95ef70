#!/usr/bin/env bash
# Starts the Firebird server that the server tests use: 127.0.0.1:3050 only, with a SYSDBA
# password chosen here and kept only in a file for the tests (KVN_FB_TEST_DIR, default
# /tmp/kvn-fb-test/sysdba.password, readable by the user who runs the tests). Installs
# firebird3.0-server when it is missing. Safe to run again: a server that answers with the
# kept password is left alone. Needs root (or sudo). Prints no secret.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env=KVN_FB_TEST_DIR "$0" "$@"
fi

state_dir="${KVN_FB_TEST_DIR:-/tmp/kvn-fb-test}"
password_file="$state_dir/sysdba.password"
db_dir="$state_dir/db"
owner="${SUDO_USER:-root}"
conf=/etc/firebird/3.0/firebird.conf
run_dir=/run/firebird3.0
pid_file="$run_dir/firebird.pid"
# The server keeps its lock files apart from embedded users of the client library, whose
# default /tmp/firebird may belong to root.
lock_dir="$run_dir/lock"
security_db=/var/lib/firebird/3.0/system/security3.fdb

mkdir -p "$state_dir"
chmod 0755 "$state_dir"
exec 9>"$state_dir/.lock"
flock 9

install_server() {
    if dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q "install ok installed"; then
        return
    fi
    echo "Instaluję serwer Firebird (firebird3.0-server)"
    # The package would start its own server with its own password; this script starts it
    # itself, so the maintainer scripts are told not to start services during the install.
    local own_policy=""
    if [ ! -e /usr/sbin/policy-rc.d ]; then
        printf '#!/bin/sh\nexit 101\n' >/usr/sbin/policy-rc.d
        chmod 0755 /usr/sbin/policy-rc.d
        own_policy=yes
    fi
    local status=0
    apt-get update -qq || status=$?
    if [ $status -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            firebird3.0-server firebird3.0-utils >/dev/null || status=$?
    fi
    if [ -n "$own_policy" ]; then rm -f /usr/sbin/policy-rc.d; fi
    return $status
}

set_conf() {
    local key="$1" value="$2"
    if grep -Eq "^[[:space:]]*$key[[:space:]]*=[[:space:]]*$value[[:space:]]*$" "$conf"; then
        return 1
    fi
    if grep -Eq "^[[:space:]]*$key[[:space:]]*=" "$conf"; then
        sed -i -E "s|^[[:space:]]*$key[[:space:]]*=.*|$key = $value|" "$conf"
    else
        printf '%s = %s\n' "$key" "$value" >>"$conf"
    fi
    return 0
}

server_pid() {
    [ -f "$pid_file" ] || return 1
    local pid
    pid="$(cat "$pid_file" 2>/dev/null || true)"
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && echo "$pid"
}

# The guardian is the parent of the server whose id the pid file holds (this script and the
# package's init script both write it there).
guard_pid() {
    local pid parent
    pid="$(server_pid)" || return 1
    parent="$(ps -o ppid= -p "$pid" | tr -d ' ')"
    [ -n "$parent" ] && [ "$(ps -o comm= -p "$parent")" = fbguard ] && echo "$parent"
}

stop_server() {
    local guard server
    guard="$(guard_pid || true)"
    server="$(server_pid || true)"
    if [ -n "$guard" ]; then kill "$guard" 2>/dev/null || true; fi
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
    for _ in $(seq 1 50); do
        if ! server_pid >/dev/null; then
            return
        fi
        sleep 0.2
    done
    echo "Serwer Firebird nie zatrzymał się" >&2
    exit 1
}

start_server() {
    mkdir -p "$run_dir" "$lock_dir"
    chown firebird:firebird "$run_dir" "$lock_dir"
    chmod 0770 "$run_dir" "$lock_dir"
    rm -f "$pid_file"
    FIREBIRD_LOCK="$lock_dir" start-stop-daemon --start --quiet --chuid firebird:firebird \
        --exec /usr/sbin/fbguard -- -daemon -forever -pidfile "$pid_file" >/dev/null 2>&1
}

# Answers 0 when the server takes the password in the file. The password goes through the
# environment of the probe only, never on a command line.
server_accepts_password() {
    [ -s "$password_file" ] || return 1
    ISC_USER=SYSDBA ISC_PASSWORD="$(cat "$password_file")" \
        timeout 10 fbsvcmgr 127.0.0.1/3050:service_mgr info_server_version >/dev/null 2>&1
}

wait_for_server() {
    for _ in $(seq 1 150); do
        if server_accepts_password; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}

set_new_password() {
    local password
    password="$(head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)"
    stop_server
    # Embedded access to the security database while the server is down, as the package's
    # own maintainer scripts do.
    printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" |
        FIREBIRD_LOCK="$lock_dir" isql-fb -q -user SYSDBA "$security_db" >/dev/null
    chown firebird:firebird "$security_db"
    chmod 0660 "$security_db"
    umask 077
    printf '%s' "$password" >"$password_file.new"
    mv -f "$password_file.new" "$password_file"
    chown "$owner" "$password_file"
    chmod 0600 "$password_file"
}

install_server
mkdir -p "$lock_dir"

changed=""
set_conf RemoteBindAddress 127.0.0.1 && changed=yes
set_conf RemoteServicePort 3050 && changed=yes

mkdir -p "$db_dir"
chown firebird:firebird "$db_dir"
chmod 0770 "$db_dir"

if [ -z "$changed" ] && server_pid >/dev/null && server_accepts_password; then
    echo "Serwer Firebird testów działa na 127.0.0.1:3050"
    exit 0
fi

set_new_password
start_server
if ! wait_for_server; then
    echo "Serwer Firebird nie odpowiada na 127.0.0.1:3050" >&2
    exit 1
fi
chown "$owner" "$password_file"
echo "Serwer Firebird testów działa na 127.0.0.1:3050 (hasło SYSDBA dla testów: $password_file)"
