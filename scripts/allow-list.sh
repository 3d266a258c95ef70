# Compares what a check found (one entry a line, on stdin) with its allow-list file ($1) and fails
# on an entry the list does not name (reported under $2) or a line the list no longer needs
# (reported under $3), so that every allow-list only shrinks. Sourced by the checks; the caller exits with its status.
allow_list_compare() {
    local allow="$1" message="$2" gone_message="$3" found allowed new gone status=0
    found="$(sed '/^$/d' | sort -u)"
    allowed="$(grep -vE '^\s*(#|$)' "$allow" 2>/dev/null | sort -u || true)"
    new="$(comm -23 <(printf '%s\n' "$found" | sed '/^$/d') <(printf '%s\n' "$allowed" | sed '/^$/d'))"
    gone="$(comm -13 <(printf '%s\n' "$found" | sed '/^$/d') <(printf '%s\n' "$allowed" | sed '/^$/d'))"
    if [ -n "$new" ]; then
        echo "$message" >&2
        printf '  %s\n' $new >&2
        status=1
    fi
    if [ -n "$gone" ]; then
        echo "$gone_message" >&2
        printf '  %s\n' $gone >&2
        status=1
    fi
    return $status
}

# The same for the check's whole finding ($1, the rest as above), ending the check with its status.
allow_list_finish() {
    local found="$1" status=0
    shift
    printf '%s\n' "$found" | allow_list_compare "$@" || status=$?
    exit $status
}
