#!/usr/bin/env bash
# End-to-end test of the stage editor in a real X window (Xvfb), driven with
# real X input (xdotool) and judged by the files it writes.
#
#   editor_e2e.sh EDITOR HELPER MAKE_STAGES VERIFY_STAGES SOURCE_DIR ARTIFACT_DIR
#
#   edit   a copy of stage 1's stage file: a Brick painted on an Empty cell
#          and saved changes exactly that cell; undone and saved, the file is
#          the original again
#   play   a copy of stage 1's source: F5, the documented click (its cell) by
#          wall clock, K keeps the recording as the solution; the stage
#          generator and the verifier prove the kept recording
#
# The editor's output and the work files of a failing run stay in ARTIFACT_DIR.
set -u

if [ $# -ne 6 ]; then
    echo "usage: $0 EDITOR HELPER MAKE_STAGES VERIFY_STAGES SOURCE_DIR ARTIFACT_DIR" >&2
    exit 2
fi
EDITOR=$(realpath "$1")
HELPER=$(realpath "$2")
MAKE_STAGES=$(realpath "$3")
VERIFY_STAGES=$(realpath "$4")
SOURCE_DIR=$(realpath "$5")
mkdir -p "$6"
ARTIFACTS=$(realpath "$6")

for tool in Xvfb xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "missing $tool (run make deps)" >&2; exit 2; }
done

XVFB_PID=""
EDITOR_PID=""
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
start_xvfb

FAILED=0
fail() {
    echo "FAIL: $*" >&2
    FAILED=1
}

WID=""
# start_editor FILE: the editor in the repository (for the game's images) on FILE.
start_editor() {
    (cd "$SOURCE_DIR" && SDL_AUDIODRIVER=dummy in_own_group "$EDITOR" "$1") >>"$WORK/editor.log" 2>&1 &
    EDITOR_PID=$!
    remember_group "$EDITOR_PID"
    local deadline=$((SECONDS + 20)) id
    WID=""
    while [ $SECONDS -lt $deadline ] && [ -z "$WID" ]; do
        for id in $(xdotool search --onlyvisible --pid "$EDITOR_PID" 2>/dev/null); do
            xwininfo -id "$id" 2>/dev/null | grep -q "Width: 600\$" && WID=$id
        done
        kill -0 "$EDITOR_PID" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$WID" ] || { fail "no 600x400 editor window"; return 1; }
    # The class its own desktop entry names, and the game's icon.
    xprop -id "$WID" WM_CLASS 2>/dev/null | grep -qF '"org.brickwalk.brickwalk_edit"' ||
        fail "the editor's window class is not org.brickwalk.brickwalk_edit"
    xprop -id "$WID" _NET_WM_ICON 2>/dev/null | grep -q "^_NET_WM_ICON(CARDINAL)" ||
        fail "the editor's window has no icon (_NET_WM_ICON)"
    timeout 5 xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
    sleep 1.5 # a few frames drawn, even on a busy machine
}

close_editor() {
    "$HELPER" close "$WID" || fail "could not send WM_DELETE_WINDOW"
    local deadline=$((SECONDS + 10))
    while kill -0 "$EDITOR_PID" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
    if kill -0 "$EDITOR_PID" 2>/dev/null; then
        fail "the editor still runs 10 s after the close request"
        end_group "$EDITOR_PID"
    fi
    wait "$EDITOR_PID"
    local status=$?
    end_group "$EDITOR_PID" # the depth probe, should it outlive the editor
    EDITOR_PID=""
    [ "$status" -eq 0 ] || fail "editor exit status $status"
}

key() { xdotool key --window "$WID" --delay 30 "$@"; }
# click_cell COL ROW: a left click in the middle of a board cell.
click_cell() {
    xdotool mousemove --window "$WID" $(($1 * 20 + 10)) $(($2 * 20 + 10))
    sleep 0.05
    xdotool mousedown 1
    sleep 0.08
    xdotool mouseup 1
}

# wait_title TEXT SECONDS [OTHER]: until the window title holds TEXT (or
# OTHER); the title is left in TITLE.
TITLE=""
wait_title() {
    local deadline=$((SECONDS + $2))
    while :; do
        TITLE=$(xdotool getwindowname "$WID" 2>/dev/null)
        case "$TITLE" in *"$1"*) return 0 ;; esac
        [ -n "${3:-}" ] && case "$TITLE" in *"$3"*) return 0 ;; esac
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.05
    done
}

# wait_changed FILE REFERENCE SECONDS: until FILE differs from REFERENCE.
wait_changed() {
    local deadline=$((SECONDS + $3))
    while cmp -s "$1" "$2"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.1
    done
}

# The 400 integers of a stage file, one a line, as the game reads them.
integers() { tr -s ' \t\r\n' '\n' <"$1" | grep -v '^$' | head -400; }

