#!/bin/bash
# Short ways that once cleared a stage and that a remake closed stay closed:
# each file in closed_ways/ (stageNN_*.txt) holds solution lines, which
# replace the solution of stage NN in a copy of the sources; the verifier must
# then fail that stage on its committed board.
#   closed_ways_test.sh VERIFY_STAGES REPO_ROOT SCRATCH
set -u
verify=$1 root=$2 scratch=$3
work=$scratch/closed_ways
failures=0
for way in "$(dirname "$0")"/closed_ways/stage*_*.txt; do
    name=$(basename "$way" .txt)
    number=$((10#$(echo "$name" | sed 's/^stage\([0-9][0-9]\)_.*/\1/')))
    source=$root/tools/stages/src/$(printf 'stage%02d.txt' "$number")
    # The verifier reads only the stage it is asked for.
    rm -rf "$work" && mkdir -p "$work/src"
    {
        sed '/^solution:$/q' "$source"
        grep -v '^;' "$way"
    } >"$work/src/$(basename "$source")"
    out=$("$verify" --sources "$work/src" --files "$root/date/stages" --stages "$number" 2>&1)
    line=$(echo "$out" | grep "^stage *$number ")
    if echo "$out" | grep -q "not the source's"; then
        echo "FAIL: $name: the copy's board differs from the stage file"
        echo "$out"
        failures=$((failures + 1))
    elif echo "$line" | grep -q "FAIL:"; then
        echo "closed: $name: ${line#*FAIL: }"
    else
        echo "FAIL: $name clears stage $number again: $line"
        failures=$((failures + 1))
    fi
done
exit "$failures"
