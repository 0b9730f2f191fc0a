#!/usr/bin/env bash
# Starts the game again and again in a virtual X display, each start only up
# to its first window, two at a time, with no session bus in the environment
# (as in CI): a start that hangs before its window shows fails the run.
#
#   start_loop.sh BRICKWALK DATA_DIR STARTS
#
# GAME_WRAPPER (a command) runs the game when set, as in run_e2e.sh.
# Each start has START_SECONDS (default 60) to show its window. A start that
# ends by itself before its window is shown and counted, and fails the run
# past EARLY_ENDS (default 0: with Xvfb kept from resetting between clients,
# 800 starts on a loaded machine had none); a start that hangs always fails it.
set -u

if [ $# -ne 3 ]; then
    echo "usage: $0 BRICKWALK DATA_DIR STARTS" >&2
    exit 2
fi
BRICKWALK=$(realpath "$1")
DATA_DIR=$(realpath "$2")
STARTS=$3
START_SECONDS=${START_SECONDS:-60}
GAME_WRAPPER=${GAME_WRAPPER:-}
EARLY_ENDS=${EARLY_ENDS:-0}
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "missing $tool (run make deps)" >&2; exit 2; }
done
unset DBUS_SESSION_BUS_ADDRESS

XVFB_PID=""
WORK=$(mktemp -d)
cleanup() {
    end_groups
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap "exit 1" TERM INT HUP

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/groups.sh"
start_xvfb 1280x1024x24

# start_one N: starts the game, sets PID_N.
start_one() {
    # shellcheck disable=SC2086 # GAME_WRAPPER is a command
    (cd "$DATA_DIR" && XDG_DATA_HOME="$WORK/xdg" SDL_AUDIODRIVER=dummy \
        in_own_group $GAME_WRAPPER "$BRICKWALK") >"$WORK/game$1.log" 2>&1 &
    remember_group $!
    eval "PID_$1=$!"
}

# shown PID: the game of PID has a visible window.
shown() {
    [ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]
}

hangs=0
ended=0
started=0
begin=$SECONDS
while [ $started -lt "$STARTS" ]; do
    lanes=2
    [ $((STARTS - started)) -lt 2 ] && lanes=1
    for lane in $(seq "$lanes"); do start_one "$lane"; done
    deadline=$((SECONDS + START_SECONDS))
    for lane in $(seq "$lanes"); do
        pid_var="PID_$lane"
        pid=${!pid_var}
        while ! shown "$pid"; do
            if ! kill -0 "$pid" 2>/dev/null; then
                ended=$((ended + 1))
                echo "start $((started + lane)): the game ended before its window:" >&2
                cat "$WORK/game$lane.log" >&2
                break
            fi
            if [ $SECONDS -ge $deadline ]; then
                hangs=$((hangs + 1))
                echo "start $((started + lane)): no window after $START_SECONDS s; its processes:" >&2
                ps -o pid,pgid,stat,wchan:20,args -g "$pid" >&2
                break
            fi
            sleep 0.05
        done
    done
    { # the shell's "Killed" notices are no news here
        end_groups
        for lane in $(seq "$lanes"); do
            pid_var="PID_$lane"
            wait "${!pid_var}"
        done
    } 2>/dev/null
    started=$((started + lanes))
done
echo "start loop: $STARTS starts in $((SECONDS - begin)) s, $hangs hung, $ended ended before a window"
[ $hangs -eq 0 ] && [ $ended -le "$EARLY_ENDS" ]
