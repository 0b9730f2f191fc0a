#!/bin/bash
# The probe refuses a stage with a short way planted in it: a copy of stage 10
# (three actions) gets a tunnel under its floor to a second goal, reached by
# breaking two bricks. The probe must exit non-zero and its search must name
# the two-action clear.
#   planted_shortcut_test.sh PROBE_STAGES MAKE_STAGES REPO_ROOT SCRATCH
set -u
probe=$1 make_stages=$2 root=$3 scratch=$4
work=$scratch/planted_shortcut
rm -rf "$work"
mkdir -p "$work/src" "$work/files"

source=$root/tools/stages/src/stage10.txt
# The floor and the sky under it, as the stage has them, and as planted: two
# bricks, one under the other, at column 2 (beside the brick that must stay)
# over a tunnel that runs to a goal.
floor=(
    'XXX#XXXXXXXXXXXXXXXX'
    '..X^X...............'
    '....................'
    '....................'
)
planted=(
    'XX##XXXXXXXXXXXXXXXX'
    '..#^X...............'
    'X.................@X'
    'XXXXXXXXXXXXXXXXXXXX'
)
# Board rows 14 to 17 are the lines 15 to 18 after "board:".
board_line=$(grep -n '^board:$' "$source" | cut -d: -f1)
for i in 0 1 2 3; do
    line=$((board_line + 15 + i))
    if [ "$(sed -n "${line}p" "$source")" != "${floor[$i]}" ]; then
        echo "FAIL: stage 10's board row $((14 + i)) is not '${floor[$i]}'; update this test"
        exit 1
    fi
done
{
    head -n $((board_line + 14)) "$source"
    printf '%s\n' "${planted[@]}"
    tail -n +$((board_line + 19)) "$source"
} >"$work/src/stage10.txt"

"$make_stages" "$work/src" "$work/files" >/dev/null || {
    echo "FAIL: make_stages refused the planted copy"
    exit 1
}
(cd "$work" && "$probe" 10 --attempts 100 --jobs 2 --sources src --files files) >"$work/probe.txt" 2>&1
status=$?
cat "$work/probe.txt"
failures=0
if [ "$status" = 0 ]; then
    echo "FAIL: the probe passed the planted stage"
    failures=1
fi
if ! grep -q "BREAKS:.*the search clears it with 2 actions" "$work/probe.txt"; then
    echo "FAIL: the probe did not name the search's two-action clear"
    failures=1
fi
[ "$failures" = 0 ] && echo "the probe refuses the planted two-action way (status $status)"
exit "$failures"