# ---- edit: paint, save, undo, save ----
mkdir -p "$WORK/files" "$WORK/src" "$WORK/check"
STAGE_FILE="$WORK/files/brocks1.txt"
cp "$SOURCE_DIR/date/stages/brocks1.txt" "$STAGE_FILE"
cp "$STAGE_FILE" "$WORK/original.txt"
COL=5 ROW=5 # Empty in stage 1
[ "$(integers "$STAGE_FILE" | sed -n "$((COL * 20 + ROW + 1))p")" = 0 ] ||
    fail "cell $COL,$ROW of stage 1 is not Empty"
if start_editor "$STAGE_FILE"; then
    key 1 # Brick
    sleep 0.2
    click_cell $COL $ROW
    sleep 0.2
    key ctrl+s
    if wait_changed "$STAGE_FILE" "$WORK/original.txt" 10; then
        integers "$WORK/original.txt" >"$WORK/a"
        integers "$STAGE_FILE" >"$WORK/b"
        changed=$(diff "$WORK/a" "$WORK/b" | grep -c '^>')
        line=$(cmp "$WORK/a" "$WORK/b" 2>/dev/null | sed -n 's/.*line \([0-9]*\).*/\1/p')
        [ "$changed" = 1 ] || fail "$changed cells changed, expected 1"
        [ "$line" = $((COL * 20 + ROW + 1)) ] || fail "integer $line changed, expected $((COL * 20 + ROW + 1))"
        [ "$(sed -n "${line}p" "$WORK/b")" = 1 ] || fail "the changed cell is not a Brick"
        cp "$STAGE_FILE" "$WORK/painted.txt"
        key ctrl+z
        sleep 0.2
        key ctrl+s
        wait_changed "$STAGE_FILE" "$WORK/painted.txt" 10 || fail "the second save did not change the file"
        cmp -s "$STAGE_FILE" "$WORK/original.txt" || fail "undone and saved, the file is not the original"
    else
        fail "Ctrl+S did not change the stage file"
    fi
    close_editor
fi

# ---- play: F5, the documented solution, keep, verify ----
SOURCE="$WORK/src/stage01.txt"
cp "$SOURCE_DIR/tools/stages/src/stage01.txt" "$SOURCE"
cp "$SOURCE" "$WORK/source_before.txt"
# "click FRAME COL ROW hold N": stage 1's one input.
read -r _ FRAME SCOL SROW _ < <(grep '^click' "$SOURCE" | head -1)
if start_editor "$SOURCE"; then
    key F5
    # The title tells the attempt ("[play-test N]"; a miss starts the next)
    # and the clear. The click comes by wall clock at the documented frame
    # of the attempt (30: half a second at 60 frames a second): a click in
    # the first frames of a stage is not taken, so clicking as soon as the
    # attempt shows misses on a fast machine; stage 1 takes it from frame 8
    # to 400, which leaves a slow machine room too.
    kept=0
    for attempt in 1 2 3; do
        wait_title "[play-test $attempt]" 15 || break
        sleep "$(awk -v f="$FRAME" 'BEGIN { printf "%.2f", f / 60 }')"
        # A short click: held for 11 frames or more, the game's repeat would
        # place a block where the brick was.
        xdotool mousemove --window "$WID" $((SCOL * 20 + 10)) $((SROW * 20 + 10))
        sleep 0.05
        xdotool click 1
        # A loaded machine may run far below 60 frames a second.
        wait_title "[cleared]" 150 "[play-test $((attempt + 1))]" || break
        case "$TITLE" in *"[cleared]"*) ;; *) continue ;; esac
        key k
        if wait_changed "$SOURCE" "$WORK/source_before.txt" 10; then kept=1; fi
        break
    done
    if [ $kept = 0 ]; then
        fail "no recording was kept (window title: $TITLE)"
        command -v import >/dev/null && import -window "$WID" "$WORK/play.png" 2>/dev/null
    fi
    close_editor
    if [ $kept = 1 ]; then
        echo "kept solution:"
        sed -n '/^solution:/,$p' "$SOURCE"
        "$MAKE_STAGES" "$WORK/src" "$WORK/check" >"$WORK/make_stages.log" 2>&1 ||
            fail "make_stages refused the saved source"
        cmp -s "$WORK/check/brocks1.txt" "$SOURCE_DIR/date/stages/brocks1.txt" ||
            fail "the saved source no longer gives stage 1's board"
        if ! (cd "$WORK" && "$VERIFY_STAGES" --stages 1-1 --sources "$WORK/src" \
            --files "$WORK/check") >"$WORK/verify.log" 2>&1; then
            fail "verify_stages does not prove the kept recording"
        fi
        cat "$WORK/verify.log"
    fi
fi

if [ $FAILED -ne 0 ]; then
    cp -r "$WORK"/. "$ARTIFACTS/" 2>/dev/null
    echo "editor e2e failed; files in $ARTIFACTS" >&2
    exit 1
fi
echo "editor e2e passed"
exit 0
