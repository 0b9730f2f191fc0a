#!/bin/bash
# The probe's verdict block, as the editor's depth meter reads it: after
# everything else, one line per key in a fixed order, then `end`; its figures
# agree with the table the probe printed above it and with its exit status.
#   probe_verdict_test.sh PROBE_STAGES MAKE_STAGES REPO_ROOT SCRATCH
set -u
probe=$1 make_stages=$2 root=$3 scratch=$4
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

KEYS="verdict actions min_actions shortest windows random naive needs breaks"

# The value of KEY in the block, which must be the output's last lines.
value() { sed -n "s/^$1: //p" "$out"; }

# Runs the probe with --verdict on one stage and checks the block's shape.
run_probe() {
    out=$scratch/verdict_$1.txt
    (cd "$2" && "$probe" "$1" --attempts 40 --jobs 2 --verdict "${@:3}") >"$out" 2>&1
    status=$?
    local keys
    keys=$(tail -n 10 "$out" | sed 's/:.*//' | tr '\n' ' ')
    [ "$keys" = "$KEYS end " ] || fail "stage $1: the block's last lines are '$keys'"
    for key in $KEYS; do
        [ "$(grep -c "^$key: " "$out")" = 1 ] || fail "stage $1: $key is not there exactly once"
    done
    local verdict
    verdict=$(value verdict)
    case "$status/$verdict" in
    0/pass | 1/fail) ;;
    *) fail "stage $1: exit status $status with verdict '$verdict'" ;;
    esac
    # The table row's random column is the verdict's random figure.
    local row
    row=$(grep -E "^ +$1 +[0-9]+ " "$out" | head -n 1)
    case "$row" in
    *" $(value random) "*) ;;
    *) fail "stage $1: random '$(value random)' is not in the row '$row'" ;;
    esac
}

# A stage that keeps every rule: stage 10 as committed (its attempts end soon).
run_probe 10 "$root"
[ "$(value verdict)" = pass ] || fail "stage 10: verdict '$(value verdict)'"
solution_lines=$(sed -n '/^solution:/,$p' "$root/tools/stages/src/stage10.txt" | grep -cE '^(click|player|right) ')
[ "$(value actions)" = "$solution_lines" ] ||
    fail "stage 10: actions '$(value actions)', the source has $solution_lines"
# Its quick search runs every round below the published count in full.
[ "$(value min_actions)" = "$(value actions)" ] || fail "stage 10: min_actions '$(value min_actions)'"
[ "$(value breaks)" = none ] || fail "stage 10: breaks '$(value breaks)'"
[ "$(value needs)" = ok ] || fail "stage 10: needs '$(value needs)'"

# The shallow fixture: the breaker clears it and its Jewel decides nothing.
files=$scratch/verdict_fixture_files
mkdir -p "$files"
"$make_stages" "$root/tools/stages/probe_fixtures" "$files" >/dev/null || fail "make_stages"
run_probe 5 "$scratch" --sources "$root/tools/stages/probe_fixtures" --files "$files"
[ "$(value verdict)" = fail ] || fail "fixture: verdict '$(value verdict)'"
[[ " $(value naive) " == *" breaker "* ]] || fail "fixture: naive '$(value naive)'"
[[ "$(value breaks)" == *"the breaker clears it"* ]] || fail "fixture: breaks '$(value breaks)'"
[[ "$(value breaks)" == *" ; "* ]] || fail "fixture: breaks not joined by ' ; ': '$(value breaks)'"
[[ "$(value needs)" == *"Jewel:DECIDES-NOTHING"* ]] || fail "fixture: needs '$(value needs)'"

[ "$failures" = 0 ] && echo "the verdict block holds on both stages"
exit $((failures > 0))
