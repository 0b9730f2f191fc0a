# Sourced by the scripts that run the game or the editor in a virtual X
# display (the end-to-end tests, the screenshot takers).

# Xvfb picks a free display itself and tells its number through a pipe.
# -noreset: by default Xvfb starts itself over whenever its last client
# leaves, and a program connecting in that moment finds no display (SDL then
# falls back to its offscreen driver and the game ends before its window).
# start_xvfb [WxHxDEPTH]: sets XVFB_PID and DISPLAY.
start_xvfb() {
    local numfile
    numfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${1:-800x600x24}" -nolisten tcp -noreset 3>"$numfile" 2>/dev/null &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$numfile" ] && break
        sleep 0.1
    done
    local n
    n=$(tr -dc '0-9' <"$numfile")
    rm -f "$numfile"
    if [ -z "$n" ]; then
        echo "Xvfb did not start" >&2
        exit 1
    fi
    export DISPLAY=":$n"
}
