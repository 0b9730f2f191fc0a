#!/bin/bash
# Builds SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and FreeType for the web with
# Debian's emscripten, from Debian's source packages of the very versions the
# desktop build links against. The result is a static prefix outside the clone,
# keyed by those versions and the compiler's, built once and reused:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/brickwalk-web/<key>/
#
# Each configure's checks (does emscripten's libc have strtod, does a flag
# compile, ...) are a compile and a link through emcc: hundreds of them for
# SDL2, half an hour on two cores. Their answers depend only on the library's
# source and options and on emscripten, so they are recorded once from a full
# configure (tools/web/configure-answers/, one file per library, source
# version and emscripten version) and seeded into CMake's cache: CMake then
# skips those checks and configures exactly as the full run did. Without a
# file for the versions at hand, or if its options differ, every check runs
# and the answers are written beside the build for the next time
# (WEB_LIBS_RECORD=1 ignores the files and records afresh).
#
# Usage: build_web_libs.sh WORK_DIR   (sources, apt lists and build trees go there)
# Prints the prefix, alone, on its standard output; the steps, their times
# and any failure's log go to standard error.
set -euo pipefail
exec 3>&1 1>&2

work=${1:?usage: build_web_libs.sh WORK_DIR}
mkdir -p "$work"
work=$(cd "$work" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
jobs=${WEB_JOBS:-2}
# Debian's emcc needs Debian's node modules (acorn), which a non-Debian node
# does not search by default.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's emcc runs under the python3 first on PATH; a version manager's
# shim there (pyenv) costs over a second a call, and a build makes
# thousands. Debian's own Python is the one the package is made for.
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}

# The desktop's -dev packages name the versions; their source packages are
# what gets built.
dev_packages="libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfreetype-dev"
declare -a sources=()
key=""
for p in $dev_packages; do
  line=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$p" 2>/dev/null) || {
    echo "build_web_libs: $p is not installed (make web installs it)" >&2; exit 1; }
  sources+=("$line")
  key+="${line// /-}_"
done
emcc_version=$(dpkg-query -W -f='${Version}' emscripten)
key+="emscripten-$emcc_version"
key=$(printf '%s' "$key" | tr -c 'A-Za-z0-9._+-' '_')
prefix="${XDG_CACHE_HOME:-$HOME/.cache}/brickwalk-web/$key"

if [ -f "$prefix/.complete" ]; then
  echo "web libraries present: $prefix"
  echo "$prefix" >&3
  exit 0
fi

log() { echo "[web libraries $(date +%H:%M:%S)] $*"; }

# A private apt configuration inside the work folder: deb-src entries of the
# suites this machine uses, so the machine's own apt setup is left alone.
apt_dir="$work/apt"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: > "$apt_dir/parts/src.sources"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed 's/^Types:.*$/Types: deb-src/' "$f" >> "$apt_dir/parts/src.sources"
  echo >> "$apt_dir/parts/src.sources"
done
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$apt_dir/parts/src.list" || true
fi
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
# As root apt would hand the download to its own user, who cannot write here.
[ "$(id -u)" = 0 ] && apt_opts+=(-o APT::Sandbox::User=root)
log "fetching source package lists"
apt-get "${apt_opts[@]}" update -qq

