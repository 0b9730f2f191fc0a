#!/usr/bin/env bash
# Renders every stage with preview_stage and tiles them, at half size, five
# across, into docs/stages_contact_sheet.png. Run from the repository root
# after building (BUILD defaults to build).
set -euo pipefail
BUILD=${BUILD:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for n in $(seq 1 20); do
  [ -f "date/stages/brocks$n.txt" ] || continue
  "$BUILD/preview_stage" "$n" "$work/full$n.png"
  convert "$work/full$n.png" -resize 50% "$work/$(printf 'stage%02d' "$n").png"
done
montage -label '%t' -font DejaVu-Sans -pointsize 14 "$work"/stage*.png \
  -tile 5x -geometry +4+4 -background '#202020' -fill white -depth 8 docs/stages_contact_sheet.png
echo "docs/stages_contact_sheet.png"
