#!/usr/bin/env bash
# Checks a built Debian package of the game without installing it: unpacks
# it into a temporary root and looks at what a player's system would get.
#
#   check_package.sh PACKAGE.deb SOURCE_DIR
#
# - control fields: name, section, the font and soundfont, and the shared
#   libraries dpkg-shlibdeps found;
# - the file list is exactly the programs (the game, the editor, the pack
#   tool and its two helpers), the data folder of SOURCE_DIR (byte for byte,
#   without a save file), the desktop entries (the game's and the
#   editor's), the MIME types, the icons, the metainfo, the man pages and
#   the copyright and changelog;
# - the pack tool, run from the unpacked root, verifies SOURCE_DIR's sample
#   pack with the helpers unpacked beside it;
# - the program is a stripped executable that looks for its data where the
#   package puts it; the desktop entry starts it by a
#   path inside the package, with the file it opens (%f), for MIME types the
#   package defines, and names an icon the package holds at the sizes of its
#   folders;
# - desktop-file-validate, appstreamcli validate --no-net, lintian (no errors).
set -u

if [ $# -ne 2 ] || [ ! -f "$1" ]; then
    echo "usage: $0 PACKAGE.deb SOURCE_DIR" >&2
    exit 2
fi
DEB=$(realpath "$1")
SOURCE_DIR=$(realpath "$2")
for tool in dpkg-deb desktop-file-validate appstreamcli lintian identify file update-mime-database; do
    command -v "$tool" >/dev/null || { echo "missing $tool (run make deps)" >&2; exit 2; }
done

ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
FAILED=0
fail() {
    echo "FAIL: $*" >&2
    FAILED=1
}

APP_ID=org.brickwalk.brickwalk
EDITOR_ID=org.brickwalk.brickwalk_edit # the stage editor's desktop entry
BIN=usr/games/brickwalk
HELPERS=usr/lib/brickwalk
DATA=usr/share/brickwalk/date
MIME=usr/share/mime/packages/$APP_ID.xml

dpkg-deb -x "$DEB" "$ROOT" || { echo "FAIL: dpkg-deb -x could not unpack $DEB" >&2; exit 1; }

# ---- control fields ----
field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = brickwalk ] || fail "package name '$(field Package)'"
[ "$(field Section)" = games ] || fail "section '$(field Section)'"
depends=$(field Depends)
for dep in fonts-vlgothic timgm6mb-soundfont libc6 libsdl2-2.0-0 libsdl2-image-2.0-0 \
    libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1; do
    # A whole package name in the comma-separated list, with or without a version.
    grep -Eq "(^|, )$dep( \(|,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

# ---- file list ----
expected=$(
    {
        echo "$BIN"
        echo "$BIN-edit" # the stage editor goes beside the game
        echo "$BIN-pack" # and so does the pack tool, with its helpers
        echo "$HELPERS/verify_stages"
        echo "$HELPERS/probe_stages"
        echo "$MIME"
        (cd "$SOURCE_DIR/date" && find . -type f ! -name 'save.dat*' | sed "s|^\./|$DATA/|")
        echo "usr/share/applications/$APP_ID.desktop"
        echo "usr/share/applications/$EDITOR_ID.desktop"
        echo "usr/share/metainfo/$APP_ID.metainfo.xml"
        echo "usr/share/icons/hicolor/48x48/apps/$APP_ID.png"
        echo "usr/share/icons/hicolor/256x256/apps/$APP_ID.png"
        echo "usr/share/man/man6/brickwalk.6.gz"
        echo "usr/share/man/man6/brickwalk-edit.6.gz"
        echo "usr/share/man/man6/brickwalk-pack.6.gz"
        echo "usr/share/doc/brickwalk/copyright"
        echo "usr/share/doc/brickwalk/changelog.gz"
    } | sort
)
actual=$(cd "$ROOT" && find . ! -type d | sed 's|^\./||' | sort)
if [ "$expected" != "$actual" ]; then
    fail "file list differs (< expected, > in the package):"
    diff <(echo "$expected") <(echo "$actual") | grep '^[<>]' >&2
fi
while read -r f; do
    [ -f "$ROOT/$DATA/$f" ] && ! cmp -s "$SOURCE_DIR/date/$f" "$ROOT/$DATA/$f" &&
        fail "$DATA/$f differs from date/$f"
done < <(cd "$SOURCE_DIR/date" && find . -type f ! -name 'save.dat*' | sed 's|^\./||')

