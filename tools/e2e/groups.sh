# Sourced by the scripts that start the game or the editor under test.
#
# Each program under test runs in a process group of its own (started through
# setsid), so that ending it also ends whatever it started: the GL probe's
# child, or a child that libdbus forked and that never got to exec. Every
# group started is ended again on every way out (success, failure, timeout).

STARTED_GROUPS=()

# in_own_group COMMAND...: meant for a background subshell, `(exec
# in_own_group prog) &`: the subshell is not a group leader, so setsid makes
# the new group in place and $! is both the program and its group.
in_own_group() {
    exec setsid "$@"
}

# remember_group PID: PID leads a group to end later with end_groups.
remember_group() {
    STARTED_GROUPS+=("$1")
}

# end_group PID: ends every process of PID's group.
end_group() {
    [ -n "$1" ] && kill -9 -- "-$1" 2>/dev/null
    return 0
}

# end_groups: ends every group started so far, leader or not still running.
end_groups() {
    local group
    for group in "${STARTED_GROUPS[@]}"; do end_group "$group"; done
    STARTED_GROUPS=()
}
