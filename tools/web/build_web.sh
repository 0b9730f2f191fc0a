#!/bin/bash
# Builds the page into OUT (default build-web/): index.html, the game's JS
# and WebAssembly, and the packed data (the game's data folder, the title
# tune rendered to OGG, the font the desktop finds through fontconfig).
# With --test it also builds the headless replay for the browser and
# natively, and the input scripts both replay (for make web-test); with
# --bench also the bench's page in OUT/bench/ (for make web-bench).
# Usage: build_web.sh [--test|--bench] [OUT]
set -euo pipefail

test_build=0 bench_build=0
if [ "${1:-}" = --test ]; then test_build=1; shift; fi
if [ "${1:-}" = --bench ]; then bench_build=1; shift; fi
here=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$here/build-web}
mkdir -p "$out"
out=$(cd "$out" && pwd)
jobs=${WEB_JOBS:-2}
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's Python for Debian's emcc (see build_web_libs.sh).
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
# ON makes the game's warnings errors, as in the desktop build (CI).
werror=${WEB_WERROR:-OFF}

log() { echo "[web $(date +%H:%M:%S)] $*"; }

# 1. SDL2 and its libraries for the web, built once per version set.
prefix=$("$here/tools/web/build_web_libs.sh" "$out/libs")
[ -f "$prefix/.complete" ] || { echo "build_web: no web libraries" >&2; exit 1; }
log "libraries: $prefix"

# 2. The data as the page sees it, under usr/share/brickwalk of the stage
# folder: the desktop's data, the tune as OGG in place of MIDI, the font.
stage="$out/stage"
data="$stage/usr/share/brickwalk"
mkdir -p "$data/date" "$data/fonts"
rsync_like() { # copies the data folder without the save and the MIDI file
  (cd "$here/date" && find . -type f ! -name save.dat ! -name 'save.dat.*' ! -name '*.mid' -print0) |
    while IFS= read -r -d '' f; do
      mkdir -p "$data/date/$(dirname "$f")"
      cmp -s "$here/date/$f" "$data/date/$f" || cp "$here/date/$f" "$data/date/$f"
    done
}
rsync_like
for mid in "$here"/date/*.mid; do
  ogg="$data/date/$(basename "${mid%.mid}").ogg"
  if [ ! -f "$ogg" ] || [ "$mid" -nt "$ogg" ]; then
    log "rendering $(basename "$mid") to OGG"
    "$here/tools/web/render_music.sh" "$mid" "$ogg"
  fi
done
# The font the desktop game gets from fontconfig for Japanese text.
font=$(fc-match -f '%{file}' ':lang=ja')
font=$(readlink -f "$font")
case "$(basename "$font")" in
  VL-Gothic-Regular.ttf) ;;
  *) echo "build_web: fontconfig answers $font for Japanese, not VL Gothic (fonts-vlgothic)" >&2
     exit 1 ;;
esac
cmp -s "$font" "$data/fonts/VL-Gothic-Regular.ttf" || cp "$font" "$data/fonts/VL-Gothic-Regular.ttf"

# 3. The game for the page (and the replay for the test page).
wasm="$out/wasm"
if [ ! -f "$wasm/CMakeCache.txt" ] || ! grep -q "WEB_LIBS_PREFIX:PATH=$prefix\$" "$wasm/CMakeCache.txt" ||
  ! grep -q "BRICKWALK_WERROR:BOOL=$werror\$" "$wasm/CMakeCache.txt"; then
  emcmake cmake -S "$here/web" -B "$wasm" -DCMAKE_BUILD_TYPE=Release -DBRICKWALK_WERROR="$werror" \
    -DWEB_LIBS_PREFIX="$prefix" -DWEB_DATA_STAGE="$stage" > "$out/wasm-configure.log" 2>&1 ||
    { tail -30 "$out/wasm-configure.log"; exit 1; }
fi
targets=(brickwalk)
[ $test_build = 1 ] && targets+=(brickwalk_replay)
[ $bench_build = 1 ] && targets+=(brickwalk_bench)
log "building ${targets[*]}"
cmake --build "$wasm" -j "$jobs" --target "${targets[@]}"

# 4. The site: the page's own files beside the build's.
site() {  # build-folder out-folder
  mkdir -p "$2"
  for f in brickwalk.js brickwalk.wasm brickwalk.data; do cp "$wasm/$1/$f" "$2/$f"; done
  for f in index.html page.js page.css; do cp "$here/web/$f" "$2/$f"; done
  cp "$here/dist/icons/brickwalk-48.png" "$2/icon.png"
}
site site "$out"
log "page ready in $out"
if [ $bench_build = 1 ]; then
  site bench "$out/bench"
  log "the bench's page ready in $out/bench"
fi

[ $test_build = 1 ] || exit 0

# 5. The test page, the native replay and the scripts.
mkdir -p "$out/test"
cp "$wasm/test/brickwalk_replay.js" "$wasm/test/brickwalk_replay.wasm" "$out/test/"
cp "$here/tools/web/replay.html" "$out/test/replay.html"
native="$out/native"
log "building the native replay, the scripts' writer and the title picture"
# Natively the desktop game's own build type (make run); GCC 12 at -O3
# warns falsely (-Wrestrict) in strings the SDL layer joins.
cmake -S "$here/web" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRICKWALK_WERROR="$werror" \
  > "$out/native-configure.log"
cmake --build "$native" -j "$jobs"
rm -rf "$out/test/scripts"
log "writing the input scripts"
"$native/web_scripts" "$here/tools/stages/src" "$here/date/stages" "$out/test/scripts" \
  "${WEB_RANDOM_SCRIPTS:-50}" "${WEB_RANDOM_FRAMES:-3000}" "${WEB_SEED:-1}"
(cd "$out/test/scripts" && ls *.txt > ../scripts.txt)
log "test page and scripts ready in $out/test"
