#!/usr/bin/env bash
# Keeps the layers of src/ apart:
#  - src/platform/ is the bottom: it includes nothing from the game's rooms
#    (its own folders, platform/sdl/ and the rest, it may);
#  - the game (everything else under src/) reaches files and SDL only through
#    the platform: no fopen, open or rename of its own, no SDL header.
# Usage: check_layers.sh [SRC_DIR]      (default: src next to this script)
#        check_layers.sh --self-test    (shows that each rule catches a breach)
# Prints every breach as file:line: text and exits 1 when there is any.
set -uo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"

# Calls of the C library and POSIX that open, create or rename files.
FILE_CALLS='(^|[^A-Za-z0-9_.>:])(std::|::)?(fopen|freopen|open|openat|creat|rename|renameat)[[:space:]]*\('

# Source text without // comments, so a comment that names a call is no breach.
strip_comments() {
    sed -e 's://.*$::' "$1"
}

check() {
    local src="$1" bad=0 file line
    if [ ! -d "$src/platform" ]; then
        echo "check_layers: no platform folder under $src" >&2
        return 2
    fi
    while IFS= read -r -d '' file; do
        # Includes in quotes name a room by their first folder; the
        # platform's own files are platform/..., at any depth.
        while IFS= read -r line; do
            echo "${file#"$src"/}:$line (the platform includes a game room)"
            bad=1
        done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
                 grep -vE '#[[:space:]]*include[[:space:]]*"(platform/[^"]*|[^/"]*)"' )
    done < <(find "$src/platform" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)

    while IFS= read -r -d '' file; do
        while IFS= read -r line; do
            echo "${file#"$src"/}:$line (the game includes SDL)"
            bad=1
        done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]SDL' "$file")
        while IFS= read -r line; do
            echo "${file#"$src"/}:$line (the game opens or renames a file itself)"
            bad=1
        done < <(strip_comments "$file" | grep -nE "$FILE_CALLS")
    done < <(find "$src" -path "$src/platform" -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) \
                 -print0)
    return $bad
}

# Every rule must catch a breach planted in an otherwise clean tree, and the
# clean tree must pass.
self_test() {
    local tmp failed=0
    tmp="$(mktemp -d)"
    trap 'rm -rf "$tmp"' RETURN
    plant() { # name, file under src, text
        rm -rf "$tmp/src"
        mkdir -p "$tmp/src/platform/sdl" "$tmp/src/play"
        printf '#include "platform/platform.h"\n#include "platform/sdl/sdl_internal.h"\n#include <cstdio>\n' \
            > "$tmp/src/platform/sdl/sdl_x.cpp"
        printf '#include "platform/platform.h"\n// fopen(name) is the platform'"'"'s job\n' \
            > "$tmp/src/play/rule.cpp"
        if [ -n "$2" ]; then printf '%s\n' "$3" >> "$tmp/src/$2"; fi
    }
    expect() { # name, wanted exit status
        check "$tmp/src" > "$tmp/out" 2>&1
        local got=$?
        if [ "$got" != "$2" ]; then
            echo "self-test: $1: exit $got, wanted $2"; cat "$tmp/out"; failed=1
        fi
    }
    plant clean "" ""
    expect "a clean tree" 0
    local -a cases=(
        'platform/sdl/sdl_x.cpp|#include "core/game_state.h"'
        'platform/sdl/sdl_x.cpp|# include "play/play.h"'
        'play/rule.cpp|#include <SDL.h>'
        'play/rule.cpp|#include "SDL_image.h"'
        'play/rule.cpp|FILE* f = std::fopen(name, "r");'
        'play/rule.cpp|int fd = open(path, O_RDONLY);'
        'play/rule.cpp|if (::rename(a, b) != 0) return;'
        'play/rule.cpp|    return rename (a, b);'
    )
    local c
    for c in "${cases[@]}"; do
        plant breach "${c%%|*}" "${c#*|}"
        expect "${c#*|}" 1
    done
    # Names that only contain a call's name are not calls of it.
    plant clean play/rule.cpp 'text_open(x); platform_rename_file(a); reopen(b); s.open(c);'
    expect "names that contain open or rename" 0
    [ $failed = 0 ] && echo "self-test: every rule catches its breach"
    return $failed
}

if [ "${1:-}" = "--self-test" ]; then
    self_test
else
    check "${1:-$here/src}"
fi
