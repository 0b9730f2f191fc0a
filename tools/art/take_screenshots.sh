#!/usr/bin/env bash
# Takes the README's screenshots from the real game in a virtual X display:
# the title screen, and the first play frames of a stage reached through the
# title's continue line.
#   tools/art/take_screenshots.sh [build folder] [stage]   (from the repository root)
# Needs Xvfb, xdotool and ImageMagick (all in the Makefile's package list).
set -euo pipefail
build=${1:-build}
stage=${2:-20}
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/xvfb.sh"
save=date/save.dat
kept=$(mktemp)
had_save=0
if [ -f "$save" ]; then cp "$save" "$kept"; had_save=1; fi

start_xvfb
display=$DISPLAY
xvfb=$XVFB_PID
game=
finish() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    # Leave the player's save file as it was.
    if [ "$had_save" = 1 ]; then cp "$kept" "$save"; else rm -f "$save"; fi
    rm -f "$kept"
}
trap finish EXIT
sleep 1

shoot() { # the game window alone, wherever the display put it
    local id
    id=$(DISPLAY=$display xdotool search --onlyvisible --pid "$game" | head -1)
    DISPLAY=$display import -window "$id" "$1"
}

press() { # hold a key for a few frames so the game's per-frame poll sees it
    DISPLAY=$display xdotool keydown "$1"
    sleep 0.15
    DISPLAY=$display xdotool keyup "$1"
}

printf '1250,%d' "$stage" >"$save"
DISPLAY=$display SDL_AUDIODRIVER=dummy "./$build/brickwalk" &
game=$!
sleep 2
shoot docs/screenshot_title.png
press z # continue from the saved stage
sleep 0.5
press z # start it
sleep 2.5
shoot docs/screenshot_play.png
echo "wrote docs/screenshot_title.png and docs/screenshot_play.png"
