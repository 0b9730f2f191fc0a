#!/usr/bin/env bash
# End-to-end test of the stage editor in a real X window (Xvfb), driven with
# real X input (xdotool) and judged by the files it writes.
#
#   editor_e2e.sh EDITOR HELPER MAKE_STAGES VERIFY_STAGES GAME PACK_TOOL SOURCE_DIR ARTIFACT_DIR
#
#   edit      a copy of stage 1's stage file: a Brick painted on an Empty cell
#             and saved changes exactly that cell; undone and saved, the file
#             is the original again
#   play      a copy of stage 1's source: F5, the documented click (its cell)
#             by wall clock, K keeps the recording as the solution; the stage
#             generator and the verifier prove the kept recording
#   question  a cell painted, the window closed: the editor asks and stays;
#             Esc keeps editing, D closes without saving; again with S, the
#             file is saved and the editor closes
#   saveas    a new file in a folder that is not there: the save fails and
#             says so; Ctrl+Shift+S with a path typed saves it there
#   signal    a cell painted, then TERM: the editor closes at once and the
#             work is in stage01.unsaved.txt beside the untouched file
#   deafprobe F6 with a probe that ignores TERM, then the window closed: the
#             editor is gone within 5 s and so is its scratch folder
#   stage21   stage21.txt is refused before any window: status 1, the reason
#   pack      a pack made with the pack tool, its stage painted in the editor,
#             play-tested and kept with K (saved into the pack), verified by
#             the pack tool, and played with `brickwalk PACK` to its clear,
#             its save under the pack's key and the game's own save untouched
#   installed the build installed into a scratch prefix: the installed
#             editor's F6 runs the probe from <prefix>/lib/brickwalk and shows
#             stage 7's verdict (a pass)
#
# The editor's output and the work files of a failing run stay in ARTIFACT_DIR.
set -u

if [ $# -ne 8 ]; then
    echo "usage: $0 EDITOR HELPER MAKE_STAGES VERIFY_STAGES GAME PACK_TOOL SOURCE_DIR ARTIFACT_DIR" >&2
    exit 2
fi
EDITOR=$(realpath "$1")
HELPER=$(realpath "$2")
MAKE_STAGES=$(realpath "$3")
VERIFY_STAGES=$(realpath "$4")
GAME=$(realpath "$5")
PACK_TOOL=$(realpath "$6")
SOURCE_DIR=$(realpath "$7")
mkdir -p "$8"
ARTIFACTS=$(realpath "$8")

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
    FAILED=$((FAILED + 1)) # a count: a scenario can tell its own failures
}

WID=""
# start_editor FILE [PROGRAM]: the editor (or a copy of it) in the repository
# (for the game's images) on FILE.
start_editor() {
    (cd "$SOURCE_DIR" && SDL_AUDIODRIVER=dummy in_own_group "${2:-$EDITOR}" "$1") >>"$WORK/editor.log" 2>&1 &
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
scenario_edit() {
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
}

# play_and_keep COL ROW FRAME WATCHED REFERENCE: F5, a click on the cell at
# play frame FRAME (by wall clock), and once the title says the board is
# cleared, K; KEPT=1 when WATCHED then differs from REFERENCE.
# The title tells the attempt ("[play-test N]"; a miss starts the next) and
# the clear. A click in the first frames of a stage is not taken, so clicking
# as soon as the attempt shows misses on a fast machine; the stages played
# here take it from frame 8 to 400, which leaves a slow machine room too.
KEPT=0
play_and_keep() {
    local col=$1 row=$2 frame=$3 attempt
    KEPT=0
    key F5
    for attempt in 1 2 3; do
        wait_title "[play-test $attempt]" 15 || break
        sleep "$(awk -v f="$frame" 'BEGIN { printf "%.2f", f / 60 }')"
        # A short click: held for 11 frames or more, the game's repeat would
        # place a block where the brick was.
        xdotool mousemove --window "$WID" $((col * 20 + 10)) $((row * 20 + 10))
        sleep 0.05
        xdotool click 1
        # A loaded machine may run far below 60 frames a second.
        wait_title "[cleared]" 150 "[play-test $((attempt + 1))]" || break
        case "$TITLE" in *"[cleared]"*) ;; *) continue ;; esac
        key k
        if wait_changed "$4" "$5" 30; then KEPT=1; fi
        break
    done
    if [ $KEPT = 0 ]; then
        fail "no recording was kept (window title: $TITLE)"
        command -v import >/dev/null && import -window "$WID" "$WORK/play.png" 2>/dev/null
    fi
}