src_dir="$work/src"
mkdir -p "$src_dir"
declare -A tree=() version_of=()
for s in "${sources[@]}"; do
  name=${s% *}
  version=${s#* }
  upstream=${version#*:}
  upstream=${upstream%-*}
  upstream=${upstream%+dfsg*}
  stamp="$src_dir/.$name-$version"
  if [ ! -f "$stamp" ]; then
    log "fetching $name $version"
    (cd "$src_dir" && apt-get "${apt_opts[@]}" source --download-only "$name=$version" -qq)
    dsc=$(ls "$src_dir/${name}_${version#*:}.dsc")
    rm -rf "$src_dir/$name-tree"
    dpkg-source --no-check -x "$dsc" "$src_dir/$name-tree" > /dev/null
    touch "$stamp"
  fi
  tree[$name]="$src_dir/$name-tree"
  version_of[$name]=$version
  log "$name $version (upstream $upstream): ${tree[$name]}"
done

build="$work/build"
mkdir -p "$build" "$prefix"
common=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_PREFIX=$prefix" "-DCMAKE_PREFIX_PATH=$prefix"
  "-DCMAKE_FIND_ROOT_PATH=$prefix" -DBUILD_SHARED_LIBS=OFF -Wno-dev)

# The recorded answers: the file's first line names the library's options
# they were recorded with; answers recorded with other options are not used.
answers_dir="$here/configure-answers"
answers_name() {  # name -> file name
  printf '%s_%s_emscripten_%s.cmake' "$1" "${version_of[$1]}" "$emcc_version" | tr -c 'A-Za-z0-9._+~-' '_'
}
answers_header() {  # cmake-args... -> the first line of an answers file
  echo "# options: $*"
}

# Every check result CMake cached, found by the description its check
# modules give the entry (CheckIncludeFile, CheckSymbolExists, CheckLibraryExists,
# CheckSourceCompiles and those built on them, try_compile), as set() lines.
record_answers() {  # cache-file header out-file
  {
    echo "$2"
    echo "# Recorded by tools/web/build_web_libs.sh from a full configure: every check's"
    echo "# answer, seeded into CMake's cache so that the checks are skipped."
    # A value or description CMake would read otherwise inside quotes
    # (quote, backslash, dollar) is left out: that check simply runs.
    awk '
      /^\/\/(Have include|Have includes|Have symbol|Have function|Have library|Test |CHECK_TYPE_SIZE|Result of TRY_COMPILE)/ {
        about = substr($0, 3); next
      }
      about != "" && /^[A-Za-z0-9_]+:INTERNAL=/ {
        name = $0; sub(/:INTERNAL=.*/, "", name)
        value = $0; sub(/^[^=]*=/, "", value)
        if ((value about) !~ /["\\$]/)
          printf "set(%s \"%s\" CACHE INTERNAL \"%s\")\n", name, value, about
      }
      { about = "" }' "$1" | sort
  } > "$3"
}

build_one() {  # name build-subdir cmake-args...
  local name=$1 sub=$2; shift 2
  if [ -f "$prefix/.installed-$sub" ]; then log "$sub already installed"; return; fi
  local answers="$answers_dir/$(answers_name "$name")" header seed=()
  header=$(answers_header "$@")
  if [ "${WEB_LIBS_RECORD:-0}" != 1 ] && [ -f "$answers" ]; then
    if [ "$(head -1 "$answers")" = "$header" ]; then
      seed=(-C "$answers")
    else
      log "$sub: $(basename "$answers") was recorded with other options; running every check"
    fi
  fi
  log "configuring $sub${seed:+ with its recorded answers}"
  rm -rf "$build/$sub"
  emcmake cmake "${seed[@]}" -S "${tree[$name]}" -B "$build/$sub" "${common[@]}" "$@" \
    > "$build/$sub.configure.log" 2>&1 || { tail -40 "$build/$sub.configure.log"; exit 1; }
  local checks
  checks=$(grep -cE '^-- (Looking for|Performing Test|Check).* - ' "$build/$sub.configure.log" || true)
  log "configured $sub: $checks checks ran"
  if [ ${#seed[@]} = 0 ] && [ "$checks" != 0 ]; then
    mkdir -p "$work/answers"
    record_answers "$build/$sub/CMakeCache.txt" "$header" "$work/answers/$(basename "$answers")"
    log "$sub's answers recorded: $work/answers/$(basename "$answers") (copy it to $answers_dir/)"
  fi
  log "building $sub"
  cmake --build "$build/$sub" -j "$jobs" > "$build/$sub.build.log" 2>&1 ||
    { tail -40 "$build/$sub.build.log"; exit 1; }
  cmake --install "$build/$sub" > "$build/$sub.install.log" 2>&1 ||
    { tail -40 "$build/$sub.install.log"; exit 1; }
  touch "$prefix/.installed-$sub"
  log "installed $sub"
}

# FreeType first: SDL2_ttf needs it. No outside codec or shaper library.
build_one freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# SDL2 itself: static, no test programs. Its configure is the slow part.
build_one libsdl2 sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON

# PNG through stb_image; nothing else the game does not read.
build_one libsdl2-image sdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_BMP=ON \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

# WAV built in, OGG through stb_vorbis; no other codec.
build_one libsdl2-mixer sdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_CMD=OFF

build_one libsdl2-ttf sdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

printf '%s\n' "${sources[@]}" "emscripten $emcc_version" > "$prefix/versions.txt"
touch "$prefix/.complete"
log "built in $((SECONDS / 60)) min $((SECONDS % 60)) s: $prefix"
echo "$prefix" >&3
