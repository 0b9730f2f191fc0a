#!/usr/bin/env bash
# End-to-end test of the real program in a real X window (Xvfb), driven only
# from outside with real X input (xdotool), seen only through screenshots
# (ImageMagick's import) and the files it leaves behind.
#
#   run_e2e.sh BRICKWALK HELPER SOURCE_DIR ARTIFACT_DIR [SCENARIO...]
#
# Scenarios (all by default):
#   play      fresh copy of the data folder, no save: the window's class names
#             the desktop entry and it has the game's icon; title, cursor keys, New
#             Game, play screen, a brick broken by a click, window closed,
#             exit status 0, save file "0,1"
#   elsewhere a checkout's build/brickwalk started from another folder: it
#             finds the data one folder above itself, the title picture shows,
#             Z starts stage 1 with its board, the save lands beside the data
#   missing   a copy of the program with no data folder anywhere it looks (none
#             in the working directory, an empty one, the program's own): a
#             message box that closing, Return and Escape each answer, exit
#             status 1 within 5 s, stderr names each folder tried once, on a
#             line of its own, under a short first line
#   junk      a save file and a first stage file of binary junk: the menu is
#             drawn, Z starts a game, closing ends with status 0
#   readonly  a read-only data folder holding the save "1234,5": that save is
#             not used, Z saves "0,1" into $XDG_DATA_HOME/brickwalk, the data
#             folder stays untouched. Run without the rights that let root
#             ignore file permissions.
#   nodisplay no DISPLAY and no SDL_VIDEODRIVER: exit status 1 within 5 s,
#             with a message of the game's and no other line
#   scaled    on a 1920x1080 screen the window opens at 1200x800; the picture
#             shows at twice its size, and a click on the doubled centre of a
#             brick of stage 1 breaks it
#   fullscreen under a window manager, F11 makes the window cover the screen
#             and F11 again gives it back its size
#   pause     Escape during play: for 2 s nothing moves and the caption shows;
#             Escape again and the walker moves on
#   pack      (not in the default set; ctest runs it with badpack as e2e_pack)
#             copies of the data folder and of the sample pack: `brickwalk
#             packs/sample` shows the title, Z plays the pack's stage 1, a
#             click on its one soft brick clears it (the clear screen's
#             lines), Z starts its stage 2; the save "0,2" is in
#             $XDG_DATA_HOME/brickwalk/packs/three-small-rooms-*/save.dat and
#             the game's own save appears nowhere
#   badpack   a pack lacking its second stage file, and a data folder holding
#             only stages/brocks1.txt and title.png (no pack): each refused
#             before any window, in a message box that Return answers and on
#             stderr naming the missing file, status 1 within 5 s
#   installed (not in the default set; ctest runs it alone as e2e_install)
#             the built programs installed into a scratch prefix,
#             the prefix made read-only: the game started as
#             PREFIX/bin/brickwalk from a folder without data shows its title,
#             Z saves "0,1" to $XDG_DATA_HOME/brickwalk/save.dat, nothing
#             under the prefix changes. Run without root's file rights.
#
# Every run keeps its saves under the scenario's folder (XDG_DATA_HOME).
#
# Screenshots and the game's output of a failing scenario stay in
# ARTIFACT_DIR/SCENARIO; a passing scenario leaves nothing there.
set -u