# ---- play: F5, the documented solution, keep, verify ----
scenario_play() {
    SOURCE="$WORK/src/stage01.txt"
    cp "$SOURCE_DIR/tools/stages/src/stage01.txt" "$SOURCE"
    cp "$SOURCE" "$WORK/source_before.txt"
    # "click FRAME COL ROW hold N": stage 1's one input.
    read -r _ FRAME SCOL SROW _ < <(grep '^click' "$SOURCE" | head -1)
    start_editor "$SOURCE" || return
    play_and_keep "$SCOL" "$SROW" "$FRAME" "$SOURCE" "$WORK/source_before.txt"
    close_editor
    [ $KEPT = 1 ] || return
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
}

# wait_gone SECONDS: until the editor has ended (its exit status in STATUS);
# 1 when it still runs then.
STATUS=""
wait_gone() {
    local deadline=$((SECONDS + $1))
    while kill -0 "$EDITOR_PID" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
    kill -0 "$EDITOR_PID" 2>/dev/null && return 1
    wait "$EDITOR_PID"
    STATUS=$?
    end_group "$EDITOR_PID"
    EDITOR_PID=""
    return 0
}

# gone_or_fail SECONDS WHAT: the editor ended within SECONDS with status 0.
gone_or_fail() {
    if ! wait_gone "$1"; then
        fail "the editor still runs $1 s after $2"
        end_group "$EDITOR_PID"
        EDITOR_PID=""
        return 1
    fi
    [ "$STATUS" -eq 0 ] || fail "exit status $STATUS after $2"
}

# differing_bytes A B: how many bytes of two files of one size differ.
differing_bytes() { cmp -l "$1" "$2" 2>/dev/null | wc -l; }

# drag_line COL ROW COL ROW: the left button held from one cell to another.
drag_line() {
    xdotool mousemove --window "$WID" $(($1 * 20 + 10)) $(($2 * 20 + 10))
    sleep 0.1
    xdotool mousedown 1
    sleep 0.2
    xdotool mousemove --window "$WID" $(($3 * 20 + 10)) $(($4 * 20 + 10))
    sleep 0.2
    xdotool mouseup 1
    sleep 0.1
}

# paint_one FILE: a Brick on an Empty cell of stage 1's source, until the
# title says it is unsaved.
paint_one() {
    key 1
    click_cell 5 5
    wait_title " *" 10 || fail "no '*' in the title after painting (title: $TITLE)"
}

# ---- question: closing over unsaved changes asks ----
scenario_question() {
    local file="$WORK/question/stage01.txt"
    mkdir -p "$WORK/question"
    cp "$SOURCE_DIR/tools/stages/src/stage01.txt" "$file"
    cp "$file" "$WORK/question_before.txt"
    start_editor "$file" || return
    paint_one
    "$HELPER" close "$WID"
    wait_title "[question]" 10 || fail "no question after the close request (title: $TITLE)"
    sleep 1
    kill -0 "$EDITOR_PID" 2>/dev/null || { fail "the editor closed over unsaved changes"; return; }
    key Escape
    sleep 0.5
    TITLE=$(xdotool getwindowname "$WID" 2>/dev/null)
    case "$TITLE" in *"[question]"*) fail "Esc did not go back to editing" ;; esac
    "$HELPER" close "$WID"
    wait_title "[question]" 10 || fail "no question after the second close request"
    key d
    gone_or_fail 10 "D to the question"
    cmp -s "$file" "$WORK/question_before.txt" || fail "D saved the changes"

    start_editor "$file" || return
    paint_one
    "$HELPER" close "$WID"
    wait_title "[question]" 10 || fail "no question after the close request"
    key s
    gone_or_fail 10 "S to the question"
    [ "$(differing_bytes "$file" "$WORK/question_before.txt")" = 1 ] ||
        fail "S did not save the one painted cell"
    echo "question: Esc kept editing, D closed without saving, S saved and closed"
}

