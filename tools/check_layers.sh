#!/usr/bin/env bash
# Keeps the layers of src/ apart:
#  - src/platform/ is the bottom: it includes nothing from the game's rooms;
#    inside it, the pure rules include only rules, the host services the seam
#    and the rules, the headless backend the seam and the rules, the SDL layer
#    all but the headless backend, and the seam headers (platform/*.h)
#    nothing of the platform's folders;
#  - each room of the game includes only the platform and the rooms before it
#    in src/rooms.txt (the two tops, shell and editor, not each other), and
#    nothing outside src/ (tools/, tests/);
#  - the game reaches files and SDL only through the platform: no fopen, open
#    or rename of its own, no SDL header;
#  - no tool links anything under tests/ (tools/CMakeLists.txt, the tools'
#    includes).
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

# quoted_includes FILE: "line:folder" of each #include "folder/..." (folder
# empty for an include without one).
quoted_includes() {
    grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$1" |
        sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/' |
        awk -F: '{ n = split($2, part, "/"); print $1 ":" (n > 1 ? part[1] : "") ":" (n > 2 ? part[2] : "") }'
}

# The folders of src/platform/ each folder may include ("." the seam).
platform_may_include() {
    case "$1" in
    rules) echo "rules" ;;
    host) echo ". rules host" ;;
    headless) echo ". rules headless" ;;
    sdl) echo ". rules host sdl" ;;
    .) echo "." ;;
    *) echo ". rules host sdl headless" ;; # a new folder: only the game rooms are barred
    esac
}

