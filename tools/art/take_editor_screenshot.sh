#!/usr/bin/env bash
# Takes the README's screenshot of the stage editor in a virtual X display:
# a copy of a stage source open, the pointer over the palette so its name
# shows, a warning in the status line.
#   tools/art/take_editor_screenshot.sh [build folder] [stage]   (from the repository root)
# Needs Xvfb, xdotool and ImageMagick (all in the Makefile's package list).
set -euo pipefail
build=${1:-build}
stage=${2:-7}
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/xvfb.sh"
work=$(mktemp -d)
start_xvfb
display=$DISPLAY
xvfb=$XVFB_PID
editor=
finish() {
    [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
sleep 1

source=$(printf 'tools/stages/src/stage%02d.txt' "$stage")
cp "$source" "$work/"
DISPLAY=$display SDL_AUDIODRIVER=dummy "./$build/brickwalk-edit" "$work/$(basename "$source")" &
editor=$!
sleep 2
id=$(DISPLAY=$display xdotool search --onlyvisible --pid "$editor" | head -1)
x() { DISPLAY=$display xdotool "$@"; }
# Take the Goal away (a warning shows), then point at a palette entry.
x mousemove --window "$id" 10 10
goal=$(awk '/^board:/{b=1;r=0;next} b&&r<20{c=index($0,"@"); if(c){print c-1, r; exit} r++}' "$source")
if [ -n "$goal" ]; then
    set -- $goal
    x mousemove --window "$id" $(($1 * 20 + 10)) $(($2 * 20 + 10))
    x click 3
fi
x mousemove --window "$id" 460 36
sleep 0.5
DISPLAY=$display import -window "$id" docs/screenshot_editor.png
echo "wrote docs/screenshot_editor.png"