# ---- the program ----
if [ -f "$ROOT/$BIN" ]; then
    [ -x "$ROOT/$BIN" ] || fail "$BIN is not executable"
    kind=$(file -b "$ROOT/$BIN")
    grep -q 'ELF .* executable' <<<"$kind" || fail "$BIN is not an ELF executable: $kind"
    grep -q ', stripped' <<<"$kind" || fail "$BIN is not stripped: $kind"
    # Started from the unpacked root it must either find the unpacked data
    # beside it (../share/brickwalk) and run until stopped, or name the folder
    # the package installs as one it tried.
    empty=$(mktemp -d)
    out=$(cd "$empty" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 10 "$ROOT/$BIN" 2>&1)
    status=$?
    rmdir "$empty"
    if [ $status -eq 124 ] && [ -d "/$DATA" ]; then
        echo "the program ran with the installed /$DATA of this machine"
    elif [ $status -eq 124 ] && [ -d "$ROOT/$DATA" ]; then
        # The program also looks in ../share/brickwalk beside itself, so a
        # moved install keeps working: here that is the unpacked data.
        echo "the program ran with the unpacked $DATA beside it"
    elif [ $status -ne 1 ] || ! grep -q "/${DATA%/date}" <<<"$out"; then
        fail "$BIN without data: status $status, expected 1 and /${DATA%/date} named among the folders tried: $out"
    fi
fi

# The programs answer --help and --version, and refuse an unknown option.
if [ -f "$ROOT/$BIN" ] && [ -f "$ROOT/$BIN-edit" ] && [ -f "$ROOT/$BIN-pack" ]; then
    bash "$SOURCE_DIR/tools/e2e/command_line.sh" "$ROOT/$BIN" "$ROOT/$BIN-edit" "$ROOT/$BIN-pack" ||
        fail "the programs' command lines"
fi

# The pack tool finds its helpers where the package puts them (here, under
# the unpacked root beside it) and verifies the sample pack, depth table and all.
if [ -x "$ROOT/$BIN-pack" ]; then
    out=$(cd "$SOURCE_DIR" && timeout 600 "$ROOT/$BIN-pack" verify packs/sample --attempts 20 2>&1)
    status=$?
    if [ $status -ne 0 ] || ! grep -q "the pack verifies" <<<"$out" ||
        ! grep -q "play frames in .* breaking a rule" <<<"$out"; then
        fail "$BIN-pack verify packs/sample: status $status: $(tail -n 5 <<<"$out")"
    else
        echo "$BIN-pack verified the sample pack with $HELPERS/verify_stages and probe_stages"
    fi
fi

# ---- desktop entries (the game's and the editor's) and icons ----
for entry in "$APP_ID" "$EDITOR_ID"; do
    desktop="$ROOT/usr/share/applications/$entry.desktop"
    if [ -f "$desktop" ]; then
        out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate $entry: $out"
        [ -z "$out" ] || echo "desktop-file-validate: $out"
        exec_path=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
        grep -q '^Exec=[^ ]* %f$' "$desktop" || fail "$entry: the menu does not hand the program a file (%f)"
        for type in $(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' '); do
            grep -q "<mime-type type=\"$type\">" "$ROOT/$MIME" 2>/dev/null ||
                fail "$entry opens $type, which $MIME does not define"
        done
        case "$exec_path" in
        /*) [ -x "$ROOT$exec_path" ] || fail "the menu starts $exec_path, which the package does not hold" ;;
        *) fail "the menu starts '$exec_path' through PATH, not by its installed path" ;;
        esac
        icon=$(sed -n 's/^Icon=//p' "$desktop")
        for size in 48 256; do
            png="$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
            if [ ! -f "$png" ]; then
                fail "no ${size}x${size} icon named '$icon'"
            elif [ "$(identify -format '%wx%h' "$png")" != "${size}x${size}" ]; then
                fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$png")"
            fi
        done
    fi
done

# ---- MIME types ----
# shared-mime-info takes the package's file: its cache names pack.txt and the
# stage files by their types.
if [ -f "$ROOT/$MIME" ]; then
    mime_root=$(mktemp -d)
    mkdir -p "$mime_root/packages"
    cp "$ROOT/$MIME" "$mime_root/packages/"
    out=$(update-mime-database "$mime_root" 2>&1 | grep -v -e "is not in the search path" \
        -e "XDG_DATA_HOME and XDG_DATA_DIRS" -e "environment variables" -e "be able to find it" \
        -e "directories currently searched" -e '^- /' -e '^$')
    [ -z "$out" ] || fail "update-mime-database: $out"
    for glob in "application/x-brickwalk-pack:pack.txt" "application/x-brickwalk-stage:brocks[0-9].txt"; do
        grep -qF "$glob" "$mime_root/globs2" || fail "the MIME cache lacks $glob"
    done
    rm -rf "$mime_root"
fi

# ---- AppStream ----
metainfo="$ROOT/usr/share/metainfo/$APP_ID.metainfo.xml"
if [ -f "$metainfo" ]; then
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
    grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $APP_ID.desktop"
fi

# ---- lintian ----
lintian_out=$(lintian "$DEB" 2>&1 | grep -v 'running with root privileges')
echo "lintian: ${lintian_out:-no tags}"
grep -q '^E: ' <<<"$lintian_out" && fail "lintian reports errors"

if [ $FAILED -eq 0 ]; then
    echo "package ok: $(basename "$DEB"), $(wc -l <<<"$actual") files"
fi
exit $FAILED
