#!/usr/bin/env bash
# Runs the libFuzzer targets for a bounded time, side by side, from the seed
# corpus in tools/fuzz/corpus, then feeds each a few 10 MB inputs made here:
# the stage, save and pack.txt readers, the music check, the image size
# check and the editor's round trip of stage files and sources.
#
#   run_fuzz.sh BUILD_DIR SECONDS
#
# New corpus entries go to BUILD_DIR/fuzz-corpus (the seeds in the repository
# stay as they are); a crashing input is kept in BUILD_DIR/fuzz-artifacts.
set -u
BUILD=$(realpath "$1")
SECONDS_EACH=${2:-60}
HERE=$(dirname "$(realpath "$0")")

mkdir -p "$BUILD/fuzz-artifacts" "$BUILD/fuzz-big"
status=0
pids=()
declare -A failed_targets=()
TARGETS=(stage save pack music image editor)
# The longest input each target is given: the game's tune is 4.2 KB; a
# pack.txt reads to 4 KB, and a little past it must be refused; a stage
# source is under 1 KB.
declare -A max_len=([stage]=4096 [save]=4096 [pack]=4200 [music]=8192 [image]=4096 [editor]=4096)

# Big inputs: the readers must take them in their stride, and fast.
big="$BUILD/fuzz-big"
head -c 10485760 /dev/zero | tr '\0' '7' >"$big/digits"
{ head -c 10485760 /dev/zero | tr '\0' ' '; printf '4 1,7'; } >"$big/space_then_numbers"
{ for _ in $(seq 400); do printf '1 '; done; head -c 10485760 /dev/urandom; } >"$big/board_then_junk"
head -c 10485760 /dev/urandom >"$big/random"

for target in "${TARGETS[@]}"; do
    corpus="$BUILD/fuzz-corpus/$target"
    mkdir -p "$corpus"
    (
        cd "$BUILD" &&
            ASAN_OPTIONS=detect_leaks=1 ./fuzz_$target -max_total_time="$SECONDS_EACH" \
                -print_final_stats=1 -max_len="${max_len[$target]}" -timeout=10 -rss_limit_mb=2048 \
                -artifact_prefix="$BUILD/fuzz-artifacts/$target-" \
                "$corpus" "$HERE/corpus/$target" >"$BUILD/fuzz-$target.log" 2>&1
    ) &
    pids+=($!)
done
i=0
for target in "${TARGETS[@]}"; do
    if ! wait "${pids[$i]}"; then
        failed_targets[$target]=1
        echo "fuzz_$target FAILED; its log:" >&2
        tail -n 60 "$BUILD/fuzz-$target.log" >&2
        status=1
    fi
    i=$((i + 1))
done

for target in "${TARGETS[@]}"; do
    log="$BUILD/fuzz-$target.log"
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
    cov=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | grep -o 'cov: [0-9]*' | grep -o '[0-9]*')
    ft=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | grep -o 'ft: [0-9]*' | grep -o '[0-9]*')
    units=$(ls "$BUILD/fuzz-corpus/$target" | wc -l)
    echo "fuzz_$target: ${runs:-?} inputs in ${SECONDS_EACH} s, coverage ${cov:-?} edges, ${ft:-?} features, corpus $units new entries"
    start=$(date +%s.%N)
    if ! (cd "$BUILD" && ./fuzz_$target "$big"/* >"$BUILD/fuzz-$target-big.log" 2>&1); then
        failed_targets[$target]=1
        echo "fuzz_$target FAILED on a 10 MB input:" >&2
        tail -n 40 "$BUILD/fuzz-$target-big.log" >&2
        status=1
    else
        end=$(date +%s.%N)
        echo "fuzz_$target: 4 inputs of 10 MB read in $(awk "BEGIN { printf \"%.2f\", $end - $start }") s"
    fi
done
rm -rf "$big"
echo "fuzz: $((${#TARGETS[@]} - ${#failed_targets[@]})) passed, ${#failed_targets[@]} failed"
exit $status
