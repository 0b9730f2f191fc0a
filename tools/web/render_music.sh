#!/bin/bash
# Renders the title tune (MIDI) to OGG for the web build, which has no
# synthesiser: Debian's fluidsynth with the soundfont the desktop game plays
# it with, at the mixer's rate and the gain SDL_mixer gives FluidSynth at full
# volume (1.2), then Debian's oggenc.
# Usage: render_music.sh IN.mid OUT.ogg
set -euo pipefail
in=${1:?usage: render_music.sh IN.mid OUT.ogg}
out=${2:?usage: render_music.sh IN.mid OUT.ogg}
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
[ -f "$soundfont" ] || { echo "render_music: $soundfont missing (timgm6mb-soundfont)" >&2; exit 1; }
wav=$(mktemp --suffix=.wav)
trap 'rm -f "$wav"' EXIT
fluidsynth -q -n -i -a file -T wav -r 44100 -g 1.2 -F "$wav" "$soundfont" "$in" > /dev/null
# A fixed stream serial (oggenc picks a random one): the same tune gives the
# same file, and so the same packed data, build after build.
oggenc -Q -q 3 --serial 1 -o "$out.tmp" "$wav"
mv "$out.tmp" "$out"