check_platform() {
    local src="$1" bad=0 file where allowed lineno room sub
    while IFS= read -r -d '' file; do
        where=$(dirname "${file#"$src"/platform/}")
        where=${where%%/*}
        allowed=" $(platform_may_include "$where") "
        while IFS=: read -r lineno room sub; do
            if [ -n "$room" ] && [ "$room" != platform ]; then
                echo "${file#"$src"/}:$lineno: includes $room/ (the platform includes a game room)"
                bad=1
            elif [ "$room" = platform ]; then
                [ -z "$sub" ] || [ "${sub%.h}" != "$sub" ] && sub=.
                if [[ "$allowed" != *" $sub "* ]]; then
                    echo "${file#"$src"/}:$lineno: includes platform/$sub (platform/$where may not)"
                    bad=1
                fi
            fi
        done < <(quoted_includes "$file")
    done < <(find "$src/platform" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
    return $bad
}

# The rooms of src/rooms.txt, one line of them per output line.
room_lines() {
    grep -E '^[a-z]' "$1/rooms.txt"
}

check_rooms() {
    local src="$1" bad=0 before="" line room file lineno inc sub
    if [ ! -f "$src/rooms.txt" ]; then
        echo "check_layers: no rooms.txt under $src" >&2
        return 2
    fi
    while IFS= read -r line; do
        for room in $line; do
            [ -d "$src/$room" ] || continue
            while IFS= read -r -d '' file; do
                while IFS=: read -r lineno inc sub; do
                    if [ -z "$inc" ]; then
                        echo "${file#"$src"/}:$lineno: an include that names no room"
                        bad=1
                    elif [ "$inc" != platform ] && [ "$inc" != "$room" ] &&
                        [[ " $before " != *" $inc "* ]]; then
                        echo "${file#"$src"/}:$lineno: includes $inc/ ($room may include: platform $before)"
                        bad=1
                    fi
                done < <(quoted_includes "$file")
            done < <(find "$src/$room" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
        done
        before="$before $line"
    done < <(room_lines "$src")
    return $bad
}

check_game_calls() {
    local src="$1" bad=0 file line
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

# Tools stand beside the tests, not on them.
check_tools() {
    local tools="$1" bad=0 line
    [ -d "$tools" ] || return 0
    while IFS= read -r line; do
        echo "tools/$line (a tool links or includes the tests' code)"
        bad=1
    done < <(cd "$tools" && grep -rnE 'tests/|fake_platform' --include=CMakeLists.txt --include='*.cpp' \
                 --include='*.h' . | sed 's|^\./||' | grep -v '^[^:]*:[0-9]*:[[:space:]]*#[^i]')
    return $bad
}

check() {
    local src="$1" bad=0
    if [ ! -d "$src/platform" ]; then
        echo "check_layers: no platform folder under $src" >&2
        return 2
    fi
    check_platform "$src" || bad=1
    check_rooms "$src" || bad=1
    check_game_calls "$src" || bad=1
    check_tools "$src/../tools" || bad=1
    return $bad
}

# Every rule must catch a breach planted in an otherwise clean tree, and the
# clean tree must pass.
self_test() {
    local tmp failed=0
    tmp="$(mktemp -d)"
    trap 'rm -rf "$tmp"' RETURN
    plant() { # name, file under the tree (src/... or tools/...), text
        rm -rf "$tmp/src" "$tmp/tools"
        mkdir -p "$tmp/src/platform/sdl" "$tmp/src/platform/rules" "$tmp/src/platform/headless" \
            "$tmp/src/core" "$tmp/src/play" "$tmp/src/render" "$tmp/src/shell" "$tmp/src/editor" \
            "$tmp/tools/stages"
        printf 'core\nplay\nrender\nshell editor\n' > "$tmp/src/rooms.txt"
        printf '#include "platform/platform.h"\n#include "platform/sdl/sdl_internal.h"\n#include <cstdio>\n' \
            > "$tmp/src/platform/sdl/sdl_x.cpp"
        printf '#include "platform/rules/file_path.h"\n' > "$tmp/src/platform/rules/x.cpp"
        printf '#include "platform/platform.h"\n#include "platform/rules/file_path.h"\n' \
            > "$tmp/src/platform/headless/x.cpp"
        printf '#include "core/game_state.h"\n' > "$tmp/src/core/state.cpp"
        printf '#include "platform/platform.h"\n#include "core/game_state.h"\n// fopen(name) is the platform'"'"'s job\n' \
            > "$tmp/src/play/rule.cpp"
        printf '#include "play/play.h"\n#include "render/render.h"\n' > "$tmp/src/shell/frame.cpp"
        printf '#include "play/play.h"\n' > "$tmp/src/editor/board.cpp"
        printf '#include "platform/headless/headless.h"\n' > "$tmp/tools/stages/tool.cpp"
        printf 'add_executable(tool stages/tool.cpp)\n' > "$tmp/tools/CMakeLists.txt"
        if [ -n "$2" ]; then printf '%s\n' "$3" >> "$tmp/$2"; fi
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
        'src/platform/sdl/sdl_x.cpp|#include "core/game_state.h"'
        'src/platform/sdl/sdl_x.cpp|# include "play/play.h"'
        'src/platform/rules/x.cpp|#include "platform/host/host.h"'
        'src/platform/rules/x.cpp|#include "platform/platform.h"'
        'src/platform/headless/x.cpp|#include "platform/sdl/sdl_internal.h"'
        'src/play/rule.cpp|#include <SDL.h>'
        'src/play/rule.cpp|#include "SDL_image.h"'
        'src/play/rule.cpp|FILE* f = std::fopen(name, "r");'
        'src/play/rule.cpp|int fd = open(path, O_RDONLY);'
        'src/play/rule.cpp|if (::rename(a, b) != 0) return;'
        'src/play/rule.cpp|    return rename (a, b);'
        'src/play/rule.cpp|#include "render/render.h"'
        'src/core/state.cpp|#include "play/play.h"'
        'src/shell/frame.cpp|#include "editor/editor.h"'
        'src/editor/board.cpp|#include "shell/shell.h"'
        'src/play/rule.cpp|#include "tools/stages/stage_play.h"'
        'src/play/rule.cpp|#include "stage_play.h"'
        'tools/CMakeLists.txt|target_sources(tool PRIVATE ../tests/platform/fake_platform.cpp)'
        'tools/stages/tool.cpp|#include "fake_platform.h"'
    )
    local c
    for c in "${cases[@]}"; do
        plant breach "${c%%|*}" "${c#*|}"
        expect "${c#*|}" 1
    done
    # Names that only contain a call's name are not calls of it.
    plant clean src/play/rule.cpp 'text_open(x); platform_rename_file(a); reopen(b); s.open(c);'
    expect "names that contain open or rename" 0
    [ $failed = 0 ] && echo "self-test: every rule catches its breach"
    return $failed
}

if [ "${1:-}" = "--self-test" ]; then
    self_test
else
    check "${1:-$here/src}"
fi
