#!/usr/bin/env bash
# The command line of each program: --help prints a "Usage:" line and ends
# with status 0, --version ends with status 0, an unknown option prints the
# usage on stderr and ends with status 2 — all without opening a window.
#
#   command_line.sh PROGRAM...
set -u
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM..." >&2; exit 2; }

failed=0
fail() {
    echo "FAIL [$name $words]: $*" >&2
    failed=1
}

# run WORDS...: the program with WORDS, no display to open a window on (a
# program that starts anyway would wait there until the timeout, 124).
run() {
    words="$*"
    out=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 10 "$program" "$@" 2>"$errfile")
    status=$?
    err=$(cat "$errfile")
}

errfile=$(mktemp)
trap 'rm -f "$errfile"' EXIT
for program in "$@"; do
    name=$(basename "$program")
    run --help
    [ $status -eq 0 ] || fail "status $status, expected 0"
    [ "$(head -n 1 <<<"$out")" != "${out#Usage: "$name" }" ] || fail "no 'Usage: $name' line: $out"
    [ -z "$err" ] || fail "stderr: $err"
    run --version
    [ $status -eq 0 ] || fail "status $status, expected 0"
    [[ "$out" =~ ^$name\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "version line: $out"
    for words in --bogus -x "--help=no"; do
        run "$words"
        [ $status -eq 2 ] || fail "status $status, expected 2"
        [ -z "$out" ] || fail "stdout: $out"
        grep -q "^Usage: $name " <<<"$err" || fail "no usage on stderr: $err"
    done
done
[ $failed -eq 0 ] && echo "command lines ok: $*"
exit $failed