# ---- saveas: a failed save, then Save As ----
scenario_saveas() {
    local missing="$WORK/missing-folder/stage08.txt" saved="$WORK/saved/stage08.txt"
    mkdir -p "$WORK/saved"
    start_editor "$missing" || return
    key 1
    click_cell 4 4
    wait_title " *" 10 || fail "no '*' in the title after painting"
    key ctrl+s
    sleep 1
    [ ! -e "$WORK/missing-folder" ] || fail "a save made the missing folder"
    TITLE=$(xdotool getwindowname "$WID" 2>/dev/null)
    case "$TITLE" in *" *"*) ;; *) fail "a failed save cleared the '*' (title: $TITLE)" ;; esac
    key ctrl+shift+s
    sleep 0.3
    xdotool key --window "$WID" --delay 20 --repeat $((${#missing} + 2)) BackSpace
    xdotool type --window "$WID" --delay 30 "$saved"
    key Return
    local deadline=$((SECONDS + 10))
    while [ ! -f "$saved" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    if [ -f "$saved" ]; then
        [ "$(sed -n '/^board:/,$p' "$saved" | sed -n 6p)" = "....#..............." ] ||
            fail "the saved-as source lacks the painted cell"
        echo "saveas: a failed save left the work; Save As wrote $(basename "$saved")"
    else
        fail "Save As wrote nothing"
    fi
    close_editor # nothing unsaved: it closes at once
}

# ---- signal: TERM over unsaved changes keeps them beside the file ----
scenario_signal() {
    local file="$WORK/signal/stage01.txt"
    mkdir -p "$WORK/signal"
    cp "$SOURCE_DIR/tools/stages/src/stage01.txt" "$file"
    start_editor "$file" || return
    paint_one
    kill -TERM "$EDITOR_PID"
    gone_or_fail 10 "TERM"
    cmp -s "$file" "$SOURCE_DIR/tools/stages/src/stage01.txt" || fail "TERM saved over the file"
    local kept="$WORK/signal/stage01.unsaved.txt"
    if [ -f "$kept" ]; then
        [ "$(differing_bytes "$kept" "$file")" = 1 ] || fail "$kept does not hold the painted cell"
        grep -q "unsaved changes" "$WORK/editor.log" || fail "the editor did not say where the work went"
        echo "signal: TERM closed the editor; the work is in $(basename "$kept")"
    else
        fail "TERM over unsaved changes kept nothing"
    fi
}

# ---- deafprobe: the close never waits for a probe that ignores TERM ----
scenario_deafprobe() {
    mkdir -p "$WORK/deaf/bin" "$WORK/deaf/tmp"
    cp "$EDITOR" "$WORK/deaf/bin/brickwalk-edit"
    printf '#!/bin/sh\n# a probe that does not hear TERM\ntrap "" TERM\nexec sleep 300\n' \
        >"$WORK/deaf/bin/probe_stages"
    chmod +x "$WORK/deaf/bin/probe_stages"
    cp "$SOURCE_DIR/tools/stages/src/stage01.txt" "$WORK/deaf/stage01.txt"
    export TMPDIR="$WORK/deaf/tmp"
    start_editor "$WORK/deaf/stage01.txt" "$WORK/deaf/bin/brickwalk-edit"
    local started=$?
    unset TMPDIR
    [ $started = 0 ] || return
    key F6
    local deadline=$((SECONDS + 10))
    while [ -z "$(ls -A "$WORK/deaf/tmp")" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    [ -n "$(ls -A "$WORK/deaf/tmp")" ] || fail "F6 made no scratch folder"
    sleep 1 # the probe's shell has ignored TERM by now
    local asked=$SECONDS failed_before=$FAILED
    "$HELPER" close "$WID"
    gone_or_fail 5 "the close request with a probe deaf to TERM"
    [ -z "$(ls -A "$WORK/deaf/tmp")" ] || fail "the scratch folder stayed: $(ls "$WORK/deaf/tmp")"
    [ $FAILED = "$failed_before" ] &&
        echo "deafprobe: closed within $((SECONDS - asked)) s of the request, scratch folder removed"
}

# ---- stage21: a stage the game does not have is refused ----
scenario_stage21() {
    local status
    (cd "$SOURCE_DIR" && SDL_AUDIODRIVER=dummy timeout 30 "$EDITOR" "$WORK/stage21.txt") \
        >"$WORK/stage21.log" 2>&1
    status=$?
    [ $status = 1 ] || fail "stage21.txt: exit status $status, expected 1"
    grep -q "from 1 to 20" "$WORK/stage21.log" || fail "stage21.txt: no reason given: $(cat "$WORK/stage21.log")"
    [ ! -e "$WORK/stage21.txt" ] || fail "stage21.txt was written"
    echo "stage21: refused: $(head -c 200 "$WORK/stage21.log")"
}

# ---- pack: made with the tools, painted and kept in the editor, played ----

# The game's window, found as start_editor finds the editor's.
GAME_PID=""
game_shot() { import -window "$WID" -depth 8 "$WORK/$1.ppm" 2>/dev/null; }
game_lit() { "$HELPER" lit "$WORK/$1.ppm" "$2" "$3" "$4" "$5" 2>/dev/null || echo -1; }
# wait_screen SECONDS NAME CONDITION: screenshots until CONDITION holds.
wait_screen() {
    local deadline=$((SECONDS + $1)) name=$2
    shift 2
    while :; do
        game_shot "$name"
        eval "$@" && return 0
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.05
    done
}

# play_pack PACK: the game on PACK from a copy of the data folder holding a
# save of its own; Z, the brick clicked, the clear screen, Z again.
play_pack() {
    mkdir -p "$WORK/game" "$WORK/xdg"
    cp -r "$SOURCE_DIR/date" "$WORK/game/date"
    printf '1234,5' >"$WORK/game/date/save.dat" # the game's own, which must stay
    (cd "$WORK/game" && XDG_DATA_HOME="$WORK/xdg" SDL_AUDIODRIVER=dummy in_own_group "$GAME" "$1") \
        >>"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    remember_group "$GAME_PID"
    local deadline=$((SECONDS + 20)) id
    WID=""
    while [ $SECONDS -lt $deadline ] && [ -z "$WID" ]; do
        for id in $(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null); do
            xwininfo -id "$id" 2>/dev/null | grep -q "Width: 600\$" && WID=$id
        done
        sleep 0.1
    done
    [ -n "$WID" ] || { fail "brickwalk PACK opened no window"; return; }
    timeout 5 xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
    sleep 2 # the title
    xdotool keydown --delay 0 z; sleep 0.2; xdotool keyup --delay 0 z
    # Play: the status panel is drawn.
    if wait_screen 10 play '[ $(game_lit play 400 0 600 400) -ge 2000 ]'; then
        # The brick at column 9, row 10, clicked until it is gone: a click in
        # the first frames of a stage is not taken, and a busy machine may
        # not have played them yet. Clicked again only once the window has
        # long shown the brick still there: a second click on the gap would
        # place a block in it.
        local try
        for try in 1 2 3 4 5 6; do
            sleep 0.3
            xdotool mousemove --window "$WID" 190 210
            sleep 0.05
            xdotool click 1
            xdotool mousemove --window "$WID" 500 390
            wait_screen 3 broken \
                '[ "$("$HELPER" diff "$WORK/play.ppm" "$WORK/broken.ppm" 181 201 199 219 2>/dev/null)" -ge 100 ]' &&
                break
        done
        # The clear screen: no status panel, and its line at (200, 190).
        if wait_screen 30 cleared '[ $(game_lit cleared 400 0 600 400) -lt 200 ] && [ $(game_lit cleared 200 188 420 212) -ge 40 ]'; then
            echo "pack: brickwalk PACK cleared the stage made in the editor"
            xdotool keydown --delay 0 z; sleep 0.2; xdotool keyup --delay 0 z
            sleep 2
        else
            fail "brickwalk PACK: no clear screen after the click on the brick"
        fi
    else
        fail "brickwalk PACK: no play screen after Z"
    fi
    "$HELPER" close "$WID"
    deadline=$((SECONDS + 10))
    while kill -0 "$GAME_PID" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
    end_group "$GAME_PID"
    [ "$(cat "$WORK/game/date/save.dat")" = "1234,5" ] || fail "the game's own save changed"
    local saves
    saves=$(cd "$WORK/xdg" 2>/dev/null && find . -name 'save.dat' | sort)
    case "$saves" in
    ./brickwalk/packs/e2e-rooms-*/save.dat) echo "pack: its save ${saves#./} holds $(cat "$WORK/xdg/$saves")" ;;
    *) fail "the pack's save is not under brickwalk/packs/e2e-rooms-*: '$saves'" ;;
    esac
}

scenario_pack() {
    local pack="$WORK/mypack"
    if ! "$PACK_TOOL" new "$pack" --name "E2E Rooms" >"$WORK/pack_new.log" 2>&1; then
        fail "brickwalk-pack new failed: $(cat "$WORK/pack_new.log")"
        return
    fi
    cp "$pack/pack.txt" "$WORK/pack_before.txt"
    start_editor "$pack" || return
    # Stage 1 of the pack: a floor of bricks across row 10 with the Start on
    # it and brick walls at both ends, the Goal below on the Wall floor. The
    # walker paces the upper floor until the brick under column 9 is broken.
    key 1 # Brick
    drag_line 0 10 19 10
    drag_line 0 0 0 18
    drag_line 19 0 19 18
    key 4 # Start
    click_cell 1 9
    key 5 # Goal
    click_cell 14 18
    sleep 0.3
    play_and_keep 9 10 30 "$pack/pack.txt" "$WORK/pack_before.txt"
    close_editor
    [ $KEPT = 1 ] || return
    grep -q '^stages: 1$' "$pack/pack.txt" || fail "pack.txt does not count the saved stage"
    [ -f "$pack/stages/brocks1.txt" ] || fail "no stages/brocks1.txt in the pack"
    grep -q '^click ' "$pack/src/stage01.txt" 2>/dev/null || fail "no solution in src/stage01.txt"
    echo "pack: the editor kept $(grep -c '^click ' "$pack/src/stage01.txt") click(s) in src/stage01.txt"
    if "$PACK_TOOL" verify "$pack" --attempts 40 >"$WORK/pack_verify.log" 2>&1; then
        echo "pack: brickwalk-pack verify passed:"
        sed 's/^/  /' "$WORK/pack_verify.log" | tail -n 6
    else
        fail "brickwalk-pack verify refused the pack made in the editor: $(tail -n 5 "$WORK/pack_verify.log")"
    fi
    play_pack "$pack"
}

# ---- installed: F6 finds the probe among the installed helpers ----
scenario_installed() {
    local prefix="$WORK/prefix" build
    build=$(dirname "$EDITOR")
    if ! cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" 2>&1; then
        fail "cmake --install failed: $(tail -n 3 "$WORK/install.log")"
        return
    fi
    [ -x "$prefix/lib/brickwalk/probe_stages" ] || { fail "no probe among the installed helpers"; return; }
    [ ! -e "$prefix/bin/probe_stages" ] || fail "the probe is installed on the PATH"
    cp "$SOURCE_DIR/tools/stages/src/stage07.txt" "$WORK/stage07.txt"
    start_editor "$WORK/stage07.txt" "$prefix/bin/brickwalk-edit" || return
    key F6
    # A loaded machine takes a while over 400 random attempts and the search.
    if wait_title "[Depth: " 300; then
        case "$TITLE" in
        *"[Depth: pass]"*) echo "installed: F6 ran $prefix/lib/brickwalk/probe_stages: $TITLE" ;;
        *) fail "stage 7's verdict from the installed probe is not a pass: $TITLE" ;;
        esac
    else
        fail "no verdict from the installed editor's F6 (title: $TITLE)"
    fi
    close_editor
}

SCENARIOS=(edit play question saveas signal deafprobe stage21 pack installed)
[ -n "${EDITOR_SCENARIOS:-}" ] && read -r -a SCENARIOS <<<"$EDITOR_SCENARIOS"
mkdir -p "$WORK/files" "$WORK/src" "$WORK/check"
for scenario in "${SCENARIOS[@]}"; do
    echo "---- $scenario"
    "scenario_$scenario"
done

if [ $FAILED -ne 0 ]; then
    cp -r "$WORK"/. "$ARTIFACTS/" 2>/dev/null
    echo "editor e2e failed; files in $ARTIFACTS" >&2
    exit 1
fi
echo "editor e2e passed"
exit 0
