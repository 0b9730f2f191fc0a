#!/usr/bin/env bash
# brickwalk-pack as a designer uses it, from the command line: a pack made,
# stages added from their sources, built, changed and verified, and every
# way it must refuse, each with its exit status (0 done, 1 failed, 2 a
# command line it does not take) and the words that say why.
#
#   pack_tool.sh BRICKWALK_PACK SOURCE_DIR
#
# SOURCE_DIR is the repository: the sample pack's sources serve as stages.
set -u
[ $# -eq 2 ] || { echo "usage: $0 BRICKWALK_PACK SOURCE_DIR" >&2; exit 2; }
TOOL=$(realpath "$1")
SOURCE_DIR=$(realpath "$2")
SAMPLE="$SOURCE_DIR/packs/sample"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=0
cd "$WORK" || exit 1

run() {
    out=$("$TOOL" "$@" 2>&1)
    status=$?
    words="$*"
}
# expect STATUS TEXT: the last run ended with STATUS and said TEXT.
expect() {
    if [ "$status" -ne "$1" ]; then
        echo "FAIL [$words]: status $status, expected $1: $out" >&2
        failed=1
    elif ! grep -qF -- "$2" <<<"$out"; then
        echo "FAIL [$words]: no '$2' in: $out" >&2
        failed=1
    fi
}
check() { # CONDITION MESSAGE
    if ! eval "$1"; then
        echo "FAIL: $2" >&2
        failed=1
    fi
}

# ---- a pack made ----
run new p --name "Snow Rooms" --author "A. Designer" --licence zlib
expect 0 "made the pack 'Snow Rooms' in p"
check '[ -d p/stages ] && [ -d p/src ]' "new made no stages/ and src/"
check 'grep -qx "name: Snow Rooms" p/pack.txt && grep -qx "stages: 0" p/pack.txt' \
    "pack.txt: $(cat p/pack.txt)"
run new p
expect 1 "already holds a pack.txt"
run new q --name $'Red\e[31m'
expect 1 "name holds a control character"
check '[ ! -e q/pack.txt ]' "a refused name was written"

# ---- nothing to build or verify yet ----
run build p
expect 1 "no stages yet"
run verify p --no-depth
expect 1 "no stages yet"

# ---- stages added ----
sed '/^solution:/,$d' "$SAMPLE/src/stage01.txt" >unsolved.txt
run add p unsolved.txt
expect 1 "has no solution"
printf 'name: Broken\nboard:\nXX\n' >broken.txt
run add p broken.txt
expect 1 "broken.txt:3: a board row must be 20 characters"
run add p "$SAMPLE"
expect 1 "a folder, not a stage source"
check 'grep -qx "stages: 0" p/pack.txt' "a refused add changed pack.txt"
run add p "$SAMPLE/src/stage01.txt"
expect 0 "added 'The Thin Wall' as stage 1"
run add p "$SAMPLE/src/stage02.txt"
expect 0 "added 'Stepping Stone' as stage 2"
check 'grep -qx "stages: 2" p/pack.txt' "pack.txt after two adds: $(cat p/pack.txt)"
check 'cmp -s p/src/stage02.txt "$SAMPLE/src/stage02.txt"' "the source was not kept as it was"
check 'cmp -s p/stages/brocks2.txt "$SAMPLE/stages/brocks2.txt"' "stage 2's file is not its source's"
run build p
expect 0 "0 stage file(s) written, 2 unchanged, 0 kept without a source, 0 problem(s)"
run verify p --no-depth
expect 0 "the pack verifies: each of its 2 stage(s)"

# ---- a source changed: verify sends the designer to build ----
sed -i '13s/^X\./X$/' p/src/stage01.txt # a jewel in the room's top left
check '! cmp -s p/src/stage01.txt "$SAMPLE/src/stage01.txt"' "the test's edit changed nothing"
run verify p --no-depth
expect 1 "stages/brocks1.txt is not what src/stage01.txt gives: run 'build'"
run build p
expect 0 "1 stage file(s) written, 1 unchanged"
run verify p --no-depth
expect 0 "the pack verifies"

# ---- a solution that no longer clears fails the verifier ----
sed -i 's/^click 30 9 9 hold 3$/click 30 4 4 hold 3/' p/src/stage01.txt
run build p
expect 0 "0 stage file(s) written, 2 unchanged" # a solution is no part of the stage file
run verify p --no-depth
expect 1 "FAIL"
check 'grep -q "does not verify" <<<"$out"' "no closing line for a failed verify: $out"

# ---- sources gone: build keeps the stage files, but has built nothing ----
rm p/src/stage01.txt p/src/stage02.txt
run build p
expect 1 "no stage of the pack has a source to build"
check 'grep -q "2 kept without a source" <<<"$out"' "kept stages not counted: $out"
run verify p --no-depth
expect 1 "src/stage01.txt is missing"

# ---- a full pack takes no more ----
sed -i 's/^stages: 2$/stages: 20/' p/pack.txt
run add p "$SAMPLE/src/stage03.txt"
expect 1 "already holds 20 stages"

# ---- command lines it does not take ----
for line in "" "build" "frobnicate p" "add p" "build p extra" "verify p --attempts many" \
    "build p --name X" "new p --attempts 3" "new p --name"; do
    # shellcheck disable=SC2086 # the words are meant to split
    run $line
    expect 2 "Usage: brickwalk-pack"
done

[ $failed -eq 0 ] && echo "brickwalk-pack from the command line: ok"
exit $failed