if [ $# -lt 4 ]; then
    echo "usage: $0 BRICKWALK HELPER SOURCE_DIR ARTIFACT_DIR [SCENARIO...]" >&2
    exit 2
fi
BRICKWALK=$(realpath "$1")
HELPER=$(realpath "$2")
SOURCE_DIR=$(realpath "$3")
mkdir -p "$4"
ARTIFACTS=$(realpath "$4")
shift 4
SCENARIOS=("$@")
[ ${#SCENARIOS[@]} -eq 0 ] && SCENARIOS=(play elsewhere missing junk readonly nodisplay scaled fullscreen pause)

# GAME_WRAPPER (a command) runs the game when set: the sanitizer build's
# tools/sanitize/keep_gl_driver.sh.
GAME_WRAPPER=${GAME_WRAPPER:-}

for tool in Xvfb xdotool xprop import evilwm; do
    command -v "$tool" >/dev/null || { echo "missing $tool (run make deps)" >&2; exit 2; }
done
# /usr/local/bin may hold a stand-in convert; the real one lives in /usr/bin.
CONVERT=/usr/bin/convert
[ -x /usr/bin/convert-im6.q16 ] && CONVERT=/usr/bin/convert-im6.q16

XVFB_PID=""
GAME_PID=""
WORK=""
PRIVATE_XVFB="" # a scenario's own screen, see private_screen
WM_PID=""
cleanup() {
    end_groups
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "$PRIVATE_XVFB" ] && kill "$PRIVATE_XVFB" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    [ -n "$WORK" ] && rm -rf "$WORK"
}
trap cleanup EXIT
trap "exit 1" TERM INT HUP

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/groups.sh"

# ---- per-scenario state ----
SCENARIO=""
SHOTS=""
WID=""
FAILED=0
N_SHOT=0

fail() {
    echo "FAIL [$SCENARIO]: $*" >&2
    FAILED=1
}

# expect_new_game_save FILE: FILE holds the save of a game just started at
# stage 1 with no score, "0,1".
expect_new_game_save() {
    if [ ! -f "$1" ]; then
        fail "no save file at ${1#"$WORK"/}"
    elif [ "$(cat "$1")" != "0,1" ]; then
        fail "${1#"$WORK"/} holds '$(head -c 40 "$1")', expected '0,1'"
    fi
}

# shot NAME: screenshot of the game window into $SHOTS/NAME.ppm
shot() {
    N_SHOT=$((N_SHOT + 1))
    import -window "$WID" -depth 8 "$SHOTS/$1.ppm" 2>>"$SHOTS/import.log"
}

red() { "$HELPER" red "$SHOTS/$1.ppm" "$2" "$3" "$4" "$5" 2>/dev/null || echo -1; }
lit() { "$HELPER" lit "$SHOTS/$1.ppm" "$2" "$3" "$4" "$5" 2>/dev/null || echo -1; }
white() { "$HELPER" white "$SHOTS/$1.ppm" "$2" "$3" "$4" "$5" 2>/dev/null || echo -1; }
differ() { "$HELPER" diff "$SHOTS/$1.ppm" "$SHOTS/$2.ppm" "$3" "$4" "$5" "$6" 2>/dev/null || echo -1; }

# Regions of the window: the two menu lines of the title and the status panel.
NEW_GAME_LINE="240 200 330 217"
CONTINUE_LINE="240 230 400 247"
BOARD="0 0 400 400"
PANEL="400 0 600 400"

# wait_for SECONDS NAME CONDITION...: takes screenshot NAME until CONDITION
# (a shell expression evaluated after each shot) holds.
wait_for() {
    local seconds=$1 name=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    while :; do
        shot "$name"
        if eval "$@"; then return 0; fi
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.05
    done
}

hold_key() { # key, seconds
    xdotool keydown --delay 0 "$1"
    sleep "$2"
    xdotool keyup --delay 0 "$1"
}

# The game window of GAME_PID: visible, WINDOW_WIDTH by WINDOW_HEIGHT.
WINDOW_WIDTH=600
WINDOW_HEIGHT=400
find_window() {
    local deadline=$((SECONDS + 20)) id
    while [ $SECONDS -lt $deadline ]; do
        for id in $(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null); do
            if xwininfo -id "$id" 2>/dev/null | grep -q "Width: $WINDOW_WIDTH\$" &&
                xwininfo -id "$id" | grep -q "Height: $WINDOW_HEIGHT\$"; then
                WID=$id
                return 0
            fi
        done
        kill -0 "$GAME_PID" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# start_game [PREFIX...]: runs the game (GAME_BIN, else the one under test)
# with the words of GAME_ARGS in GAME_DIR (else $WORK), optionally under a
# prefix command, and waits for its window. Saves that do not go beside the
# data stay in $WORK/xdg.
GAME_ARGS=()
start_game() {
    (cd "${GAME_DIR:-$WORK}" && XDG_DATA_HOME="$WORK/xdg" SDL_AUDIODRIVER=dummy \
        in_own_group "$@" $GAME_WRAPPER "${GAME_BIN:-$BRICKWALK}" "${GAME_ARGS[@]}") \
        >"$SHOTS/game.log" 2>&1 &
    GAME_PID=$!
    remember_group "$GAME_PID"
    if ! find_window; then
        fail "no ${WINDOW_WIDTH}x$WINDOW_HEIGHT window appeared"
        return 1
    fi
    # Without a window manager nothing gives the window the focus; a game
    # that waits while inactive would otherwise never draw.
    timeout 5 xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
    return 0
}

# reap_game WHAT: once the game has ended, its exit status in GAME_STATUS;
# if it still runs, fail with WHAT, end its group and return 1.
reap_game() {
    if kill -0 "$GAME_PID" 2>/dev/null; then
        fail "$1"
        end_group "$GAME_PID"
        wait "$GAME_PID" 2>/dev/null
        GAME_PID=""
        return 1
    fi
    wait "$GAME_PID"
    GAME_STATUS=$?
    GAME_PID=""
}

# close_game EXPECTED_STATUS: WM_DELETE_WINDOW, then the exit status.
close_game() {
    if ! "$HELPER" close "$WID"; then
        fail "could not send WM_DELETE_WINDOW"
    fi
    local deadline=$((SECONDS + 10))
    while kill -0 "$GAME_PID" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
    reap_game "still running 10 s after the close request" || return
    [ "$GAME_STATUS" -eq "$1" ] || fail "exit status $GAME_STATUS after the close request, expected $1"
}

# The n-th integer of a stage file, column by column, as the game reads it;
# prints "column row" of the first Brick (code 1) cell.
first_brick() {
    awk 'BEGIN { k = 0 }
         { for (i = 1; i <= NF; i++) {
               if ($i !~ /^[+-]?[0-9]+$/) exit
               if ($i + 0 == 1) { print int(k / 20), k % 20; found = 1; exit }
               if (++k >= 400) exit } }
         END { if (!found) exit 1 }' "$1"
}

# All Brick cells of a stage file, "column row" per line.
all_bricks() {
    awk 'BEGIN { k = 0 }
         { for (i = 1; i <= NF; i++) {
               if ($i !~ /^[+-]?[0-9]+$/) exit
               if ($i + 0 == 1) print int(k / 20), k % 20
               if (++k >= 400) exit } }' "$1"
}

# break_still_brick STAGE SCALE WHERE REST_X REST_Y: a brick of STAGE whose
# picture holds still over two shots (no actor or particle crossing it), a
# real click on the centre of its cell drawn SCALE times over, the pointer
# rested at (REST_X, REST_Y) away from the board so it never covers the
# cell, and the cell must change and stay changed. WHERE names the screen.
break_still_brick() {
    local stage=$1 scale=$2 where=$3 rest_x=$4 rest_y=$5
    local side=$((20 * scale)) change=$((40 * scale * scale)) col row found=0 x0 y0
    sleep 0.5
    shot before_a
    sleep 0.3
    shot before_b
    while read -r col row; do
        x0=$((col * side)) y0=$((row * side))
        if [ "$(differ before_a before_b $x0 $y0 $((x0 + side)) $((y0 + side)))" -eq 0 ]; then
            found=1
            break
        fi
    done < <(all_bricks "$stage")
    if [ $found -eq 0 ]; then
        fail "no still brick cell on the $where"
        return
    fi
    x0=$((col * side)) y0=$((row * side))
    echo "clicking the brick at column $col, row $row at ($((x0 + side / 2)), $((y0 + side / 2))) of the $where"
    xdotool mousemove --window "$WID" $((x0 + side / 2)) $((y0 + side / 2))
    sleep 0.1
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    xdotool mousemove --window "$WID" "$rest_x" "$rest_y"
    wait_for 2 after_click "[ \$(differ before_b after_click $x0 $y0 $((x0 + side)) $((y0 + side))) -ge $change ]" ||
        fail "the clicked brick cell ($col, $row) did not change"
    sleep 1
    shot settled
    [ "$(differ before_b settled $x0 $y0 $((x0 + side)) $((y0 + side)))" -ge $change ] ||
        fail "the clicked brick came back a second later"
}

# title_menu_check: the chosen menu line is red and moves with the arrow keys.
title_menu_check() {
    if ! wait_for 10 title '[ $(red title $NEW_GAME_LINE) -ge 15 ]'; then
        fail "no red \"New Game\" line at (240..330, 200..217)"
        return 1
    fi
    [ "$(red title $CONTINUE_LINE)" -lt 5 ] || fail "continue line red while New Game is chosen"
    hold_key Down 0.15
    wait_for 3 title_down '[ $(red title_down $CONTINUE_LINE) -ge 15 ] && [ $(red title_down $NEW_GAME_LINE) -lt 5 ]' ||
        fail "Down did not move the red line to the continue line"
    hold_key Up 0.15
    wait_for 3 title_up '[ $(red title_up $NEW_GAME_LINE) -ge 15 ] && [ $(red title_up $CONTINUE_LINE) -lt 5 ]' ||
        fail "Up did not move the red line back to \"New Game\""
}

# The window carries the desktop entry's class (so a dock groups it under the
# entry) and the game's own icon.
window_names_its_entry() {
    local class
    class=$(xprop -id "$WID" WM_CLASS 2>/dev/null)
    echo "$class" | grep -qF '"org.brickwalk.brickwalk"' ||
        fail "the window's class is not org.brickwalk.brickwalk: $class"
    xprop -id "$WID" _NET_WM_ICON 2>/dev/null | grep -q "^_NET_WM_ICON(CARDINAL)" ||
        fail "the window has no icon (_NET_WM_ICON)"
}

scenario_play() {
    cp -r "$SOURCE_DIR/date" "$WORK/date"
    rm -f "$WORK/date/save.dat"
    start_game || return
    window_names_its_entry
    title_menu_check || { close_game 0; return; }

    hold_key z 0.2
    if ! wait_for 5 play "[ \$(lit play $PANEL) -ge 2000 ] && [ \$(differ title_up play $PANEL) -ge 500 ] && [ \$(differ title_up play $BOARD) -ge 1000 ]"; then
        fail "no play screen (status panel and board) after Z"
        close_game 0
        return
    fi

    local stage="$WORK/date/stages/brocks1.txt"
    if [ ! -f "$stage" ] || ! first_brick "$stage" >/dev/null; then
        fail "stage 1 has no Brick cell to click"
    else
        break_still_brick "$stage" 1 "play screen" 500 390
    fi

    close_game 0
    expect_new_game_save "$WORK/date/save.dat"
}

# Z on the title starts a game: let it run, then close it with status 0.
play_and_close() {
    hold_key z 0.2
    sleep 2
    shot running
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended by itself after Z"
    [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null && close_game 0
}

# Start, see the menu text, start a game, let it run, close with status 0.
start_and_survive() {
    local line=$1
    start_game "${@:2}" || return
    wait_for 10 title "[ \$(red title $line) -ge 15 ]" ||
        fail "menu line at ($line) not drawn red"
    play_and_close
}

# A checkout of its own under $WORK (the program and its data beside the
# build folder), so the real checkout's save is never touched.
scenario_elsewhere() {
    mkdir -p "$WORK/checkout/build" "$WORK/elsewhere"
    cp "$BRICKWALK" "$WORK/checkout/build/brickwalk"
    cp -r "$SOURCE_DIR/date" "$WORK/checkout/date"
    rm -f "$WORK/checkout/date/save.dat"
    GAME_DIR="$WORK/elsewhere" GAME_BIN="$WORK/checkout/build/brickwalk" start_game || return
    if ! wait_for 10 title "[ \$(lit title 0 0 600 400) -ge 100000 ] && [ \$(red title $NEW_GAME_LINE) -ge 15 ]"; then
        fail "no title picture (lit: $(lit title 0 0 600 400) of 240000 pixels)"
        close_game 0
        return
    fi
    hold_key z 0.2
    wait_for 5 play "[ \$(lit play $PANEL) -ge 2000 ] && [ \$(differ title play $PANEL) -ge 500 ] && [ \$(differ title play $BOARD) -ge 1000 ]" ||
        fail "no play screen (status panel and board) after Z"
    # The board shows stage 1: its first brick is drawn where the file puts it.
    local col row
    if read -r col row < <(first_brick "$WORK/checkout/date/stages/brocks1.txt"); then
        local x0=$((col * 20)) y0=$((row * 20))
        [ "$(lit play $x0 $y0 $((x0 + 20)) $((y0 + 20)))" -ge 100 ] ||
            fail "no brick drawn at column $col, row $row of stage 1"
    fi
    close_game 0
    expect_new_game_save "$WORK/checkout/date/save.dat" # beside the data found
    [ ! -e "$WORK/elsewhere/date" ] || fail "files appeared in the working folder"
}

# missing_case WORKING_FOLDER: the copied program started there must refuse
# to start: a message box (closed here), status 1 within 5 s, stderr naming
# the folders it looked in.
missing_case() {
    local dir=$1 answer=$2 start=$SECONDS started_ns
    started_ns=$(date +%s%N)
    (cd "$dir" && XDG_DATA_HOME="$WORK/xdg" SDL_AUDIODRIVER=dummy in_own_group "$WORK/bin/brickwalk") \
        >"$SHOTS/game.log" 2>"$SHOTS/stderr.log" &
    GAME_PID=$!
    remember_group "$GAME_PID"
    local boxes=0 id
    while kill -0 "$GAME_PID" 2>/dev/null && [ $((SECONDS - start)) -lt 5 ]; do
        # SDL's message box carries no process id and a UTF-8 title that
        # xdotool does not match; xwininfo lists it by that title.
        for id in $(xwininfo -root -tree | awk '/"Brickwalk cannot start"/ { print $1 }'); do
            boxes=1
            if [ "$answer" = close ]; then
                "$HELPER" close "$id" 2>/dev/null
            else
                xdotool windowfocus "$id" key "$answer" 2>/dev/null
            fi
        done
        sleep 0.1
    done
    reap_game "still running 5 s after start in $dir" || return
    local status=$GAME_STATUS ms=$((($(date +%s%N) - started_ns) / 1000000))
    [ "$status" -eq 1 ] || fail "exit status $status in $dir, expected 1"
    [ $boxes -eq 1 ] || fail "no message box in $dir"
    head -n 1 "$SHOTS/stderr.log" | grep -qx "brickwalk: No data folder found." ||
        fail "stderr does not start with the short line: $(head -c 300 "$SHOTS/stderr.log")"
    local folder
    for folder in "$dir/date" "$WORK/bin/date" "$WORK/date"; do
        [ "$(grep -cxF "  $folder" "$SHOTS/stderr.log")" -eq 1 ] ||
            fail "stderr does not name $folder once on a line of its own"
    done
    echo "refused in $ms ms (message box answered by $answer): $(tr '\n' ' ' <"$SHOTS/stderr.log" | head -c 300)"
}

scenario_missing() {
    mkdir -p "$WORK/bin" "$WORK/none" "$WORK/empty/date"
    cp "$BRICKWALK" "$WORK/bin/brickwalk"
    missing_case "$WORK/none" close
    missing_case "$WORK/empty" Return
    # Started from the program's own folder: that folder is named once.
    missing_case "$WORK/bin" Escape
}

# ---- packs ----

# The sample pack's stage 1 clears with one click on its soft brick; its
# stage 2 starts on the clear screen's Z, which saves under the pack's key.
scenario_pack() {
    cp -r "$SOURCE_DIR/date" "$WORK/date"
    rm -f "$WORK/date/save.dat"
    mkdir -p "$WORK/packs"
    cp -r "$SOURCE_DIR/packs/sample" "$WORK/packs/sample"
    GAME_ARGS=(packs/sample)
    start_game || return
    GAME_ARGS=()
    if ! wait_for 10 title "[ \$(red title $NEW_GAME_LINE) -ge 15 ]"; then
        fail "no title with a red \"New Game\" line"
        close_game 0
        return
    fi
    hold_key z 0.2
    if ! wait_for 5 play "[ \$(lit play $PANEL) -ge 2000 ] && [ \$(differ title play $BOARD) -ge 1000 ]"; then
        fail "no play screen after Z"
        close_game 0
        return
    fi
    # The soft brick: column 9, row 9. On the game's own stage 1 a click there
    # would place a block, and nothing would clear. One quick click: a button
    # held past 11 frames (a busy machine stretches a sleep) acts again and
    # would place a block in the gap just broken.
    xdotool mousemove --window "$WID" 190 190
    sleep 0.2
    xdotool click 1
    sleep 0.2
    xdotool mousemove --window "$WID" 500 390
    # The clear screen: no status panel, and its line "ステージクリア！！" at (200, 190).
    wait_for 15 cleared "[ \$(lit cleared $PANEL) -lt 200 ] && [ \$(lit cleared 200 188 420 212) -ge 40 ]" ||
        fail "no clear screen after the click on the soft brick"
    hold_key z 0.2
    wait_for 5 second "[ \$(lit second $PANEL) -ge 2000 ]" || fail "no play of stage 2 after Z"
    close_game 0
    local saves
    saves=$(cd "$WORK/xdg" 2>/dev/null && find . -name 'save.dat*' | sort)
    if [ "$(wc -l <<<"$saves")" -ne 1 ] || [[ "$saves" != ./brickwalk/packs/three-small-rooms-*/save.dat ]]; then
        fail "saves under \$XDG_DATA_HOME: '$saves', expected one under brickwalk/packs/three-small-rooms-*"
    else
        [ "$(cat "$WORK/xdg/$saves")" = "0,2" ] ||
            fail "the pack's save holds '$(head -c 40 "$WORK/xdg/$saves")', expected '0,2'"
        echo "the pack's save: ${saves#./} holds $(cat "$WORK/xdg/$saves")"
    fi
    [ ! -e "$WORK/date/save.dat" ] || fail "the game's own save was written beside its data"
}

# refused_start DIR TEXT [WORD...]: the game started in DIR with WORDs
# refuses before any window: a message box, answered with Return; status 1
# within 5 s; TEXT on stderr.
refused_start() {
    local dir=$1 text=$2 start=$SECONDS
    shift 2
    (cd "$dir" && XDG_DATA_HOME="$WORK/xdg" SDL_AUDIODRIVER=dummy in_own_group $GAME_WRAPPER "$BRICKWALK" "$@") \
        >"$SHOTS/game.log" 2>"$SHOTS/stderr.log" &
    GAME_PID=$!
    remember_group "$GAME_PID"
    local boxes=0 id
    while kill -0 "$GAME_PID" 2>/dev/null && [ $((SECONDS - start)) -lt 5 ]; do
        for id in $(xwininfo -root -tree | awk '/"Brickwalk cannot start"/ { print $1 }'); do
            boxes=1
            xdotool windowfocus "$id" key Return 2>/dev/null
        done
        sleep 0.1
    done
    reap_game "still running 5 s after start in $dir ($*)" || return
    [ "$GAME_STATUS" -eq 1 ] || fail "exit status $GAME_STATUS in $dir ($*), expected 1"
    [ $boxes -eq 1 ] || fail "no message box in $dir ($*)"
    grep -qF -- "$text" "$SHOTS/stderr.log" || fail "stderr lacks '$text': $(head -c 300 "$SHOTS/stderr.log")"
    echo "refused: $(tr '\n' ' ' <"$SHOTS/stderr.log" | head -c 200)"
}

scenario_badpack() {
    cp -r "$SOURCE_DIR/date" "$WORK/date"
    mkdir -p "$WORK/bad/stages"
    printf 'name: Half a Pack\nstages: 2\n' >"$WORK/bad/pack.txt"
    cp "$SOURCE_DIR/packs/sample/stages/brocks1.txt" "$WORK/bad/stages/"
    refused_start "$WORK" "stages/brocks2.txt is missing" bad
    # A data folder with only the two files the data check once asked for
    # played every stage but the first as an empty board, saying nothing.
    mkdir -p "$WORK/partial/date/stages"
    cp "$SOURCE_DIR/date/stages/brocks1.txt" "$WORK/partial/date/stages/"
    cp "$SOURCE_DIR/date/title.png" "$WORK/partial/date/"
    refused_start "$WORK/partial" "It lacks stages/brocks2.txt"
    grep -qxF "  $WORK/partial/date" "$SHOTS/stderr.log" ||
        fail "stderr does not name the data folder $WORK/partial/date"
    [ ! -e "$WORK/xdg" ] || fail "a refused start saved something"
}

scenario_junk() {
    cp -r "$SOURCE_DIR/date" "$WORK/date"
    head -c 4096 /dev/urandom >"$WORK/date/save.dat"
    mkdir -p "$WORK/date/stages"
    { printf '1 1 1 -4 99999999999 +7 -\n'; head -c 65536 /dev/urandom; } >"$WORK/date/stages/brocks1.txt"
    # Random bytes may start with digits that happen to read as a stage
    # number; the continue line can then be chosen. Either line counts.
    start_game || return
    wait_for 10 title "[ \$(red title $NEW_GAME_LINE) -ge 15 ] || [ \$(red title $CONTINUE_LINE) -ge 15 ]" ||
        fail "no red menu line"
    play_and_close
}

scenario_readonly() {
    cp -r "$SOURCE_DIR/date" "$WORK/date"
    printf '1234,5' >"$WORK/date/save.dat"
    chmod -R a-w "$WORK/date"
    # Root ignores file permissions through two capabilities; run the game
    # without them so the folder is as read-only for it as for a user.
    local prefix=()
    if [ "$(id -u)" = 0 ]; then
        if ! command -v setpriv >/dev/null; then
            fail "running as root without setpriv: cannot make the folder read-only"
            return
        fi
        prefix=(setpriv --bounding-set -dac_override,-dac_read_search,-fowner --)
    fi
    # The save beside read-only data is not the one in use: New Game is chosen.
    start_and_survive "$NEW_GAME_LINE" "${prefix[@]}"
    chmod -R u+w "$WORK/date"
    expect_new_game_save "$WORK/xdg/brickwalk/save.dat"
    [ "$(cat "$WORK/date/save.dat")" = "1234,5" ] ||
        fail "the old save changed in a read-only folder: '$(head -c 40 "$WORK/date/save.dat")'"
    local extra
    extra=$(ls -A "$WORK/date" | grep -v -x -f <(ls -A "$SOURCE_DIR/date"; echo save.dat) || true)
    [ -z "$extra" ] || fail "files appeared in a read-only folder: $extra"
}

# ---- the window: no display, scaling, fullscreen, pause ----

# private_screen WxHxDEPTH: the scenario runs on its own X screen of that
# size, until end_private_screen.
SHARED_DISPLAY=""
private_screen() {
    SHARED_DISPLAY=$DISPLAY
    local shared_pid=$XVFB_PID
    start_xvfb "$1"
    PRIVATE_XVFB=$XVFB_PID
    XVFB_PID=$shared_pid
}
end_private_screen() {
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null
    WM_PID=""
    [ -n "$PRIVATE_XVFB" ] && kill "$PRIVATE_XVFB" 2>/dev/null && wait "$PRIVATE_XVFB" 2>/dev/null
    PRIVATE_XVFB=""
    export DISPLAY=$SHARED_DISPLAY
    WINDOW_WIDTH=600
    WINDOW_HEIGHT=400
}

# window_size_is W H: the game window is W by H pixels.
window_size_is() {
    local info
    info=$(xwininfo -id "$WID" 2>/dev/null)
    grep -q "Width: $1\$" <<<"$info" && grep -q "Height: $2\$" <<<"$info"
}

# wait_size SECONDS W H
wait_size() {
    local deadline=$((SECONDS + $1))
    until window_size_is "$2" "$3"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.1
    done
}

scenario_nodisplay() {
    cp -r "$SOURCE_DIR/date" "$WORK/date"
    local start end status
    start=$(date +%s%N)
    (cd "$WORK" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 \
        $GAME_WRAPPER "$BRICKWALK") \
        >"$SHOTS/game.log" 2>&1
    status=$?
    end=$(date +%s%N)
    local ms=$(((end - start) / 1000000))
    echo "no display: status $status after $ms ms"
    [ "$status" -eq 1 ] || fail "exit status $status without a display, expected 1"
    [ "$ms" -le 5000 ] || fail "took $ms ms to give up without a display"
    grep -q '^brickwalk: .*display' "$SHOTS/game.log" || fail "no message naming the display"
    # Only the game speaks: no library's line (SDL's Wayland probe once printed
    # "XDG_RUNTIME_DIR is invalid or not set" before it).
    [ "$(grep -vc '^brickwalk: ' "$SHOTS/game.log")" -eq 0 ] ||
        fail "lines besides the game's own: $(grep -v '^brickwalk: ' "$SHOTS/game.log" | head -c 300)"
}

scenario_scaled() {
    private_screen 1920x1080x24
    WINDOW_WIDTH=1200
    WINDOW_HEIGHT=800
    scaled_steps
    end_private_screen
}

scaled_steps() {
    cp -r "$SOURCE_DIR/date" "$WORK/date"
    rm -f "$WORK/date/save.dat"
    # 1920 by 1080: twice the picture fits, three times does not.
    start_game || return
    # The same title at its own size and at twice its size.
    xdotool windowsize "$WID" 600 400
    wait_size 5 600 400 || fail "the window did not take 600x400"
    wait_for 10 title "[ \$(red title $NEW_GAME_LINE) -ge 15 ]" || fail "no title at 600x400"
    xdotool windowsize "$WID" 1200 800
    wait_size 5 1200 800 || fail "the window did not take 1200x800"
    wait_for 5 title2x '[ $("$HELPER" scaled "$SHOTS/title.ppm" "$SHOTS/title2x.ppm" 2 0 0 || echo -1) -eq 0 ]' ||
        fail "the 1200x800 window does not show the title at twice its size ($("$HELPER" scaled "$SHOTS/title.ppm" "$SHOTS/title2x.ppm" 2 0 0) pixels differ)"

    hold_key z 0.2
    if ! wait_for 5 play "[ \$(lit play 800 0 1200 800) -ge 8000 ] && [ \$(differ title2x play 0 0 800 800) -ge 4000 ]"; then
        fail "no play screen after Z"
        close_game 0
        return
    fi
    break_still_brick "$WORK/date/stages/brocks1.txt" 2 "doubled play screen" 1000 780
    close_game 0
}

scenario_fullscreen() {
    private_screen 1024x768x24
    # Fullscreen is the window manager's to grant; a small one will do.
    evilwm >/dev/null 2>&1 &
    WM_PID=$!
    sleep 0.5
    fullscreen_steps
    end_private_screen
}

fullscreen_steps() {
    cp -r "$SOURCE_DIR/date" "$WORK/date"
    start_game || return
    xdotool mousemove --window "$WID" 300 200
    wait_for 10 title "[ \$(red title $NEW_GAME_LINE) -ge 15 ]" || fail "no title before F11"
    xdotool key --window "$WID" F11 2>/dev/null || xdotool key F11
    wait_size 5 1024 768 || fail "F11 did not make the window cover the 1024x768 screen"
    # The picture at its own size in the middle: 1024x768 holds it once.
    wait_for 5 full "[ \$(red full $((212 + 240)) $((184 + 200)) $((212 + 330)) $((184 + 217))) -ge 15 ]" ||
        fail "no title picture centred in the fullscreen window"
    xdotool key --window "$WID" F11 2>/dev/null || xdotool key F11
    wait_size 5 600 400 || fail "F11 again did not give the window its 600x400 back"
    close_game 0
}

# The caption of the pause, in the middle of the picture.
CAPTION="150 170 450 230"

scenario_pause() {
    cp -r "$SOURCE_DIR/date" "$WORK/date"
    rm -f "$WORK/date/save.dat"
    start_game || return
    wait_for 10 title "[ \$(red title $NEW_GAME_LINE) -ge 15 ]" || fail "no title"
    hold_key z 0.2
    if ! wait_for 5 play "[ \$(lit play $PANEL) -ge 2000 ]"; then
        fail "no play screen after Z"
        close_game 0
        return
    fi
    sleep 1
    xdotool key Escape
    sleep 0.3
    shot paused_a
    sleep 2
    shot paused_b
    local moved
    moved=$(differ paused_a paused_b 0 0 600 400)
    [ "$moved" -eq 0 ] || fail "$moved pixels changed during 2 s of pause"
    [ "$(white paused_b $CAPTION)" -ge 30 ] || fail "no caption over the paused picture"
    [ "$(differ play paused_b $BOARD)" -ge 1000 ] || fail "the paused picture is not dimmed"
    xdotool key Escape
    sleep 0.5
    shot resumed_a
    sleep 0.5
    shot resumed_b
    [ "$(differ paused_b resumed_a $CAPTION)" -ge 30 ] || fail "the caption stayed after Escape again"
    [ "$(differ resumed_a resumed_b $BOARD)" -ge 20 ] || fail "nothing moves on the board after Escape again"
    close_game 0
}

# The prefix command that takes away root's right to ignore file
# permissions (empty for other users); fails when it cannot.
without_root_file_rights() {
    if [ "$(id -u)" != 0 ]; then
        return 0
    fi
    command -v setpriv >/dev/null || return 1
    echo setpriv --bounding-set -dac_override,-dac_read_search,-fowner --
}

scenario_installed() {
    local prefix="$WORK/prefix" xdg="$WORK/xdg"
    # The programs already built, installed as `make install` installs them:
    # an installed game finds its data beside itself (../share/brickwalk)
    # wherever the prefix is.
    if ! cmake --install "$(dirname "$BRICKWALK")" --prefix "$prefix" >"$SHOTS/install.log" 2>&1; then
        fail "cmake --install --prefix $prefix failed (install.log)"
        return
    fi
    local f
    for f in bin/brickwalk share/brickwalk/date/stages/brocks1.txt share/brickwalk/date/title.png \
        share/applications/org.brickwalk.brickwalk.desktop; do
        [ -e "$prefix/$f" ] || fail "the install left no $prefix/$f"
    done
    [ -e "$prefix/share/brickwalk/date/save.dat" ] && fail "the install copied a save file"
    chmod -R a-w "$prefix"
    local before
    before=$(cd "$prefix" && find . -printf '%p %s %m %T@\n' | sort)
    local rights
    if ! rights=$(without_root_file_rights); then
        fail "running as root without setpriv: cannot make the prefix read-only"
        return
    fi
    # Started from $WORK, which holds no data folder.
    local BRICKWALK="$prefix/bin/brickwalk"
    # shellcheck disable=SC2086 # $rights is a command and its arguments
    start_game env XDG_DATA_HOME="$xdg" $rights || return
    if ! wait_for 10 title "[ \$(red title $NEW_GAME_LINE) -ge 15 ]"; then
        fail "no red \"New Game\" line: the installed game did not find its data"
        close_game 0
        return
    fi
    # The title picture, not a black window with the menu text on it.
    [ "$(lit title 0 0 600 180)" -ge 50000 ] || fail "the title picture is missing (black window)"
    hold_key z 0.2
    wait_for 5 play "[ \$(lit play $PANEL) -ge 2000 ] && [ \$(differ title play $BOARD) -ge 1000 ]" ||
        fail "no play screen after Z"
    close_game 0
    expect_new_game_save "$xdg/brickwalk/save.dat"
    [ -e "$WORK/date" ] && fail "the game made a data folder in its working directory"
    local after
    after=$(cd "$prefix" && find . -printf '%p %s %m %T@\n' | sort)
    [ "$before" = "$after" ] ||
        fail "files under the prefix changed: $(diff <(echo "$before") <(echo "$after") | grep '^[<>]' | head -5)"
}

start_xvfb
echo "Xvfb on $DISPLAY"
passed=0
failed=0
for SCENARIO in "${SCENARIOS[@]}"; do
    SHOTS="$ARTIFACTS/$SCENARIO"
    rm -rf "$SHOTS"
    mkdir -p "$SHOTS"
    WORK=$(mktemp -d)
    FAILED=0
    N_SHOT=0
    WID=""
    if ! declare -F "scenario_$SCENARIO" >/dev/null; then
        fail "unknown scenario"
    else
        "scenario_$SCENARIO"
    fi
    if [ -n "$GAME_PID" ]; then
        end_group "$GAME_PID"
        wait "$GAME_PID" 2>/dev/null
        GAME_PID=""
    fi
    end_groups # whatever the scenario's games left behind
    chmod -R u+w "$WORK" 2>/dev/null
    rm -rf "$WORK"
    WORK=""
    if [ $FAILED -eq 0 ]; then
        echo "ok   [$SCENARIO] ($N_SHOT screenshots)"
        rm -rf "$SHOTS"
        passed=$((passed + 1))
    else
        # Keep what a person needs to see what went wrong.
        for f in "$SHOTS"/*.ppm; do
            [ -f "$f" ] && "$CONVERT" "$f" "${f%.ppm}.png" 2>/dev/null && rm -f "$f"
        done
        echo "game output:" >&2
        cat "$SHOTS/game.log" >&2
        echo "screenshots kept in $SHOTS" >&2
        failed=$((failed + 1))
    fi
done
rmdir "$ARTIFACTS" 2>/dev/null
echo "e2e: $passed passed, $failed failed"
[ $failed -eq 0 ]
