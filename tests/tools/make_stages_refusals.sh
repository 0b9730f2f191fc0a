#!/usr/bin/env bash
# make_stages fails, saying why, when it would make nothing or meet a source
# the game never plays; it once printed "0 stage source(s) written, 0
# problem(s)" with status 0 for both.
#
#   make_stages_refusals.sh MAKE_STAGES SOURCE
set -u
[ $# -eq 2 ] || { echo "usage: $0 MAKE_STAGES SOURCE" >&2; exit 2; }
MAKE_STAGES=$1
SOURCE=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=0

# expect NAME STATUS TEXT: the last run ended with STATUS and said TEXT.
expect() {
    if [ "$status" -ne "$2" ]; then
        echo "FAIL [$1]: status $status, expected $2: $out" >&2
        failed=1
    elif ! grep -qF -- "$3" <<<"$out"; then
        echo "FAIL [$1]: no '$3' in: $out" >&2
        failed=1
    fi
}
run() {
    out=$("$MAKE_STAGES" "$@" 2>&1)
    status=$?
}

mkdir -p "$WORK/src" "$WORK/out"
run "$WORK/src" "$WORK/out"
expect "an empty folder" 1 "no stage source (stage01.txt to stage20.txt)"
run --check "$WORK/src" "$WORK/out"
expect "an empty folder, checked" 1 "nothing to check"
run "$WORK/none" "$WORK/out"
expect "no folder" 1 "$WORK/none"

cp "$SOURCE" "$WORK/src/stage21.txt"
run "$WORK/src" "$WORK/out"
expect "stage 21 alone" 1 "stage21.txt: not one of stage01.txt to stage20.txt"
cp "$SOURCE" "$WORK/src/stage01.txt"
run "$WORK/src" "$WORK/out"
expect "stage 21 beside stage 1" 1 "1 stage source(s) written, 1 problem(s)"
mv "$WORK/src/stage21.txt" "$WORK/src/stage7.txt"
run "$WORK/src" "$WORK/out"
expect "a number without its zero" 1 "stage7.txt: not one of"

rm "$WORK/src/stage7.txt"
run "$WORK/src" "$WORK/out"
expect "stage 1 alone" 0 "1 stage source(s) written, 0 problem(s)"
[ -s "$WORK/out/brocks1.txt" ] || { echo "FAIL: brocks1.txt not written" >&2; failed=1; }

[ $failed -eq 0 ] && echo "make_stages refuses what it cannot make: ok"
exit $failed
